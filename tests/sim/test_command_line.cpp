/*
 * Tests ParseSimCommandLine and NumberedTerminal. Each option must land in its own field of
 * ToolSettings. Unusable or unknown arguments must give no settings and a non-empty error text.
 * Terminals derived from a base must differ from it in IMEI and identifier.
 */
#include "sim/SimCommandLine.h"

#include <gtest/gtest.h>

namespace orbel::sim {
namespace {

// Prepends a program name so each case lists only options, in the position they take after the
// program name in a real argument list.
ParsedCommandLine Parse(QStringList args)
{
    args.prepend(QStringLiteral("orbelconf-sim"));
    return ParseSimCommandLine(args);
}

TEST(SimCommandLine, OptionsReachTheirSettings)
{
    // Each option gets its own value, so a value that lands in the wrong field shows up.
    // --no-carrier-number appears twice to check that repeats collect into a list. --id 4294967295
    // is the largest 32-bit value and is accepted; one more is refused below. With --count 3,
    // terminals 0 to 2 come first, so the modem's terminal is number 3 and gets IMEI
    // 123456789012345 + 3 = 123456789012348.
    const ParsedCommandLine p = Parse({"--model", "2614", "--hw", "3.1", "--sw", "5.00", "--imei", "123456789012345",
                                       "--id", "4294967295", "--mileage", "10", "--records", "5", "--records-per-time", "3", "--seed", "9",
                                       "--baud", "0", "--count", "3", "--noise", "4", "--corrupt-crc-every", "7",
                                       "--silence-after", "1000", "--unplug-after", "2000", "--duplicate-chunk", "4", "--ack-delay", "250", "--answer-delay", "600",
                                       "--refuse-chunk", "3", "--refuse-result", "5", "--flash-format-fails", "--no-service-ack",
                                       "--modem", "--connect-speed", "19200", "--no-carrier-number", "+7000",
                                       "--no-carrier-number", "+7001", "--modem-error", "AT", "--link", "/tmp/a",
                                       "--no-carrier-always", "--modem-silent", "--modem-garbage", "--drop-call-after", "500"});
    // settings is empty on failure, and error then says why.
    ASSERT_TRUE(p.settings) << p.error.toStdString();
    const ToolSettings& s = *p.settings;
    EXPECT_EQ(s.terminal.model, QStringLiteral("2614"));
    EXPECT_EQ(s.terminal.hardware, QStringLiteral("3.1"));
    EXPECT_EQ(s.terminal.software, QStringLiteral("5.00"));
    EXPECT_EQ(s.terminal.identifier, 4294967295U);
    EXPECT_EQ(s.terminal.mileageKm, 10U);
    EXPECT_EQ(s.terminal.records, 5);
    EXPECT_EQ(s.terminal.recordsPerTime, 3);
    EXPECT_EQ(s.terminal.seed, 9U);
    EXPECT_EQ(s.terminal.baud, 0);
    EXPECT_EQ(s.count, 3);
    EXPECT_EQ(s.terminal.faults.noiseBytes, 4);
    EXPECT_EQ(s.terminal.faults.corruptCrcEvery, 7);
    EXPECT_EQ(s.terminal.faults.silenceAfterBytes, 1000);
    EXPECT_EQ(s.terminal.faults.unplugAfterBytes, 2000);
    EXPECT_EQ(s.terminal.faults.duplicateChunk, 4);
    EXPECT_EQ(s.terminal.faults.ackDelayMs, 250);
    EXPECT_EQ(s.terminal.faults.answerDelayMs, 600);
    EXPECT_EQ(s.terminal.faults.refuseWriteChunk, 3);
    EXPECT_EQ(s.terminal.faults.refuseResult, 5);
    EXPECT_TRUE(s.terminal.faults.flashFormatFails);
    EXPECT_TRUE(s.terminal.faults.serviceUnacknowledged);
    EXPECT_TRUE(s.modem);
    EXPECT_EQ(s.modemOptions.connectSpeed, 19200);
    EXPECT_EQ(s.modemOptions.noCarrierNumbers, (QStringList{"+7000", "+7001"}));
    EXPECT_EQ(s.modemOptions.errorCommands, QStringList{"AT"});
    EXPECT_TRUE(s.modemOptions.noCarrierAlways);
    EXPECT_TRUE(s.modemOptions.silent);
    EXPECT_TRUE(s.modemOptions.garbage);
    EXPECT_EQ(s.modemOptions.dropCallAfterBytes, 500);
    EXPECT_EQ(s.links, QStringList{"/tmp/a"});
    // The modem's terminal is one more numbered terminal, after the three.
    EXPECT_EQ(s.modemOptions.terminal.imei, QStringLiteral("123456789012348"));
}

TEST(SimCommandLine, UnusableArgumentsAreErrors)
{
    // Each case must fail on its own: a word where a number belongs, a zero count, a negative
    // record count, zero records per time, an identifier one past the 32-bit range, a second
    // --link, an unknown option, and a bare argument.
    const QList<QStringList> cases = {
        {"--baud", "fast"},
        {"--count", "0"},
        {"--records", "-1"},
        {"--records-per-time", "0"},
        {"--id", "4294967296"},
        {"--link", "/tmp/a", "--link", "/tmp/b"},
        {"--nonsense"},
        {"stray"},
    };
    for (const QStringList& args : cases) {
        const ParsedCommandLine p = Parse(args);
        EXPECT_FALSE(p.settings) << args.join(' ').toStdString();
        EXPECT_FALSE(p.error.isEmpty()) << args.join(' ').toStdString();
    }
}

TEST(SimCommandLine, NumberedTerminalsDifferInIdentifierAndImei)
{
    TerminalOptions base;
    base.imei = QStringLiteral("000000000000009");
    // Number 1 adds one to the IMEI with a carry, keeping the leading zeros: 000000000000009
    // becomes 000000000000010.
    const TerminalOptions second = NumberedTerminal(base, 1);
    EXPECT_EQ(second.imei, QStringLiteral("000000000000010"));
    EXPECT_NE(second.identifier, base.identifier);
    // The identifier's low byte ends the type text: it stays zero for every terminal.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(NumberedTerminal(base, i).identifier & 0xFFU, 0U) << i;
    // Number 0 leaves the base IMEI unchanged.
    EXPECT_EQ(NumberedTerminal(base, 0).imei, base.imei);
}

} // namespace
} // namespace orbel::sim
