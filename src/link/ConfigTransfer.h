#pragma once

#include "config/io/ConfigImage.h"
#include "core/Prompts.h"
#include "link/ChunkedWrite.h"
#include "link/TransferState.h"

#include <cstdint>
#include <span>

#include <QByteArray>
#include <QObject>

namespace orbel {

inline constexpr int kConfigImageSize = int(config::kConfigImageSize);

// Reading and writing the 4096-byte configuration image: streamed 0x82
// chunks of type 1 in, five acknowledged write chunks out.
class ConfigTransfer : public QObject {
    Q_OBJECT
public:
    explicit ConfigTransfer(QObject* parent = nullptr);

    // The image assembled by the last read or sent by the last write.
    const QByteArray& image() const { return m_image; }

    // apply: hand the checked image to the pages (configImageReceived);
    // without, the image is only kept in the session (a backup copy).
    void startRead(bool apply = true);
    // A routed 0x82 chunk of type 1 or 0x81 while a read is pending.
    void onChunk(std::uint8_t type, std::span<const std::uint8_t> data);

    void startWrite(const QByteArray& image);
    // Acknowledgement 03 00 while a write is pending.
    void onChunkAccepted();
    // A refused chunk (03 rr with rr 1, 2 or 5).
    void onChunkRefused();

    // End the read or write (finished, for the session's endTransfer):
    // reported once to those who wait on it.
    void finishRead(bool ok);
    void finishWrite(bool ok);

    int chunkCount() const { return m_chunkCount; }

signals:
    void message(const QString& line);
    void notice(const orbel::Notice& notice);
    void sendRequested(const QByteArray& payload);
    void readStarted();
    // Bytes of the read or write so far.
    void progress(int bytes);
    // A checked image was read for the pages.
    void imageReceived(const QByteArray& image);
    // The last chunk of a write was accepted: the terminal restarts to store it.
    void writeStored();
    void finished(orbel::Transfer transfer, bool ok);

private:
    void sendWriteChunk();

    QByteArray m_image;
    int m_chunkCount = 0;
    int m_receivedTotal = 0;
    ChunkedWrite m_writer;
    bool m_applyRead = true;
};

} // namespace orbel
