#include "sim/SimTestLink.h"

#include <gtest/gtest.h>

namespace orbel::sim::test {
namespace {

// Tests wait on outputDrained() instead of for a while: it holds only once
// the client has read every byte of a reply, paced or not, and a reply just
// written (still in the kernel on its way, or in the writer) is not missed.
TEST(OutputDrained, OnlyOnceTheClientHasReadTheWholeReply)
{
    struct Case {
        const char* name;
        int baud;
        qint64 lineMs; // clock time the 97-byte identity reply needs on the line
    };
    const Case cases[] = {{"unpaced", 0, 0}, {"9600 bit/s", 9600, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalOptions options = TestOptions();
        options.baud = c.baud;
        SimTestLink link(options);
        Simulator& sim = link.simulator();
        EXPECT_TRUE(sim.outputDrained()) << "nothing said yet";
        link.send(Hex("01 81 01 00 00"));
        sim.readPending();
        EXPECT_FALSE(sim.outputDrained());
        ASSERT_EQ(link.advance(c.lineMs).size(), 1);
        EXPECT_TRUE(sim.outputDrained());
    }
}

} // namespace
} // namespace orbel::sim::test
