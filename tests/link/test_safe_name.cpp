/*
 * Checks that SafeNameComponent keeps ASCII letters, digits, '-', '_' and inner dots, drops
 * separators, reserved and control characters, spaces, Cyrillic letters and leading dots, and cuts
 * the result to 64 characters.
 */
#include "link/SafeName.h"

#include <gtest/gtest.h>

namespace orbel {
namespace {

TEST(SafeNameComponent, TerminalTextCannotPickAPath)
{
    struct Case {
        QString text;
        QString name;
    };
    const Case cases[] = {
        {QStringLiteral("861234567890123"), QStringLiteral("861234567890123")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("etcpasswd")},
        {QStringLiteral(".."), QString()},
        {QStringLiteral("..2611"), QStringLiteral("2611")},
        {QStringLiteral("a\\b:c*d?e\"f<g>h|i"), QStringLiteral("abcdefghi")},
        {QStringLiteral("2611 v1.2"), QStringLiteral("2611v1.2")},
        {QStringLiteral("Тип-2611_x"), QStringLiteral("-2611_x")},
        {QString(100, QLatin1Char('7')), QString(64, QLatin1Char('7'))},
        {QStringLiteral("a\nb\x01"), QStringLiteral("ab")},
    };
    // Text reduced to nothing, such as "..", gives an empty name.
    for (const Case& c : cases)
        EXPECT_EQ(SafeNameComponent(c.text), c.name) << c.text.toStdString();
}

} // namespace
} // namespace orbel
