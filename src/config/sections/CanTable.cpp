/*
 * The CAN table's arithmetic: identifier masks per filter mode, the identifier text, the fixed FMS
 * set and its decoding, the byte-run value of user rows, identifier box normalisation and the FMS
 * identifiers given before a build. Multi-byte values are read little-endian, and decimals use the
 * comma of the editing routines.
 */
#include "config/sections/CanTable.h"

#include "config/rules/EditingRules.h"

namespace orbel::config {
namespace {

std::uint32_t Le(const FrameData& d, int first, int count)
{
    std::uint32_t v = 0;
    // Walks from the highest byte down, so bytes {0x34, 0x12} at `first` with count 2 give 0x1234;
    // a count up to 4 fits the result.
    for (int i = count - 1; i >= 0; --i)
        v = (v << 8) | d[std::size_t(first + i)];
    return v;
}

// General notation with up to 15 significant digits and the comma.
QString Real(double v) { return QString::number(v, 'g', 15).replace(u'.', editing::kDecimalSeparator); }

} // namespace

std::uint32_t CanIdMask(CanFilterMode mode)
{
    switch (mode) {
    case CanFilterMode::User: return 0xFFFFFFFFu;
    case CanFilterMode::Fms: return 0x00FFFF00u;
    default: return 0;
    }
}

QString CanIdText(std::uint32_t canId) { return QStringLiteral("%1").arg(canId, 8, 16, QLatin1Char('0')).toUpper(); }

const std::array<FmsRow, kCanRows>& FmsRows()
{
    static const std::array<FmsRow, kCanRows> rows{{
        {0xFEE9, 0xF0, QStringLiteral("Общий расход топлива"), QStringLiteral("литров")},
        {0xFEC1, 0x0F, QStringLiteral("Общий пробег ТС"), QStringLiteral("км")},
        {0xFEFC, 0x02, QStringLiteral("Уровень топлива"), QStringLiteral("%")},
        {0xFEF1, 0x06, QStringLiteral("Скорость ТС"), QStringLiteral("км/час")},
        {0xF004, 0x18, QStringLiteral("Частота вращения двигателя"), QStringLiteral("мин-1")},
        {0xFEEE, 0x01, QStringLiteral("Температура ОЖ в двигателе"), QStringLiteral("°C")},
        {0xF003, 0x02, QStringLiteral("Положение педали акселератора"), QStringLiteral("%")},
        {0xFEC0, 0x06, QStringLiteral("Пробег до ТО"), QStringLiteral("км")},
        {0xFEE5, 0x0F, QStringLiteral("Счетчик моточасов"), QStringLiteral("час")},
        {0xF003, 0x04, QStringLiteral("Нагрузка на двигатель"), QStringLiteral("%")},
    }};
    return rows;
}

QString DecodeFmsValue(int row, const FrameData& d)
{
    switch (row) {
    // Each row reads its own bytes and scale; e.g. row 5 with d[0] = 0 shows "-40", and row 3
    // keeps only the integer part of the two-byte value divided by 256.
    case 0: return Real(Le(d, 4, 4) * 0.5);
    case 1: return Real(Le(d, 0, 4) * 0.005);
    case 2: return Real(d[1] * 0.4);
    case 3: return QString::number(Le(d, 1, 2) / 256);
    case 4: return Real(Le(d, 3, 2) * 0.125);
    case 5: return QString::number(int(d[0]) - 40);
    case 6: return Real(d[1] * 0.4);
    case 7: return QString::number(std::int64_t(Le(d, 1, 2)) * 5 - 160635);
    case 8: return Real(Le(d, 0, 4) * 0.05);
    case 9: return QString::number(d[2]);
    default: return {};
    }
}

std::array<bool, 8> HighlightedByteLabels(std::uint8_t byteMask)
{
    std::array<bool, 8> lit{};
    bool started = false;
    // Only the lowest run of consecutive set bits is marked; everything after its first gap stays
    // unlit.
    for (int k = 0; k < 8; ++k) {
        const bool set = byteMask & (1u << k);
        if (set)
            started = true;
        else if (started)
            break;
        lit[std::size_t(k)] = set;
    }
    return lit;
}

QString ByteRunValue(std::uint8_t byteMask, const FrameData& data)
{
    const auto lit = HighlightedByteLabels(byteMask);
    std::uint64_t value = 0;
    // From byte 7 down, so the highest lit byte is most significant; e.g. a run over bytes 1 and 2
    // with data[1] = 0x10, data[2] = 0x01 gives 0x0110, shown as "272".
    for (int k = 7; k >= 0; --k) {
        if (lit[std::size_t(k)])
            value = (value << 8) | data[std::size_t(k)];
    }
    return QString::number(value);
}

IdBoxResult NormaliseIdBox(const QString& text)
{
    if (text.isEmpty())
        return {};
    bool ok = false;
    const quint32 v = text.toUInt(&ok, 16);
    // A non-hexadecimal text is returned as typed with valid false and id 0.
    if (!ok)
        return {false, text, 0};
    return {true, v == 0 ? QString() : text.rightJustified(8, u'0').toUpper(), v};
}

void AssignFmsIdentifiers(CanTable& table)
{
    const auto& fms = FmsRows();
    // The default puts the PGN in bits 8 to 23, e.g. 0xFEE9 gives 0x00FEE900; a snapshot frame
    // with that key replaces it, the last such frame winning.
    for (int r = 0; r < kCanRows; ++r)
        table.rows[std::size_t(r)].id = std::uint32_t(fms[std::size_t(r)].pgn) << 8;
    for (const CanFrame& frame : table.snapshot) {
        for (int r = 0; r < kCanRows; ++r) {
            if (PgnKey(frame.id) == fms[std::size_t(r)].pgn)
                table.rows[std::size_t(r)].id = frame.id;
        }
    }
}

} // namespace orbel::config
