/*
 * Checks how converter reports decode into a ConverterView and what bytes the converter requests
 * hold. Report builds a little-endian byte string field by field. Full lays out a complete 99-byte
 * report in which every real has one value, except the axle loads, which rise by one per axle. The
 * tests read the row texts of the CAN-LOG and CANTEC columns, the printing of non-finite and
 * extreme reals, the rows that a truncated report fills, the JSON line built from the last report,
 * and the request messages.
 */
#include "can/ConverterReport.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

namespace orbel::can {
namespace {

// A converter report (the bytes after the reply code), built field by field.
class Report {
public:
    // Appends the low size bytes of v, least significant first; u(513, 2) appends 01 02. It
    // returns *this so that fields can be chained.
    Report& u(std::uint64_t v, int size)
    {
        for (int i = 0; i < size; ++i)
            bytes.push_back(std::uint8_t(v >> (8 * i)));
        return *this;
    }
    // A float is appended as its IEEE bit pattern, four bytes, low byte first.
    Report& f(float v) { return u(std::bit_cast<std::uint32_t>(v), 4); }
    std::vector<std::uint8_t> bytes;
};

Report Full(int type, float real)
{
    Report r;
    // The offsets are: type 0, program number 1–2, reals at 3 and 7, 170 at 11–14, a real at 15,
    // −12 at 19–20, 87 at 21–22, 1450 at 23–24, and −250 at 25–28.
    r.u(std::uint64_t(type), 1).u(513, 2).f(real).f(real).u(170, 4).f(real).u(std::uint16_t(-12), 2).u(87, 2)
        .u(1450, 2).u(std::uint32_t(-250), 4);
    // The six axle loads fill 29–52. After them come flags at 53 and 57, a real at 61, the 8-byte
    // state at 65, five reals at 73–92, 950 at 93, 18 at 95, 30 at 97 and 0xF6 at 98.
    for (int axle = 0; axle < 6; ++axle)
        r.f(real + float(axle));
    r.u(0x105, 4).u(0xA, 4).f(real).u(0xA1B2C3D4ULL, 8).f(real).f(real).f(real).f(real).f(real).u(950, 2)
        .u(18, 2).u(30, 1).u(0xF6, 1);
    return r;
}

TEST(ConverterReport, FieldTextsOfBothConverterTypes)
{
    ConverterView view;
    // The first report is CAN-LOG with every real 1234.5, which is printed with two decimals and a
    // unit.
    DecodeConverterReport(Full(kCanLog, 1234.5F).bytes, view);
    EXPECT_EQ(view.programNumber, "513");
    EXPECT_EQ(view.lastType, kCanLog);
    struct Case {
        int row;
        const char* canLog;
    };
    // 0xFFF4 read as a signed 16-bit value gives −12, and 0xF6 read as a signed byte gives −10.
    // Axle 6 is 1234.5 + 5. The flags print as fixed-width hex with a letter in front.
    const Case cases[] = {
        {kFuelUsed, "1234.50 л"},      {kDistance, "1234.50 км"},       {kEngineHours, "3 час"},
        {kFuelLevel, "1234.50 %"},     {kEngineTemperature, "-12 С°"},  {kVehicleSpeed, "87 км/ч"},
        {kEngineSpeed, "1450 об/мин"}, {kServiceDistance, "-250 км"},   {kAxle1, "1234.50 кг"},
        {kAxle6, "1239.50 кг"},        {kSecurityFlags, "S000105"},     {kCrashControllers, "P0000000A"},
        {kFluidLevel, "1234.50 %"},    {kMachineState, "WA0000A1B2C3D4"}, {kHeaderTime, "1234.50 часов"},
        {kHarvestedArea, "1234.50 Га"}, {kPerformance, "1234.50 Га/час"}, {kHarvestAmount, "1234.50 тонн"},
        {kGrainMoisture, "1234.50 %"}, {kDrumSpeed, "950 об/мин"},      {kConcaveClearance, "18 мм"},
        {kGasPedal, "30 %"},           {kEngineLoad, "-10 %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(view.canLog[std::size_t(c.row)], QString::fromUtf8(c.canLog)) << c.row;

    // CANTEC fills its own column: axles 1 to 5 only, no security or agricultural fields.
    DecodeConverterReport(Full(kCantec, 7.125F).bytes, view);
    // A CANTEC report switches lastType and writes only the CANTEC column.
    EXPECT_EQ(view.lastType, kCantec);
    // 7.125 is shown as "7.13 л".
    EXPECT_EQ(view.cantec[kFuelUsed], "7.13 л");
    // kAxle1 + 4 is axle 5: 7.125 + 4 = 11.125, shown as "11.13 кг".
    EXPECT_EQ(view.cantec[kAxle1 + 4], "11.13 кг");
    for (int row : {int(kAxle6), int(kSecurityFlags), int(kMachineState), int(kEngineLoad)})
        EXPECT_TRUE(view.cantec[std::size_t(row)].isEmpty()) << row;
    // The CAN-LOG column keeps the text of the earlier report, because each type writes only its
    // own column.
    EXPECT_EQ(view.canLog[kFuelUsed], "1234.50 л");
    // reports counts every decoded report, whatever its type.
    EXPECT_EQ(view.reports, 2);

    // Another type shows only the program number.
    DecodeConverterReport(Report().u(3, 1).u(7, 2).bytes, view);
    // A type that is neither converter updates only the program number; lastType stays at the
    // previous value, but the report is still counted.
    EXPECT_EQ(view.programNumber, "7");
    EXPECT_EQ(view.lastType, kCantec);
    EXPECT_EQ(view.reports, 3);
}

TEST(ConverterReport, NonFiniteAndExtremeRealsPrintSanely)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float value;
        QString fuel;
    };
    // NaN and both infinities print as "---". A tiny negative keeps its sign as "-0.00", the
    // smallest denormal prints "0.00", and the largest float prints all of its whole digits.
    const Case cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), "---"},
        {inf, "---"},
        {-inf, "---"},
        {-0.004F, "-0.00 л"},
        {std::numeric_limits<float>::denorm_min(), "0.00 л"},
        {std::numeric_limits<float>::max(), QString::asprintf("%.2f л", double(std::numeric_limits<float>::max()))},
    };
    for (const Case& c : cases) {
        ConverterView view;
        DecodeConverterReport(Full(kCanLog, c.value).bytes, view);
        EXPECT_EQ(view.canLog[kFuelUsed], c.fuel) << c.value;
        // Only the first three characters are compared, so the harvest row's different unit does
        // not matter.
        EXPECT_EQ(view.canLog[kHarvestAmount].startsWith(c.fuel.left(3)), true) << c.value;
    }
}

TEST(ConverterReport, ShortReportsFillOnlyTheFieldsTheyHold)
{
    // Each case decodes a prefix of one full 99-byte report.
    const auto full = Full(kCanLog, 5.0F).bytes;
    struct Case {
        std::size_t length;
        int lastFilledRow; // -1: nothing but (maybe) the program number
        const char* programNumber;
    };
    // Lengths 1 and 2 hold no whole program number, and 3 holds it. 7 ends the first real, fuel
    // used. 28 stops one byte short of the 4-byte service distance, so engine speed is the last
    // row filled. 98 stops just before engine load.
    const Case cases[] = {
        {0, -1, ""}, {1, -1, ""}, {2, -1, ""}, {3, -1, "513"}, {6, -1, "513"}, {7, kFuelUsed, "513"},
        {28, kEngineSpeed, "513"}, {98, kGasPedal, "513"}, {99, kEngineLoad, "513"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        ConverterView view;
        DecodeConverterReport(std::span(full.data(), c.length), view);
        EXPECT_EQ(view.programNumber, QString::fromLatin1(c.programNumber));
        // Any non-empty input counts as a report, even one too short for any field.
        EXPECT_EQ(view.reports, c.length == 0 ? 0 : 1);
        for (int row = kFuelUsed; row <= kEngineSpeed; ++row)
            EXPECT_EQ(view.canLog[std::size_t(row)].isEmpty(), row > c.lastFilledRow || c.lastFilledRow < 0) << row;
        EXPECT_EQ(view.canLog[kEngineLoad].isEmpty(), c.length < 99);
    }
}

TEST(ConverterReport, JsonCarriesTheLastReportsColumnByCaption)
{
    ConverterView view;
    DecodeConverterReport(Full(kCantec, 2.5F).bytes, view);
    // ConverterJsonLine writes the column of the last report, keyed by row caption, with the
    // converter name and program number beside it.
    const QJsonObject json = QJsonDocument::fromJson(ConverterJsonLine(view)).object();
    EXPECT_EQ(json["converter"].toString(), "CANTEC");
    EXPECT_EQ(json["Номер выдаваемой программы CAN-LOG"].toString(), "513");
    const QJsonObject values = json["values"].toObject();
    EXPECT_EQ(values["Общий расход топлива"].toString(), "2.50 л");
    EXPECT_EQ(values["Нагрузка на ось №5"].toString(), "6.50 кг");
    EXPECT_FALSE(values.contains("Нагрузка на ось №6"));
    // The value count equals kAxle1 + 5 because CANTEC stops after axle 5 and has no later rows.
    EXPECT_EQ(values.size(), kAxle1 + 5);
}

TEST(ConverterReport, Requests)
{
    // ProgramNumberRequest puts the 16-bit number low byte first after code 08, so 0x1234 gives 08
    // 34 12.
    EXPECT_EQ(ConverterRequest().toHex(), "0192010000");
    EXPECT_EQ(ProgramNumberRequest(0x1234).toHex(), "083412");
    EXPECT_EQ(ProgramNumberRequest(65535).toHex(), "08ffff");
}

} // namespace
} // namespace orbel::can
