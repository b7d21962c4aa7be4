/*
 * Tests the contents of the simulated terminal's replies. These are identity fields at fixed
 * offsets after the reply code, mileage and telemetry that follow simulated driving as the manual
 * clock advances, the key identifier and a windows-1251 balance text, group four service command
 * acknowledgements with a configured flash failure, restart silence, and clearing the event log.
 */
#include "sim/SimTestLink.h"
#include "sim/TerminalDevice.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

namespace orbel::sim::test {
namespace {

// Ends the text at the first zero byte, or uses the whole field if it contains none.
QString TextField(const QByteArray& payload, int at, int size)
{
    QByteArray field = payload.mid(at, size);
    const qsizetype nul = field.indexOf('\0');
    return QString::fromLatin1(nul < 0 ? field : field.left(nul));
}

TEST(IdentityReply, CarriesEveryIdentityOption)
{
    TerminalOptions options = TestOptions();
    options.model = QStringLiteral("2612");
    // 4000123456 still fits in an unsigned 32-bit field.
    options.identifier = 4000123456U;
    options.hardware = QStringLiteral("3.0");
    options.software = QStringLiteral("2.01 01.12.2026");
    options.gnss = QStringLiteral("0200.11");
    options.gsm = QStringLiteral("SIM7600E R2");
    options.imei = QStringLiteral("359876543210987");
    options.mileageKm = 777;
    SimTestLink link(options);

    const QList<QByteArray> replies = link.exchange(Hex("01 81 01 00 00"));
    ASSERT_EQ(replies.size(), 1);
    const QByteArray& id = replies[0];
    ASSERT_EQ(static_cast<std::uint8_t>(id[0]), kReplyIdent);
    // Offsets count from the byte after the reply code.
    EXPECT_EQ(TextField(id, 1 + 0, 4), QStringLiteral("2612"));
    EXPECT_EQ(U32(id, 1 + 4), 4000123456U);
    EXPECT_EQ(TextField(id, 1 + 8, 8), options.hardware);
    EXPECT_EQ(TextField(id, 1 + 16, 20), options.software);
    EXPECT_EQ(TextField(id, 1 + 36, 16), options.gnss);
    EXPECT_EQ(TextField(id, 1 + 52, 16), options.gsm);
    EXPECT_EQ(TextField(id, 1 + 68, 16), options.imei);
    EXPECT_EQ(U32(id, 1 + 84), 777U);
}

TEST(IdentityReply, MileageGrowsWhileDriving)
{
    SimTestLink link;
    const QByteArray before = link.exchange(Hex("01 81 01 00 00")).value(0);
    // The mileage field starts at 85, which is 1 + 84, as in the offsets above.
    link.advance(30 * 60 * 1000); // three ten-minute laps of 8.5 km
    const QByteArray after = link.exchange(Hex("01 81 01 00 00")).value(0);
    ASSERT_FALSE(before.isEmpty());
    ASSERT_FALSE(after.isEmpty());
    // Three laps of 8.5 km make 25.5 km, and the field grows by the whole 25.
    EXPECT_EQ(U32(after, 85) - U32(before, 85), 25U);
}

TEST(TelemetryReplies, FillTheirWholeSlots)
{
    SimTestLink link;
    const QList<QByteArray> replies = link.exchange(Hex("01 83 01 00 00")) + link.exchange(Hex("01 84 01 00 00"));
    ASSERT_EQ(replies.size(), 2);
    EXPECT_EQ(static_cast<std::uint8_t>(replies[0][0]), kReplyTelemetry1);
    EXPECT_EQ(static_cast<std::uint8_t>(replies[1][0]), kReplyTelemetry2);
    // Module information: GNSS version parts, IMEI.
    EXPECT_EQ(TextField(replies[0], 7, 5), QStringLiteral("0123"));
    EXPECT_EQ(TextField(replies[0], 12, 3), QStringLiteral("45"));
    EXPECT_EQ(TextField(replies[0], 80, 16), TestOptions().imei);
}

TEST(TelemetryReplies, LiveStateFollowsTheDrivingVehicle)
{
    SimTestLink link;
    const QByteArray first = link.exchange(Hex("01 84 01 00 00")).value(0);
    link.advance(60 * 1000);
    const QByteArray later = link.exchange(Hex("01 84 01 00 00")).value(0);
    // Both reply slots are filled completely, so every telemetry-2 reply is 135 bytes.
    ASSERT_EQ(first.size(), 135);
    ASSERT_EQ(later.size(), 135);
    // 60000 ms of clock time move the time stamp by 60, so it counts in seconds and starts at
    // startTime.
    EXPECT_EQ(U32(later, 11) - U32(first, 11), 60U) << "time stamp follows the clock";
    EXPECT_EQ(U32(first, 11), static_cast<std::uint32_t>(TestOptions().startTime));
    EXPECT_NE(U32(later, 15), U32(first, 15)) << "latitude changes";
    // 580 s into the drive, the test expects the vehicle to be parked with the key at the reader.
    link.advance(520 * 1000);
    const QByteArray parked = link.exchange(Hex("01 84 01 00 00")).value(0);
    ASSERT_EQ(parked.size(), 135);
    EXPECT_EQ(parked[66] & 0x01, 1) << "the driver's key at the reader with the ignition off";
    EXPECT_EQ(first[66] & 0x01, 0);
    // Speed is in hundredths of a km/h, so 6000 means 60.00.
    EXPECT_EQ(U32(later, 30), 6000U) << "cruising at 60.00 km/h";
    EXPECT_EQ(static_cast<std::uint8_t>(later[45]), 1) << "moving";
    // Near Moscow: plausible coordinates.
    const auto lat = static_cast<std::int32_t>(U32(later, 15));
    EXPECT_GT(lat, 557000000);
    EXPECT_LT(lat, 559000000);
}

TEST(KeyAndBalance, KeyIdentifierAndCp1251Balance)
{
    TerminalOptions options = TestOptions();
    // The reply carries the key's eight bytes lowest first, so 0x0807060504030201 comes out as 01
    // 02 ... 08 after the 0x86 code.
    options.keyId = 0x0807060504030201ULL;
    options.balanceText = QStringLiteral("Остаток 42,10 руб.");
    SimTestLink link(options);

    const QByteArray key = link.exchange(Hex("01 86 01 00 00")).value(0);
    EXPECT_EQ(key, Hex("86 01 02 03 04 05 06 07 08"));

    const QByteArray balance = link.exchange(Hex("01 87 01 00 00")).value(0);
    ASSERT_FALSE(balance.isEmpty());
    QStringDecoder decode("windows-1251");
    // The text runs from the byte after the reply code up to the first zero byte after it.
    const QByteArray text = balance.mid(1, balance.indexOf('\0', 1) - 1);
    EXPECT_EQ(decode(text), options.balanceText);
}

TEST(ServiceCommands, AcknowledgedWithGroupFour)
{
    struct Case {
        const char* name;
        bool flashFails;
        const char* request;
        const char* expected;
    };
    // Only the flash format with the failure set gets status 04. The SD card format still gets 00
    // even with failing flash.
    const Case cases[] = {
        {"clear event log", false, "04 00 08", "80 04 00"},
        {"declined command", false, "04 00 00", "80 04 00"},
        {"flash format", false, "04 00 01", "80 04 00"},
        {"failing flash format", true, "04 00 01", "80 04 04"},
        {"SD card format with failing flash", true, "04 00 40", "80 04 00"},
    };
    for (const Case& c : cases) {
        TerminalOptions options = TestOptions();
        options.faults.flashFormatFails = c.flashFails;
        SimTestLink link(options);
        EXPECT_EQ(link.exchange(Hex(c.request)), QList<QByteArray>{Hex(c.expected)}) << c.name;
    }
}

TEST(ServiceCommands, RestartSilencesTheTerminalForItsRestartTime)
{
    TerminalOptions options = TestOptions();
    options.restartSilenceMs = 3000;
    SimTestLink link(options);
    // The restart command is acknowledged before the silence begins.
    EXPECT_EQ(link.exchange(Hex("04 00 04")), QList<QByteArray>{Hex("80 04 00")});
    EXPECT_TRUE(link.exchange(Hex("01 81 01 00 00")).isEmpty());
    // Silent at 2999 ms, answering at exactly 3000 ms, which is restartSilenceMs.
    link.advance(2999);
    EXPECT_TRUE(link.exchange(Hex("01 81 01 00 00")).isEmpty());
    link.advance(1);
    EXPECT_EQ(link.exchange(Hex("01 81 01 00 00")).size(), 1);
}

TEST(ServiceCommands, ClearingTheEventLogEmptiesTheBlackBox)
{
    SimTestLink link;
    // The simulated terminal starts with records already in its event log.
    EXPECT_GT(link.simulator().device().eventRecordCount(), 0);
    link.exchange(Hex("04 00 08"));
    EXPECT_EQ(link.simulator().device().eventRecordCount(), 0);
}

} // namespace
} // namespace orbel::sim::test
