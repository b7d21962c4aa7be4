/*
 * Tests ExchangeLog, which asks the terminal to stream log text while its window is shown and
 * collects each 0x91 reply as one trimmed entry. Harness routes replies through ReplyDispatch as
 * framed packets and shares OperationFlags with the log. It records each request the log sends as
 * spaced hex.
 */
#include "QtPrinters.h"
#include "link/ExchangeLog.h"
#include "link/Packet.h"
#include "link/ReplyDispatch.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orbel {
namespace {

struct Harness {
    OperationFlags flags;
    TransferState transfers;
    ReplyDispatch dispatch{flags, transfers};
    QStringList sent;
    // The sender only records payloads, so tests compare the exact sequence of requests.
    ExchangeLog log{flags, [this](const QByteArray& payload) { sent << payload.toHex(' '); }};

    Harness() { log.attach(dispatch); }
    void reply(const QByteArray& data) { dispatch.receive(FramePacket(char(kReplyLogText) + data)); }
};

TEST(ExchangeLog, PieceIsTrimmedAndCountedWhole)
{
    struct Case {
        const char* name;
        QByteArray data;
        QString entry;
        quint64 count;
    };
    // The count covers every byte of the piece, including trimmed blanks and bytes after the first
    // zero: "  GPS fix\r\n" counts 11 but shows "GPS fix".
    const Case cases[] = {
        {"blanks and line end", "  GPS fix\r\n", "GPS fix", 11},
        {"up to the first zero", QByteArray("fix\0tail", 8), "fix", 8},
        {"control characters", "\x01\tok\x1f", "ok", 5},
        {"only blanks", "   ", "", 3},
        {"Windows-1251", QByteArray::fromHex("20cff0e8e2e5f2"), "Привет", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.log.windowShown();
        h.reply(c.data);
        EXPECT_EQ(h.log.entries(), QStringList{c.entry});
        EXPECT_EQ(h.log.byteCount(), c.count);
    }
}

TEST(ExchangeLog, CountsEveryPiece)
{
    Harness h;
    h.log.windowShown();
    h.reply(QByteArray(1000, 'a'));
    h.reply(QByteArray(1000, 'b'));
    h.reply("abcde");
    // 1000 + 1000 + 5 bytes give the 2005 in the status text; clear() zeroes it.
    EXPECT_EQ(h.log.statusText(), "Получено: 2005 B");
    EXPECT_EQ(h.log.entries().size(), 3);
    h.log.clear();
    EXPECT_EQ(h.log.statusText(), "Получено: 0 B");
    EXPECT_TRUE(h.log.entries().isEmpty());
}

TEST(ExchangeLog, RepliesOutsideTheStreamAreIgnored)
{
    Harness h;
    h.reply("before");
    h.log.windowShown();
    h.log.toggle();
    h.reply("after stop");
    EXPECT_TRUE(h.log.entries().isEmpty());
    EXPECT_EQ(h.log.byteCount(), 0u);
}

// windowShown() sends the start request 01 91 02 05 00 and sets exchangeLogOn. Each toggle()
// alternates that with the stop request 01 91 00 00 00, and flips the flag and the button text.
TEST(ExchangeLog, StreamRequests)
{
    Harness h;
    h.log.windowShown();
    EXPECT_TRUE(h.flags.exchangeLogOn);
    EXPECT_EQ(h.log.buttonText(), "Остановить LOG");
    h.log.toggle();
    EXPECT_EQ(h.log.buttonText(), "Запустить LOG");
    EXPECT_FALSE(h.flags.exchangeLogOn);
    h.log.toggle();
    EXPECT_EQ(h.sent, (QStringList{"01 91 02 05 00", "01 91 00 00 00", "01 91 02 05 00"}));

    h.reply("kept until close");
    // Closing sends the stop request and drops the entries gathered so far.
    h.log.windowClosed();
    EXPECT_EQ(h.sent.last(), "01 91 00 00 00");
    EXPECT_TRUE(h.log.entries().isEmpty());
    EXPECT_FALSE(h.flags.exchangeLogOn);

    // Closing a stopped log sends nothing more.
    const qsizetype before = h.sent.size();
    h.log.windowClosed();
    EXPECT_EQ(h.sent.size(), before);
}

TEST(ExchangeLog, ShowingAgainRestartsTheCount)
{
    Harness h;
    h.log.windowShown();
    h.reply("12345");
    h.log.windowClosed();
    h.log.windowShown();
    EXPECT_EQ(h.log.byteCount(), 0u);
}

TEST(ExchangeLog, FullListStartsAgain)
{
    Harness h;
    h.log.windowShown();
    const std::uint8_t piece[] = {'x', 'y'};
    // Up to kMaxEntries pieces are kept. The next piece empties the list and zeroes the count
    // without being added itself, and the piece after that starts a new list.
    for (qsizetype i = 0; i < ExchangeLog::kMaxEntries; ++i)
        h.log.addLogText(piece, 2);
    EXPECT_EQ(h.log.entries().size(), ExchangeLog::kMaxEntries);
    h.log.addLogText(piece, 2);
    EXPECT_TRUE(h.log.entries().isEmpty());
    EXPECT_EQ(h.log.byteCount(), 0u);
    h.log.addLogText(piece, 2);
    EXPECT_EQ(h.log.entries().size(), 1);
}

TEST(ExchangeLog, SavesEntriesAsLines)
{
    Harness h;
    h.log.windowShown();
    h.reply("first");
    h.reply(QByteArray::fromHex("cff0e8e2e5f2"));
    QTemporaryDir dir;
    const QString path = dir.filePath("log.txt");
    // Each entry is saved in its Windows-1251 bytes followed by CRLF; saving into a missing folder
    // fails and leaves no file.
    ASSERT_TRUE(h.log.save(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "first\r\n" + QByteArray::fromHex("cff0e8e2e5f2") + "\r\n");
    EXPECT_FALSE(h.log.save(dir.filePath("missing/log.txt")));
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/log.txt")));
}

TEST(ExchangeLog, ProposedFileName)
{
    const QDateTime at(QDate(2026, 3, 4), QTime(9, 5, 7));
    // Day and month get two digits, but the hour gets no leading zero: 09:05:07 gives "9.05.07".
    EXPECT_EQ(ExchangeLog::proposedFileName(at), "Log_data__04.03.2026 9.05.07");
}

} // namespace
} // namespace orbel
