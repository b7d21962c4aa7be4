#pragma once

#include "link/ChunkedWrite.h"

#include <QByteArray>

#include <cstdint>

namespace orbel {

class TerminalSession;

// A file written to the terminal as write chunks `03 tt data`, strictly one
// at a time: the next chunk goes out only when the previous one has been
// accepted (`80 03 00`), and 0x80 on the type byte marks the last chunk.
// The owner routes the acknowledgements here; nothing is timed. The chunks
// themselves are built by ChunkedWrite.
class AckedChunkWriter {
public:
    AckedChunkWriter(TerminalSession& session, std::uint8_t fileType, qsizetype chunkSize);

    void setFileType(std::uint8_t fileType) { m_fileType = fileType; }
    // Takes the bytes and sends the first chunk; an empty file sends nothing.
    void start(QByteArray data);
    // The previous chunk was accepted: sends the next one, or returns true
    // when it was the last (the data is then released).
    bool accept();
    // Drops the data; a late acknowledgement then sends nothing.
    void reset();

    bool running() const { return m_running; }
    bool lastSent() const { return m_chunks.lastSent(); }
    int chunkCount() const { return m_chunks.chunkCount(); }
    // Chunks sent so far (the index of the next one).
    int chunksSent() const { return m_chunks.nextChunk(); }

private:
    void sendNext();

    TerminalSession& m_session;
    std::uint8_t m_fileType;
    int m_chunkSize;
    ChunkedWrite m_chunks;
    bool m_running = false;
};

} // namespace orbel
