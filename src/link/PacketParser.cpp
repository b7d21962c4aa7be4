/*
 * Splits the received byte stream into packets with two readers over one buffer. The main reader
 * hunts the magic, reads the length, stores the payload and checks its Crc16. Once it has a magic,
 * a candidate reader hunts a further magic in the same bytes, only counting and checksumming its
 * payload, which the main reader is already storing from offset m_candidateStart. When the main
 * reader falls back to hunting with a candidate under way, takeOver makes the candidate the main
 * reader and moves its payload to the buffer start; deliver resets both after a valid packet.
 */
#include "link/PacketParser.h"

#include <algorithm>

namespace orbel {

PacketParser::PacketParser(ReplyRecord& record)
    : m_record(record)
{
}

void PacketParser::takeOver()
{
    // The candidate stays as it is: it now follows the same packet in step.
    m_main = m_candidate;
    // Only a candidate in Payload or Checksum has bytes in the buffer; one still reading its
    // length has none to move, and a start of 0 is already in place.
    const bool holdsPayload = m_candidate.state == State::Payload || m_candidate.state == State::Checksum;
    if (holdsPayload && m_candidate.count != 0 && m_candidateStart != 0)
        std::copy_n(m_buffer.begin() + m_candidateStart, m_candidate.count, m_buffer.begin());
}

void PacketParser::startCandidate()
{
    // A fresh register: it must see only bytes after the main parser's magic.
    m_candidate = Reader{State::Hunt};
}

int PacketParser::deliver(std::uint16_t start, std::uint16_t length)
{
    // After a packet the main reader hunts anew and the candidate waits for the next magic.
    m_main.state = State::Hunt;
    m_candidate.state = State::Idle;
    m_lastResult = kComplete;
    // An empty payload passes the checksum but carries no reply code.
    if (length == 0)
        return 0;
    // ExtractPacket reads from the buffer start, so a candidate's payload is moved there first.
    if (start != 0)
        std::copy_n(m_buffer.begin() + start, length, m_buffer.begin());
    return ExtractPacket(m_record, m_buffer.data(), length);
}

// Returns true when the byte completed a valid packet (already delivered).
bool PacketParser::stepMain(std::uint8_t byte, bool magicJustFound)
{
    Reader& m = m_main;
    // The last magic byte carries no data; the next two bytes are the length.
    if (magicJustFound) {
        m.state = State::Length;
        return false;
    }
    switch (m.state) {
    case State::Idle:
    case State::Hunt:
        m_lastResult = kDiscarded;
        return false;
    case State::Length:
        if (m.count == 0) {
            m.length = byte;
            m.count = 1;
            return false;
        }
        // Length bytes 0x10 then 0x00 give 16.
        m.length = static_cast<std::uint16_t>(m.length | (byte << 8));
        m.count = 0;
        // The limit keeps every payload index inside the buffer, which holds kMaxReceivedPayload
        // bytes plus the two checksum bytes kept on a failure.
        if (m.length > kMaxReceivedPayload) {
            m_lastResult = kDiscarded;
            ++m_dropped;
            m.state = State::Hunt;
        } else {
            m.state = State::Payload;
        }
        return false;
    case State::Payload:
        // Once count reaches length, this byte is the checksum's low byte, not data.
        if (m.count == m.length) {
            m.receivedCrc = byte;
            m.state = State::Checksum;
        } else {
            m_buffer[m.count++] = byte;
            m.crc = Crc16Update(m.crc, byte);
        }
        return false;
    case State::Checksum:
        m.receivedCrc = static_cast<std::uint16_t>(m.receivedCrc | (byte << 8));
        if (m.receivedCrc == m.crc)
            return true;
        m.state = State::Hunt;
        m_lastResult = kBadChecksum;
        ++m_dropped;
        // Keep the stream bytes after the payload for a candidate that needs them.
        m_buffer[m.count] = static_cast<std::uint8_t>(m.receivedCrc & 0xFF);
        m_buffer[m.count + 1] = byte;
        return false;
    }
    return false;
}

// Returns true when the candidate completed a valid packet.
bool PacketParser::stepCandidate(std::uint8_t byte, bool mainTookChecksumLow)
{
    Reader& c = m_candidate;
    switch (c.state) {
    case State::Idle:
        return false;
    case State::Hunt:
        huntCandidate(byte);
        return false;
    case State::Length:
        if (c.count == 0) {
            c.length = byte;
            c.count = 1;
            return false;
        }
        c.length = static_cast<std::uint16_t>(c.length | (byte << 8));
        c.count = 0;
        if (c.length > kMaxReceivedPayload) {
            c.state = State::Hunt;
            return false;
        }
        c.crc = 0xFFFF;
        c.state = State::Payload;
        // Its payload starts where the main reader stores the next byte. When this byte was the
        // main checksum's low byte, that byte is written at m_main.count only on a failure, so the
        // candidate's first byte lands one further.
        m_candidateStart = static_cast<std::uint16_t>(m_main.count + (mainTookChecksumLow ? 1 : 0));
        return false;
    case State::Payload:
        if (c.count == c.length) {
            c.receivedCrc = byte;
            c.state = State::Checksum;
        } else {
            // Only counted: the main reader has already stored this byte in the shared buffer.
            ++c.count;
            c.crc = Crc16Update(c.crc, byte);
        }
        return false;
    case State::Checksum:
        c.receivedCrc = static_cast<std::uint16_t>(c.receivedCrc | (byte << 8));
        if (c.receivedCrc == c.crc)
            return true;
        c.count = 0;
        c.state = State::Hunt;
        return false;
    }
    return false;
}

int PacketParser::parseByteStepwise(std::uint8_t byte)
{
    // The handover waits until the byte after the main reader gave up, while the candidate's
    // payload is still where it was written.
    if (m_main.state == State::Hunt && m_candidate.state != State::Idle)
        takeOver();

    bool magicJustFound = false;
    if (m_main.state == State::Hunt) {
        // Keeps the last four bytes, newest on top, so the magic matches when its bytes arrive in
        // little-endian order.
        m_main.shift = (m_main.shift >> 8) | (static_cast<std::uint32_t>(byte) << 24);
        if (m_main.shift == kPacketMagic) {
            m_main.count = 0;
            m_main.crc = 0xFFFF;
            m_main.receivedCrc = 0;
            startCandidate();
            magicJustFound = true;
        }
    }

    m_lastResult = kTaken;
    const bool wasPayload = m_main.state == State::Payload;
    if (stepMain(byte, magicJustFound))
        return deliver(0, m_main.length);

    // Tells the candidate that this byte went to the main reader's checksum rather than into the
    // buffer.
    const bool mainTookChecksumLow = wasPayload && m_main.state == State::Checksum;
    // The candidate sees each byte after the main reader, so a valid main packet wins over one
    // inside it.
    if (stepCandidate(byte, mainTookChecksumLow))
        return deliver(m_candidateStart, m_candidate.count);
    return 0;
}

} // namespace orbel
