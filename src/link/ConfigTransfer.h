#pragma once

#include "link/ChunkedWrite.h"

#include <cstdint>
#include <span>

#include <QByteArray>

namespace orbel {

class TerminalSession;

// Reading and writing the 4096-byte configuration image: streamed 0x82
// chunks of type 1 in, five acknowledged write chunks out.
class ConfigTransfer {
public:
    explicit ConfigTransfer(TerminalSession& session);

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

    // End the read or write (the session's endTransfer): reported once to
    // those who wait on it.
    void finishRead(bool ok);
    void finishWrite(bool ok);

    int chunkCount() const { return m_chunkCount; }

private:
    void sendWriteChunk();

    TerminalSession& m_session;
    int m_chunkCount = 0;
    int m_receivedTotal = 0;
    ChunkedWrite m_writer;
    bool m_applyRead = true;
};

} // namespace orbel
