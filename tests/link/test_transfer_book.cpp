/*
 * Checks TransferBook, which holds at most one running transfer, whether a stall time-out watches
 * it, a stall tick count, whether data has arrived, and the failure texts for it. begin refuses a
 * second transfer. A watched begin resets the count and the data mark; an unwatched one leaves the
 * data mark as it was.
 */
#include "QtPrinters.h"
#include "link/TransferBook.h"

#include <gtest/gtest.h>

namespace orbel {
namespace {

TEST(TransferBook, StallCountOfWatchedTransfers)
{
    constexpr int kLimit = 3;
    TransferBook book;
    // stalled is false while nothing is watched, even with a limit of 0.
    EXPECT_FALSE(book.stalled(0)) << "nothing is watched";

    ASSERT_TRUE(book.begin(Transfer::ErrorLog, true));
    for (int tick = 0; tick < kLimit; ++tick) {
        EXPECT_FALSE(book.stalled(kLimit)) << tick;
        book.countStallTick();
    }
    // Three ticks reach the limit of 3.
    EXPECT_TRUE(book.stalled(kLimit));
    EXPECT_FALSE(book.dataArrived());

    // A chunk resets the count and marks data as arrived.
    book.chunkArrived();
    EXPECT_FALSE(book.stalled(kLimit)) << "a chunk restarts the count";
    EXPECT_TRUE(book.dataArrived());

    // unwatch turns the time-out off before the transfer ends.
    book.unwatch();
    ASSERT_TRUE(book.end(Transfer::ErrorLog));
    ASSERT_TRUE(book.begin(Transfer::Firmware, false));
    EXPECT_FALSE(book.watched()) << "an unwatched start leaves the time-out off";
    EXPECT_TRUE(book.dataArrived()) << "and what came before as it was";
    ASSERT_TRUE(book.end(Transfer::Firmware));

    ASSERT_TRUE(book.begin(Transfer::ConfigRead, true));
    EXPECT_TRUE(book.watched());
    EXPECT_EQ(book.stallCount(), 0);
    EXPECT_FALSE(book.dataArrived()) << "a watched start waits for its own first chunk";
    EXPECT_FALSE(book.begin(Transfer::ErrorLog, true)) << "one transfer at a time";
    EXPECT_TRUE(book.running(Transfer::ConfigRead));
}

TEST(TransferBook, FailureTextsOfTheRunningTransfer)
{
    struct Case {
        const char* name;
        Transfer transfer;
        bool download;
        QStringList texts;
    };
    const Case cases[] = {
        {"configuration read", Transfer::ConfigRead, false, {FailureText(Transfer::ConfigRead)}},
        {"fuel limits download", Transfer::FuelLimits, true, {FailureText(Transfer::FuelLimits)}},
        {"fuel limits upload", Transfer::FuelLimits, false, {kFuelLimitsUploadFailed}},
        {"the firmware reports its own", Transfer::Firmware, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransferBook book;
        EXPECT_TRUE(book.failureTexts().isEmpty());
        ASSERT_TRUE(book.begin(c.transfer, true));
        // markFuelLimitsDownload turns the running fuel limits transfer into a download, which has
        // its own failure text.
        if (c.download)
            book.markFuelLimitsDownload();
        EXPECT_EQ(book.failureTexts(), c.texts);
    }
    // The upload and download texts differ, and an event log has no failure text.
    EXPECT_NE(FailureText(Transfer::FuelLimits), kFuelLimitsUploadFailed);
    EXPECT_TRUE(FailureText(Transfer::EventLog).isEmpty());
}

TEST(TransferBook, AStartedUploadForgetsAnEarlierDownload)
{
    TransferBook book;
    ASSERT_TRUE(book.begin(Transfer::FuelLimits, true));
    book.markFuelLimitsDownload();
    ASSERT_TRUE(book.end(Transfer::FuelLimits));
    // Beginning again clears the download mark, so the upload text applies.
    ASSERT_TRUE(book.begin(Transfer::FuelLimits, true));
    EXPECT_EQ(book.failureTexts(), QStringList{kFuelLimitsUploadFailed});
}

} // namespace
} // namespace orbel
