#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// The CAN parameter table of the CAN tab: filter modes, the FMS parameter
// set, and how a row's identifier and value are read.
namespace orbel::config {

enum class CanFilterMode : int { Off = 0, User = 1, Fms = 2, Navigation = 3, NavigationRead = 4 };

// The identifier bits the terminal compares in every row for a filter mode.
std::uint32_t CanIdMask(CanFilterMode mode);

// The 16-bit key by which FMS and navigation frames are recognised:
// identifier bits 8 to 23 (characters 3 to 6 of the "%08X" text).
constexpr std::uint16_t PgnKey(std::uint32_t canId) { return static_cast<std::uint16_t>((canId >> 8) & 0xFFFF); }

// The identifier as the CAN tab writes it: eight upper-case hexadecimal digits.
QString CanIdText(std::uint32_t canId);

inline constexpr int kCanRows = 10;
using FrameData = std::array<std::uint8_t, 8>;

struct CanFrame {
    std::uint32_t id = 0;
    FrameData data{};
};

struct CanRow {
    std::uint32_t id = 0;
    std::uint8_t byteMask = 0;
    std::uint32_t idMask = 0;
    bool operator==(const CanRow&) const = default;
};

// The table held next to the CAN tab, and the frames of the last bus scan
// that its values and FMS identifiers are taken from.
struct CanTable {
    std::array<CanRow, kCanRows> rows{};
    std::vector<CanFrame> snapshot;
};

// One row of the fixed FMS parameter set.
struct FmsRow {
    std::uint16_t pgn;
    std::uint8_t byteMask;
    QString name;
    QString unit;
};
const std::array<FmsRow, kCanRows>& FmsRows();

// The value of FMS row `row` decoded from a frame's data, as the row shows it.
QString DecodeFmsValue(int row, const FrameData& data);

// The value a user-defined row shows: the data bytes of the first unbroken
// run of set byte-mask bits, little-endian; "0" when no bit is set.
QString ByteRunValue(std::uint8_t byteMask, const FrameData& data);
// The byte labels painted as part of that value.
std::array<bool, 8> HighlightedByteLabels(std::uint8_t byteMask);

// Leaving an identifier box: the text it then shows and the identifier stored.
struct IdBoxResult {
    bool valid = true; // false: not hexadecimal; the row keeps its identifier
    QString text;
    std::uint32_t id = 0;
};
IdBoxResult NormaliseIdBox(const QString& text);

// Before a build in FMS mode: every row gets PGN x 256, or the full
// identifier of the last scanned frame with its PGN key.
void AssignFmsIdentifiers(CanTable& table);

} // namespace orbel::config
