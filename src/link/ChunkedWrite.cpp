/*
 * Cuts a byte array into file-write payloads on demand: start resets every counter, and each
 * nextPayload call builds one chunk and advances the counters that the owner reads.
 */
#include "link/ChunkedWrite.h"

#include "link/Requests.h"
#include <algorithm>

namespace orbel {

void ChunkedWrite::start(std::uint8_t fileType, QByteArray data, int chunkSize)
{
    m_data = std::move(data);
    m_type = fileType;
    // A chunk size of at least 1 keeps the division below from dividing by zero.
    m_chunkSize = std::max(chunkSize, 1);
    // Ceiling division: 4096 bytes at 1000 per chunk give 5 chunks, the last carrying 96.
    m_chunkCount = int((m_data.size() + m_chunkSize - 1) / m_chunkSize);
    m_nextChunk = 0;
    m_bytesSent = 0;
    m_lastSent = false;
}

QByteArray ChunkedWrite::nextPayload()
{
    if (m_nextChunk >= m_chunkCount)
        return {};
    const qint64 offset = qint64(m_nextChunk) * m_chunkSize;
    std::uint8_t type = m_type;
    qint64 length = m_chunkSize;
    // The last chunk takes the remainder and flags its type; lastSent turns true as soon as it is
    // built.
    if (m_nextChunk == m_chunkCount - 1) {
        length = m_data.size() - offset;
        type |= kLastChunk;
        m_lastSent = true;
    }
    QByteArray payload;
    payload.reserve(length + 2);
    payload.append(char(kRequestFileWrite));
    payload.append(char(type));
    payload.append(m_data.constData() + offset, length);
    m_bytesSent += length;
    ++m_nextChunk;
    return payload;
}

} // namespace orbel
