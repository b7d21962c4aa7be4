#pragma once

#include "link/ReplyRecord.h"

#include <array>
#include <cstdint>

namespace orbel {

// The single receive path: main and candidate parsers over one fixed buffer.
// A completed packet with a valid checksum and a non-empty payload is handed
// to ExtractPacket, whose result parseByte returns; otherwise it returns 0.
class PacketParser {
public:
    explicit PacketParser(ReplyRecord& record);

    int parseByte(std::uint8_t byte);
    int lastResult() const { return m_lastResult; }

private:
    ReplyRecord& m_record;
    std::array<std::uint8_t, 1026> m_buffer{};
    int m_lastResult = 0;
    // further state is the implementation's
};

} // namespace orbel
