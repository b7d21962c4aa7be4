#pragma once

#include <QByteArray>

#include <cstdint>

namespace orbel {

class TerminalSession;

// A file written to the terminal as write chunks `03 tt data`, strictly one
// at a time: the next chunk goes out only when the previous one has been
// accepted (`80 03 00`), and 0x80 on the type byte marks the last chunk.
// The owner routes the acknowledgements here; nothing is timed.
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

    bool running() const { return !m_data.isEmpty(); }
    bool lastSent() const { return m_lastSent; }
    qsizetype totalLength() const { return m_total; }
    int chunkCount() const { return m_chunkCount; }
    // Chunks sent so far (the index of the next one).
    int chunksSent() const { return m_next; }

private:
    void sendNext();

    TerminalSession& m_session;
    std::uint8_t m_fileType;
    qsizetype m_chunkSize;
    QByteArray m_data;
    qsizetype m_total = 0;
    int m_chunkCount = 0;
    int m_next = 0;
    bool m_lastSent = false;
};

} // namespace orbel
