/*
 * Drives the terminal simulator through SimTestLink. exchange() sends a command frame and returns
 * the replies produced at once, while advance() moves simulated time on and returns the pieces
 * sent unprompted meanwhile. The tests cover the text log stream, the CAN bus scan and the CAN
 * converter report. Each builds its own link from TestOptions(), so no simulator state passes from
 * one test to the next.
 */
#include "sim/SimTestLink.h"
#include "sim/TerminalDevice.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

#include <cstring>

namespace orbel::sim::test {
namespace {

TEST(TextLogStream, PiecesFlowUntilStopped)
{
    TerminalOptions options = TestOptions();
    // With 500 ms between pieces, advancing 2000 ms yields 2000 / 500 = 4 pieces, which the size
    // check below relies on.
    options.logIntervalMs = 500;
    SimTestLink link(options);
    // The start command gets no reply of its own; its effect shows only in the device's streaming
    // flag and in the later pieces.
    EXPECT_TRUE(link.exchange(Hex("01 91 02 05 00")).isEmpty());
    EXPECT_TRUE(link.simulator().device().logStreaming());
    const QList<QByteArray> pieces = link.advance(2000);
    ASSERT_EQ(pieces.size(), 4);
    // After its code byte each piece is windows-1251 text ending in CR LF.
    QStringDecoder decode("windows-1251");
    for (const QByteArray& piece : pieces) {
        EXPECT_EQ(static_cast<std::uint8_t>(piece[0]), kReplyLogText);
        const QString text = decode(piece.mid(1));
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n"))) << text.toStdString();
    }
    EXPECT_TRUE(link.exchange(Hex("01 91 00 00 00")).isEmpty());
    EXPECT_FALSE(link.simulator().device().logStreaming());
    // Once stopped, no piece comes however long time runs.
    EXPECT_TRUE(link.advance(5000).isEmpty());
}

TEST(CanScan, FmsAndNavigationGroupsOnTheBus)
{
    SimTestLink link;
    const QList<QByteArray> replies = link.exchange(Hex("09"));
    ASSERT_EQ(replies.size(), 1);
    const QByteArray& scan = replies[0];
    // Byte 1 holds the entry count and the entries follow from byte 2, twelve bytes each, so entry
    // i starts at 2 + 12 * i.
    const int count = static_cast<std::uint8_t>(scan[1]);
    EXPECT_GE(count, 12);
    QStringList keys;
    for (int i = 0; i < count; ++i)
        keys << QStringLiteral("%1").arg(U32(scan, 2 + 12 * i), 8, 16, QLatin1Char('0')).toUpper().mid(2, 4);
    for (const char* pgn : {"FEE9", "FEC1", "FEFC", "FEF1", "F004", "FEEE", "F003", "FEC0", "FEE5",
                            "FEE6", "FEF3", "FED6", "FED7", "FEE8", "FED8"})
        EXPECT_TRUE(keys.contains(QLatin1String(pgn))) << pgn;
}

TEST(CanScan, NavigationFramesReadBackAsThePosition)
{
    SimTestLink link;
    const QByteArray scan = link.exchange(Hex("09")).value(0);
    const QByteArray state = link.exchange(Hex("01 84 01 00 00")).value(0);
    ASSERT_FALSE(scan.isEmpty());
    const int count = static_cast<std::uint8_t>(scan[1]);
    for (int i = 0; i < count; ++i) {
        const int at = 2 + 12 * i;
        if ((U32(scan, at) >> 8 & 0xFFFF) != 0xFEF3)
            continue;
        // The configurator reads raw × 1e-7 + 210 degrees.
        const double latitude = static_cast<std::int32_t>(U32(scan, at + 4)) * 1e-7 + 210;
        // The state reply holds the latitude at byte 15 in units of 1e-7 degree, and the two
        // readings must agree within 1e-6 degree.
        EXPECT_NEAR(latitude, static_cast<std::int32_t>(U32(state, 15)) * 1e-7, 1e-6);
        return;
    }
    FAIL() << "no FEF3 frame";
}

TEST(CanConverter, ReportsTypeAndTheProgramNumberLastSet)
{
    struct Case {
        int type;
        const char* setProgram;
        std::uint32_t program;
    };
    // With no program set the report shows 0; 0x2A and 0xFF read back as 42 and 255 through the
    // 16-bit field at bytes 2 and 3.
    const Case cases[] = {{1, nullptr, 0}, {2, "08 2A 00", 42}, {1, "08 FF 00", 255}};
    for (const Case& c : cases) {
        TerminalOptions options = TestOptions();
        options.canConverterType = c.type;
        SimTestLink link(options);
        if (c.setProgram) {
            EXPECT_TRUE(link.exchange(Hex(c.setProgram)).isEmpty()) << "no answer to 08";
        }
        const QByteArray report = link.exchange(Hex("01 92 01 00 00")).value(0);
        ASSERT_EQ(report.size(), 100);
        EXPECT_EQ(static_cast<std::uint8_t>(report[1]), c.type);
        EXPECT_EQ(U16(report, 2), c.program);
        float distance = 0;
        const QByteArray bytes = report.mid(8, 4);
        // The mileage is a 4-byte float at bytes 8 to 11, copied with memcpy, which takes it in
        // host byte order and needs no alignment.
        std::memcpy(&distance, bytes.constData(), 4);
        EXPECT_FLOAT_EQ(distance, static_cast<float>(TestOptions().mileageKm));
    }
}

} // namespace
} // namespace orbel::sim::test
