/*
 * Recovers request payloads from a stream of packets made of magic, a little-endian 16-bit length,
 * the payload, and a little-endian CRC16 of the payload. feed() appends to m_buffer and checks
 * every magic in turn with check(). The first valid packet is cut out together with everything
 * before it, and the scan restarts from the front. Invalid magics are passed over, and the trimmed
 * buffer keeps only what may still complete a packet.
 */
#include "sim/RequestDeframer.h"

#include "core/Crc16.h"
#include "link/Packet.h"

namespace orbel::sim {

namespace {

const QByteArray kMagic("\xB5\x5B\xA5\x5A", 4);
constexpr qsizetype kHeader = 6;

enum class Verdict { Incomplete, Invalid, Valid };

Verdict check(const QByteArray& buffer, qsizetype at, qsizetype& length)
{
    if (buffer.size() - at < kHeader)
        return Verdict::Incomplete;
    const auto* p = reinterpret_cast<const std::uint8_t*>(buffer.constData()) + at;
    length = p[4] | (p[5] << 8);
    // A zero or oversized length rejects the magic at once, rather than waiting for bytes that
    // would never make it valid.
    if (length == 0 || length > static_cast<qsizetype>(kMaxSentPayload))
        return Verdict::Invalid;
    if (buffer.size() - at < kHeader + length + 2)
        return Verdict::Incomplete;
    const std::uint16_t received = p[kHeader + length] | (p[kHeader + length + 1] << 8);
    return Crc16(p + kHeader, static_cast<std::size_t>(length)) == received ? Verdict::Valid : Verdict::Invalid;
}

} // namespace

QList<QByteArray> RequestDeframer::feed(const QByteArray& bytes)
{
    m_buffer.append(bytes);
    QList<QByteArray> requests;
    for (;;) {
        qsizetype firstIncomplete = -1;
        bool delivered = false;
        for (qsizetype at = m_buffer.indexOf(kMagic); at >= 0; at = m_buffer.indexOf(kMagic, at + 1)) {
            qsizetype length = 0;
            const Verdict verdict = check(m_buffer, at, length);
            if (verdict == Verdict::Incomplete) {
                if (firstIncomplete < 0)
                    firstIncomplete = at;
            } else if (verdict == Verdict::Valid) {
                requests.append(m_buffer.mid(at + kHeader, length));
                // Everything before the packet goes too, including any earlier magic that was
                // still incomplete.
                m_buffer.remove(0, at + kHeader + length + 2);
                delivered = true;
                break;
            }
        }
        // The buffer has changed, so the scan starts again from its front.
        if (delivered)
            continue;
        // Keep what may still become a packet: from the first incomplete magic
        // on, or the last bytes that may be the start of a magic.
        if (firstIncomplete >= 0)
            m_buffer.remove(0, firstIncomplete);
        else if (m_buffer.size() > kMagic.size() - 1)
            m_buffer.remove(0, m_buffer.size() - (kMagic.size() - 1));
        return requests;
    }
}

} // namespace orbel::sim
