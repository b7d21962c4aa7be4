/*
 * Checks that PortCandidates with no extras lists only /dev/ paths, and that extra paths follow
 * them in first-seen order with empty and repeated entries dropped.
 */
#include "link/PortCandidates.h"

#include <gtest/gtest.h>

namespace orbel {
namespace {

TEST(PortCandidates, ExtraPathsFollowOnceEach)
{
    const QStringList usb = PortCandidates();
    for (const QString& port : usb)
        EXPECT_TRUE(port.startsWith(QLatin1String("/dev/"))) << port.toStdString();
    const QStringList got = PortCandidates({"/tmp/sim-a", "", "/tmp/sim-b", "/tmp/sim-a"});
    const QStringList expected = usb + QStringList{"/tmp/sim-a", "/tmp/sim-b"};
    EXPECT_EQ(got, expected);
}

} // namespace
} // namespace orbel
