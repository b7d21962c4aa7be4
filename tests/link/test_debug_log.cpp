/*
 * Tests SendDebugLine and DebugLog's cap of kMaxLines lines. SendDebugLine names the first three
 * payload bytes as id, request and cmd in uppercase hex without leading zeros, and writes "-" for
 * each byte the payload lacks.
 */
#include "QtPrinters.h"
#include "link/DebugLog.h"

#include <gtest/gtest.h>

namespace orbel {
namespace {

TEST(DebugLog, SendLineShowsTheFirstThreeBytes)
{
    struct Case {
        const char* payload;
        const char* line;
    };
    const Case cases[] = {
        {"0181010000", "Send (id 0x1  request 0x81  cmd 0x1)"},
        {"0191020500", "Send (id 0x1  request 0x91  cmd 0x2)"},
        {"03810aff", "Send (id 0x3  request 0x81  cmd 0xA)"},
        {"0400", "Send (id 0x4  request 0x0  cmd 0x-)"},
        {"09", "Send (id 0x9  request 0x-  cmd 0x-)"},
        {"", "Send (id 0x-  request 0x-  cmd 0x-)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SendDebugLine(QByteArray::fromHex(c.payload)), c.line) << c.payload;
}

TEST(DebugLog, KeepsTheNewestLines)
{
    DebugLog log;
    qsizetype added = 0;
    QObject::connect(&log, &DebugLog::lineAdded, [&added] { ++added; });
    for (qsizetype i = 0; i < DebugLog::kMaxLines + 3; ++i)
        log.addLine(QString::number(i));
    EXPECT_EQ(added, DebugLog::kMaxLines + 3);
    ASSERT_EQ(log.lines().size(), DebugLog::kMaxLines);
    // lineAdded fires for all kMaxLines + 3 lines, but the oldest three, "0" to "2", are dropped,
    // so the list starts at "3".
    EXPECT_EQ(log.lines().first(), "3");
    EXPECT_EQ(log.lines().last(), QString::number(DebugLog::kMaxLines + 2));
    log.clear();
    EXPECT_TRUE(log.lines().isEmpty());
}

} // namespace
} // namespace orbel
