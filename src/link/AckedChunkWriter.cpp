#include "link/AckedChunkWriter.h"

#include "link/TerminalSession.h"

namespace orbel {

namespace {
constexpr char kWriteChunk = 0x03;
constexpr std::uint8_t kLastChunk = 0x80;
} // namespace

AckedChunkWriter::AckedChunkWriter(TerminalSession& session, std::uint8_t fileType, qsizetype chunkSize)
    : m_session(session)
    , m_fileType(fileType)
    , m_chunkSize(chunkSize)
{
}

void AckedChunkWriter::start(QByteArray data)
{
    m_data = std::move(data);
    m_total = m_data.size();
    m_chunkCount = int((m_total + m_chunkSize - 1) / m_chunkSize);
    m_next = 0;
    m_lastSent = false;
    if (running())
        sendNext();
}

bool AckedChunkWriter::accept()
{
    if (!running())
        return false;
    if (m_lastSent) {
        reset();
        return true;
    }
    sendNext();
    return false;
}

void AckedChunkWriter::reset()
{
    m_data = QByteArray();
    m_lastSent = false;
}

void AckedChunkWriter::sendNext()
{
    const qsizetype offset = qsizetype(m_next) * m_chunkSize;
    std::uint8_t type = m_fileType;
    qsizetype length = m_chunkSize;
    if (m_next == m_chunkCount - 1) {
        type |= kLastChunk;
        length = m_total - offset;
        m_lastSent = true;
    }
    QByteArray payload;
    payload.reserve(length + 2);
    payload.append(kWriteChunk);
    payload.append(char(type));
    payload.append(m_data.constData() + offset, length);
    // Counted before the packet leaves, so an acknowledgement always finds it advanced.
    ++m_next;
    m_session.sendPacket(payload);
}

} // namespace orbel
