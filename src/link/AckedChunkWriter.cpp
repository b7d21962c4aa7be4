/*
 * Sends a file to the terminal one ChunkedWrite payload at a time through the session. start sends
 * the first chunk, and each accept, called by the owner on an acknowledgement, sends the next or
 * reports the end and resets. m_running gates accept, so an acknowledgement with nothing running
 * sends nothing.
 */
#include "link/AckedChunkWriter.h"

#include "link/TerminalSession.h"

namespace orbel {

AckedChunkWriter::AckedChunkWriter(TerminalSession& session, std::uint8_t fileType, qsizetype chunkSize)
    : m_session(session)
    , m_fileType(fileType)
    , m_chunkSize(int(chunkSize))
{
}

void AckedChunkWriter::start(QByteArray data)
{
    m_chunks.start(m_fileType, std::move(data), m_chunkSize);
    // Empty data gives zero chunks, so nothing is sent and the writer stays idle.
    m_running = m_chunks.chunkCount() > 0;
    if (m_running)
        sendNext();
}

bool AckedChunkWriter::accept()
{
    if (!m_running)
        return false;
    if (m_chunks.lastSent()) {
        reset();
        return true;
    }
    sendNext();
    return false;
}

void AckedChunkWriter::reset()
{
    m_chunks = ChunkedWrite{};
    m_running = false;
}

void AckedChunkWriter::sendNext()
{
    // The chunk is counted before the packet leaves, so an acknowledgement always finds it advanced.
    m_session.sendPacket(m_chunks.nextPayload());
}

} // namespace orbel
