/*
 * Checks that TransferState lets one transfer run at a time. The tests expect begin() to succeed
 * only when nothing runs, mayBegin() to give the same answer as begin(), end() to report whether
 * it stopped a running transfer, and clear() to make the state idle again.
 */
#include "link/TransferState.h"

#include <gtest/gtest.h>

#include <vector>

namespace orbel {
namespace {

TEST(TransferState, OneTransferAtATime)
{
    // Each case starts every transfer in running, then offers next; mayBegin is the answer
    // expected from both mayBegin() and begin().
    struct Case {
        const char* name;
        std::vector<Transfer> running;
        Transfer next;
        bool mayBegin;
    };
    const Case cases[] = {
        {"nothing runs", {}, Transfer::ErrorLog, true},
        {"another transfer runs", {Transfer::ErrorLog}, Transfer::AccelProfiles, false},
        {"the same transfer runs", {Transfer::FuelLimits}, Transfer::FuelLimits, false},
        {"the firmware while the event log panel is open", {Transfer::EventLog}, Transfer::Firmware, false},
        {"beside a configuration read", {Transfer::ConfigRead}, Transfer::RawMeasurements, false},
        {"a write beside a configuration read", {Transfer::ConfigRead}, Transfer::ConfigWrite, false},
        {"a configuration read beside another", {Transfer::Firmware}, Transfer::ConfigRead, false},
        {"a configuration read over itself", {Transfer::ConfigRead}, Transfer::ConfigRead, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransferState state;
        for (Transfer t : c.running)
            ASSERT_TRUE(state.begin(t));
        EXPECT_EQ(state.mayBegin(c.next), c.mayBegin);
        // This is read before begin() because of the same-transfer case: a refused
        // begin(FuelLimits) leaves FuelLimits running, so running() stays true even though
        // mayBegin is false.
        const bool wasRunning = state.running(c.next);
        EXPECT_EQ(state.begin(c.next), c.mayBegin);
        // A refused start changes nothing.
        EXPECT_EQ(state.running(c.next), c.mayBegin || wasRunning);
        // The transfers that were already running must still run after the query and after the
        // refused or accepted start.
        for (Transfer t : c.running)
            EXPECT_TRUE(state.running(t));
    }
}

TEST(TransferState, EndAndClear)
{
    TransferState state;
    EXPECT_TRUE(state.idle());
    EXPECT_FALSE(state.end(Transfer::ErrorLog)) << "nothing to end";

    ASSERT_TRUE(state.begin(Transfer::ErrorLog));
    EXPECT_FALSE(state.end(Transfer::ConfigRead)) << "not running";
    EXPECT_TRUE(state.end(Transfer::ErrorLog));
    EXPECT_FALSE(state.running(Transfer::ErrorLog));
    EXPECT_FALSE(state.end(Transfer::ErrorLog)) << "ended once";
    EXPECT_TRUE(state.idle());
    EXPECT_TRUE(state.begin(Transfer::AccelProfiles)) << "the end made room";

    // clear() drops a running transfer without end(), and the next begin() is accepted at once.
    state.clear();
    EXPECT_TRUE(state.idle());
    EXPECT_FALSE(state.running(Transfer::AccelProfiles));
    EXPECT_TRUE(state.begin(Transfer::Firmware));
}

} // namespace
} // namespace orbel
