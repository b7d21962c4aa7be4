/*
 * Tests the per-id parameter catalogue. RenderPanel, RenderCsv and ChartValue turn one raw value
 * into panel text with a colour, a CSV cell and a chart number, and each rule kind is covered by
 * table rows checked in one loop. Further tests cover identifiers and display names, where the
 * panel layout places each id, and the signal-level bar.
 */
#include "eventlog/PanelLayout.h"
#include "eventlog/ParameterCatalogue.h"
#include "eventlog/QtPrinters.h"

#include <gtest/gtest.h>

#include <set>

namespace orbel::eventlog {
namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// One id and raw value with the expected panel text, colour, CSV cell and chart value.
struct RuleCase {
    int id;
    std::uint64_t value;
    const char* panel;     // nullptr: the line stays unchanged
    PanelColour colour;
    const char* csv;
    double chart;
};

// One row per rule kind, taken from the catalogue's own examples where it has them.
const RuleCase kRuleCases[] = {
    {1, 1, "1", PanelColour::Normal, "1", 1},
    {8, 0, "IGN", PanelColour::Grey, "0", 0},
    {38, 5, "8", PanelColour::Normal, "5", 5},
    {11, 4512, "№3  4512 мВ", PanelColour::Normal, "4512", 4512},
    {21, 0xBA, "-70 dBm", PanelColour::Normal, "186", 21},
    {22, 0xFF9C, "-98 м/с2", PanelColour::Normal, "6543", -9.8},
    {24, 0x7FFF, "32111,66 м/с2", PanelColour::Normal, "3276", 3211.166},
    {27, 100, "98 м/с2", PanelColour::Normal, "10", 10},
    {29, 23, "отсутствует SIM", PanelColour::Normal, "отсутствует SIM", 0},
    {29, 17, nullptr, PanelColour::Normal, "", 0},
    {30, 6, "Экстренный вызов", PanelColour::Normal, "Экстренный вызов", 0},
    {30, 0, nullptr, PanelColour::Normal, "", 0},
    {39, 0x12345, "00012345", PanelColour::Normal, "00012345", 0},
    {40, 0x123456789ull, "123456789", PanelColour::Normal, "123456789", 0},
    {43, 250, "2,5 часов", PanelColour::Normal, "25", 25},
    {44, 7, "700 м2", PanelColour::Normal, "700", 700},
    {45, 18446744073709551615ull, "1,84467440737096e+21 м2/ч", PanelColour::Normal, "1844674407370955161500",
     1844674407370955161500.0},
    {66, 12500, "12,5 В", PanelColour::Normal, "12500", 12500},
    {66, 18446744073709551615ull, "1,84467440737096e+16 В", PanelColour::Normal, "18446744073709551615",
     18446744073709551615.0},
    {71, 4294967295u, "n/a", PanelColour::Normal, "429496729", 429496729.5},
    {71, 215, "21,5 °C", PanelColour::Normal, "21", 21.5},
    {72, 0xFFE2, "-3 °C", PanelColour::Normal, "6550", -3.0},
    {74, 215, "21,5 °C", PanelColour::Normal, "21", 21.5},
    {79, 1234, "12,34 л", PanelColour::Normal, "", 0},
    {80, 42, "42 ", PanelColour::Normal, "42", 42},
    {90, 12345, "123,45 ", PanelColour::Normal, "1234", 1234.5},
    {102, 2, "SIM2", PanelColour::Normal, "SIM2", 0},
    {102, 3, "err", PanelColour::Normal, "n/a", 0},
    {145, 0x1122334455667788ull, "1122334455667788", PanelColour::Normal, "1122334455667788", 0},
    {78, 0xAB, "00000000000000AB", PanelColour::Normal, "00000000000000AB", 0},
    {180, 18446744073709551615ull, "18446744073709551615", PanelColour::Normal, "18446744073709551615",
     18446744073709551615.0},
    {240, 5, "n/a", PanelColour::Normal, "", 0},
    {240, 1, "движение", PanelColour::Normal, "", 0},
    {17, 99, nullptr, PanelColour::Normal, "", 0},
};

// Id 21 value 0xBA shows as -70 dBm (a signed byte), 186 in the CSV and 21 on the chart. Id 22
// value 0xFF9C is -100; the panel shows -98 as AppendScaled(-100, 98, 2) does, while the CSV cuts
// 65436 to 6543. Id 71 value 215 shows as 21,5 °C, but its CSV cell is 21.
TEST(ParameterCatalogue, RulesRenderEachKind)
{
    for (const RuleCase& c : kRuleCases) {
        const auto id = std::uint8_t(c.id);
        const auto panel = RenderPanel(id, c.value);
        // A null expected panel means RenderPanel must return nothing, leaving the line as it was.
        if (c.panel) {
            ASSERT_TRUE(panel) << c.id << " " << c.value;
            EXPECT_EQ(panel->text, U(c.panel)) << c.id << " " << c.value;
            EXPECT_EQ(panel->colour, c.colour) << c.id << " " << c.value;
        } else {
            EXPECT_FALSE(panel) << c.id << " " << c.value;
        }
        EXPECT_EQ(RenderCsv(id, c.value), U(c.csv)) << c.id << " " << c.value;
        // The tolerance is relative for large values such as 2^64 − 1, with a small absolute part
        // so that zero can be matched.
        EXPECT_NEAR(ChartValue(id, c.value), c.chart, std::abs(c.chart) * 1e-12 + 1e-9) << c.id << " " << c.value;
    }
}

TEST(ParameterCatalogue, CsvCellsAreWindows1251)
{
    std::string cell;
    // The cell for id 30 value 10 is written as Windows-1251 bytes rather than UTF-8.
    AppendCsv(cell, 30, 10);
    EXPECT_EQ(cell, "\xFD\xED\xE5\xF0\xE3\xEE\xF1\xE1\xE5\xF0\xE5\xE3\xE0\xFE\xF9\xE8\xE9 \xB9" "1");
}

TEST(ParameterCatalogue, NamesAndIdentifiers)
{
    struct Case { int id; const char* identifier; const char* name; };
    const Case cases[] = {
        {1, "stateDigIn1", "Дискретный вход №1"},
        {7, "stateDigIn7", "Дискретный вход №7"},
        {16, "AnalogIn8", "Аналоговый вход №8"},
        {17, "17", nullptr},
        {29, "errore RTK", "Ошибки RTK"},
        {79, "79", nullptr},
        {90, "SensorFuildLevel5", "Датчик уровня топлива №5 (по RS-485)"},
        {94, "SensorFuildLevel1", "Датчик уровня топлива №1 (по RS-485)"},
        {98, "TempFuild4", "Температура топлива от ДУТ №4 (по RS-485)"},
        {145, "CAN0", "CAN0"},
        {154, "CAN9", "CAN9"},
        {223, "AxleLoad5", "Нагрузка на ось №5"},
        {255, "255", nullptr},
    };
    // Ids without a display name use their number as identifier. Named ids map back through
    // ParameterIdByName, which returns 0 for unknown, empty or differently cased names.
    for (const Case& c : cases) {
        const auto id = std::uint8_t(c.id);
        EXPECT_EQ(ParameterIdentifier(id), U(c.identifier)) << c.id;
        const auto name = ParameterDisplayName(id);
        EXPECT_EQ(name.has_value(), c.name != nullptr) << c.id;
        if (c.name) {
            EXPECT_EQ(*name, U(c.name)) << c.id;
            EXPECT_EQ(ParameterIdByName(*name), id) << c.id;
        }
    }
    EXPECT_EQ(ParameterIdByName(U("Нет такого")), 0);
    EXPECT_EQ(ParameterIdByName(QString()), 0);
    EXPECT_EQ(ParameterIdByName(U("can0")), 0);
}

TEST(ParameterCatalogue, DisplayNamesAreUniqueSoTheChartListMapsBack)
{
    std::set<QString> names;
    // All 256 ids are checked. 100 have names and none repeats, so a chart list entry picked by
    // name gives exactly one id.
    for (int id = 0; id < 256; ++id)
        if (const auto name = ParameterDisplayName(std::uint8_t(id))) {
            EXPECT_TRUE(names.insert(*name).second) << id;
        }
    EXPECT_EQ(names.size(), 100u);
}

TEST(PanelLayout, EveryPanelRuleHasExactlyOneLineInItsGroup)
{
    std::set<int> placed;
    // Each id in the layout appears once, in the section of its own group.
    for (const PanelSection& section : PanelLayout()) {
        for (const std::uint8_t id : section.ids) {
            EXPECT_TRUE(placed.insert(id).second) << int(id);
            EXPECT_EQ(Parameter(id).group, section.group) << int(id);
        }
    }
    // An id is placed exactly when its panel rule is not None.
    for (int id = 0; id < 256; ++id)
        EXPECT_EQ(placed.count(id) == 1, Parameter(std::uint8_t(id)).panel != PanelRule::None) << id;
}

TEST(PanelLayout, LinesWhoseNumbersDifferFromTheirIds)
{
    struct Case { int id; const char* caption; };
    // These captions carry numbers that differ from the order of their ids.
    for (const Case c : {Case{90, "Датчик уровня топлива №5"}, Case{91, "Датчик уровня топлива №1"},
                         Case{94, "Датчик уровня топлива №4"}, Case{223, "Нагрузка на ось №6"},
                         Case{224, "Нагрузка на ось №5"}})
        EXPECT_EQ(Parameter(std::uint8_t(c.id)).caption, U(c.caption)) << c.id;
}

TEST(SignalLevel, BarAndColour)
{
    struct Case { std::uint64_t value; bool active; int dbm; int level; int percent; SignalColour colour; };
    // The value is read as a signed byte for dBm, and 0 means inactive. The cases fit level = (dbm
    // + 113) / 2, truncated toward zero, so -70 gives 21 and -128 gives -7. They also fit percent
    // = level × 100 / 31, kept within 0 to 100, so 21 gives 67. Level 14 is orange, 15 is green
    // and 0 is red.
    const Case cases[] = {
        {0, false, 0, 0, 0, SignalColour::Red},
        {std::uint64_t(std::uint8_t(-113)), true, -113, 0, 0, SignalColour::Red},
        {std::uint64_t(std::uint8_t(-85)), true, -85, 14, 45, SignalColour::Orange},
        {std::uint64_t(std::uint8_t(-83)), true, -83, 15, 48, SignalColour::Green},
        {std::uint64_t(std::uint8_t(-51)), true, -51, 31, 100, SignalColour::Green},
        {0xBA, true, -70, 21, 67, SignalColour::Green},
        {127, true, 127, 120, 100, SignalColour::Green},
        {std::uint64_t(std::uint8_t(-128)), true, -128, -7, 0, SignalColour::Red},
    };
    for (const Case& c : cases) {
        const SignalBar bar = SignalLevel(c.value);
        EXPECT_EQ(bar.active, c.active) << c.value;
        EXPECT_EQ(bar.dbm, c.dbm) << c.value;
        if (!c.active)
            continue;
        EXPECT_EQ(bar.level, c.level) << c.value;
        EXPECT_EQ(bar.percent, c.percent) << c.value;
        EXPECT_EQ(bar.colour, c.colour) << c.value;
    }
}

} // namespace
} // namespace orbel::eventlog
