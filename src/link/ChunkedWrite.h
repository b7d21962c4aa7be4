#pragma once

#include <QByteArray>

#include <cstdint>

namespace orbel {

// A file sent to the terminal as write chunks `03 ff data`, strictly one
// chunk per acknowledgement: ff is the file type, with 0x80 added on the last
// chunk; every chunk carries chunkSize bytes but the last, which carries the
// rest. Builds the payloads only; the owner sends them and waits for 03 00.
class ChunkedWrite {
public:
    void start(std::uint8_t fileType, QByteArray data, int chunkSize);

    // The payload of the next chunk; empty once the last one is built (and
    // for empty data, which has no chunks).
    QByteArray nextPayload();

    bool lastSent() const { return m_lastSent; }
    int chunkCount() const { return m_chunkCount; }
    // Chunks built so far, which is the index of the next one.
    int nextChunk() const { return m_nextChunk; }
    qint64 bytesSent() const { return m_bytesSent; }
    qint64 size() const { return m_data.size(); }

private:
    QByteArray m_data;
    std::uint8_t m_type = 0;
    int m_chunkSize = 1;
    int m_chunkCount = 0;
    int m_nextChunk = 0;
    qint64 m_bytesSent = 0;
    bool m_lastSent = false;
};

} // namespace orbel
