#pragma once

#include "core/Crc16.h"
#include "link/Packet.h"
#include "link/ReplyRecord.h"

#include <array>
#include <cstdint>

namespace orbel {

// The single receive path: main and candidate parsers over one fixed buffer.
// A completed packet with a valid checksum and a non-empty payload is handed
// to ExtractPacket, whose result parseByte returns; otherwise it returns 0.
//
// The candidate looks for a further magic inside the packet the main parser
// reads, so a false magic with a large length cannot swallow real packets:
// when the main parser gives up, it takes over the candidate's progress.
class PacketParser {
public:
    // Outcome of the last byte.
    enum Result : int {
        kTaken = -4,     // part of a packet
        kDiscarded = -1, // outside a packet, or a length over the limit
        kBadChecksum = -2,
        kComplete = 0,
    };

    explicit PacketParser(ReplyRecord& record);

    int parseByte(std::uint8_t byte)
    {
        // The common case inline: a payload byte while the candidate hunts.
        if (m_main.state == State::Payload && m_main.count != m_main.length && m_candidate.state == State::Hunt) {
            m_buffer[m_main.count++] = byte;
            m_main.crc = Crc16Update(m_main.crc, byte);
            huntCandidate(byte);
            m_lastResult = kTaken;
            return 0;
        }
        return parseByteStepwise(byte);
    }
    int lastResult() const { return m_lastResult; }
    // Packets the line spoiled so far (a bad checksum, a length over the
    // limit): a read whose chunks carry no position cannot place such a loss.
    std::uint32_t droppedPackets() const { return m_dropped; }

private:
    enum class State : std::uint8_t { Idle, Hunt, Length, Payload, Checksum };

    struct Reader {
        State state = State::Hunt;
        std::uint32_t shift = 0;
        std::uint16_t count = 0;
        std::uint16_t length = 0;
        std::uint16_t crc = 0;
        std::uint16_t receivedCrc = 0;
    };

    int parseByteStepwise(std::uint8_t byte);
    void huntCandidate(std::uint8_t byte)
    {
        m_candidate.shift = (m_candidate.shift >> 8) | (static_cast<std::uint32_t>(byte) << 24);
        if (m_candidate.shift == kPacketMagic) {
            m_candidate.count = 0;
            m_candidate.receivedCrc = 0;
            m_candidate.crc = 0xFFFF;
            m_candidate.state = State::Length;
        }
    }
    void takeOver();
    void startCandidate();
    bool stepMain(std::uint8_t byte, bool magicJustFound);
    bool stepCandidate(std::uint8_t byte, bool mainTookChecksumLow);
    int deliver(std::uint16_t start, std::uint16_t length);

    ReplyRecord& m_record;
    std::array<std::uint8_t, 1026> m_buffer{};
    Reader m_main;
    Reader m_candidate{State::Idle};
    std::uint16_t m_candidateStart = 0;
    int m_lastResult = 0;
    std::uint32_t m_dropped = 0;
};

} // namespace orbel
