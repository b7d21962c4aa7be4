/*
 * Drives ReplyDispatch with framed replies and checks what each reply sets off: transfer
 * callbacks, messages, notices, key identifiers and user routes. A Harness wires every callback
 * and signal into one ordered event list. Notices go through RecordingPrompts instead, so they
 * read as kind|title|text lines. Each test feeds bytes through receive, sometimes split or
 * re-entered from inside a handler. It then compares the events, prompt lines, OperationFlags and
 * TransferState left behind. Registered routes run after the dispatch's own handling and read the
 * parsed reply from record().
 */
#include "QtPrinters.h"
#include "common/RecordingPrompts.h"
#include "link/Packet.h"
#include "link/ReplyDispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

namespace orbel {
namespace {

// Wraps a hex payload, whose first byte is the reply code, in the link framing so receive can pick
// it out of a byte stream.
QByteArray Frame(const char* hex) { return FramePacket(QByteArray::fromHex(hex)); }

// A dispatch with every callback and signal written to one event list.
struct Harness {
    // flags and transfers are declared before dispatch, which is built from them, so member
    // initialisation order gives it live objects.
    OperationFlags flags;
    TransferState transfers;
    test::RecordingPrompts prompts;
    ReplyDispatch dispatch{flags, transfers};
    QStringList events;
    // Counts calls of the first callback, which the byte-count test shows fires once per received
    // byte.
    int bytes = 0;

    Harness()
    {
        // Builds a callback that appends a fixed label, so each transfer callback shows up by name
        // in events.
        auto note = [this](const char* what) { return [this, what] { events << what; }; };
        // By position: the first callback counts bytes. The rest record firmware, configuration
        // write and fuel limits going on, then the firmware signal, as the acknowledgement cases
        // confirm.
        dispatch.setCallbacks({
            [this] { ++bytes; },
            note("firmware goes on"),
            note("config write goes on"),
            note("fuel limits go on"),
            note("firmware signal"),
        });
        // Notices go to the recording prompts rather than to events, so tests compare them
        // separately through prompts.lines().
        QObject::connect(&dispatch, &ReplyDispatch::notice, [this](const Notice& n) { prompts.notify(n); });
        QObject::connect(&dispatch, &ReplyDispatch::message, [this](const QString& m) { events << "message " + m; });
        QObject::connect(&dispatch, &ReplyDispatch::debugLine, [this](const QString& m) { events << "debug " + m; });
        QObject::connect(&dispatch, &ReplyDispatch::keyIdReceived,
                         [this](int target, const QString& text) { events << QString("key %1 %2").arg(target).arg(text); });
    }
};

using FlagSetup = std::function<void(OperationFlags&, TransferState&)>;
using FlagCheck = std::function<bool(const OperationFlags&, const TransferState&)>;

TEST(ReplyDispatch, Acknowledgements)
{
    // Each case sends one acknowledgement reply after setup has prepared flags and transfers. It
    // then checks the expected events, the prompt lines and a predicate on the state afterwards.
    struct Case {
        const char* name;
        const char* ack;
        FlagSetup setup;
        QStringList events;
        QStringList prompts;
        FlagCheck flagsAfter;
    };
    const auto none = [](OperationFlags&, TransferState&) {};
    // For replies that must not mark the link ready; only linkReady is checked.
    const auto untouched = [](const OperationFlags& f, const TransferState&) { return !f.linkReady; };
    // running(t) starts transfer t before the reply; stillRunning(t) checks that t still runs and
    // linkReady is still false.
    const auto running = [](Transfer t) { return [t](OperationFlags&, TransferState& s) { s.begin(t); }; };
    const auto stillRunning = [](Transfer t) {
        return [t](const OperationFlags& f, const TransferState& s) { return s.running(t) && !f.linkReady; };
    };
    // Every hex string starts with 80, the acknowledgement code, followed by group and status.
    // With 03 00 the running upload goes on, but a download such as the error log gets no
    // callback. 03 01, 03 02 and refusals set linkReady and give a message. Group 04 reports
    // finished commands.
    const Case cases[] = {
        {"03 00 with nothing pending", "800300", none, {}, {}, untouched},
        {"03 00 during a firmware update", "800300", running(Transfer::Firmware), {"firmware goes on"}, {},
         stillRunning(Transfer::Firmware)},
        {"03 00 during a configuration write", "800300", running(Transfer::ConfigWrite), {"config write goes on"}, {},
         stillRunning(Transfer::ConfigWrite)},
        {"03 00 during a fuel limits upload", "800300", running(Transfer::FuelLimits), {"fuel limits go on"}, {},
         stillRunning(Transfer::FuelLimits)},
        {"03 00 during a download", "800300", running(Transfer::ErrorLog), {}, {}, stillRunning(Transfer::ErrorLog)},
        {"03 01", "800301", none, {"message некорректные входящие данные"}, {},
         [](const OperationFlags& f, const TransferState&) { return f.linkReady; }},
        {"03 02", "800302", none, {"message недостаточно места для записи файла"}, {},
         [](const OperationFlags& f, const TransferState&) { return f.linkReady; }},
        // Ending a refused write is the session's (every refused chunk ends it).
        {"03 03, a refusal without a text of its own", "800303", running(Transfer::ConfigWrite),
         {"message устройство отклонило запрос (код 3)"}, {},
         [](const OperationFlags& f, const TransferState& s) { return s.running(Transfer::ConfigWrite) && f.linkReady; }},
        {"03 04 during a firmware update", "800304", running(Transfer::Firmware), {"firmware signal"}, {}, untouched},
        // Outside a firmware update 4 is a refusal like any other (a fuel limits upload's).
        {"03 04 otherwise", "800304", running(Transfer::FuelLimits), {"message устройство отклонило запрос (код 4)"}, {},
         [](const OperationFlags& f, const TransferState& s) { return s.running(Transfer::FuelLimits) && f.linkReady; }},
        {"03 05 during a configuration write", "800305", running(Transfer::ConfigWrite), {},
         {"warning|Внимание!|Неправильная версия файла конфигурации!"},
         [](const OperationFlags& f, const TransferState&) { return f.linkReady; }},
        {"03 05 otherwise", "800305", none, {}, {}, untouched},
        {"04 00 with nothing pending", "800400", none, {}, {}, untouched},
        {"04 00 reports every pending command in order",
         "800400",
         [](OperationFlags& f, TransferState&) {
             // Every pending flag is set, including reboot and GNSS restart, which 04 00 must
             // neither report nor clear.
             f.clearBasket1Pending = f.clearBasket2Pending = f.clearEventLogPending = true;
             f.formatFlashPending = f.formatSdPending = f.rebootPending = f.gnssRestartPending = true;
         },
         {},
         {"information|Внимание!|Корзина сервера №1 очищена!", "information|Внимание!|Корзина сервера №2 очищена!",
          "information|Внимание!|Журнал событий очищен!", "information|Внимание!|Flash отформатирована!",
          "information|Внимание!|SD Card отформатирована!"},
         [](const OperationFlags& f, const TransferState&) {
             // The five reported commands are cleared; reboot and GNSS restart stay pending.
             return !f.clearBasket1Pending && !f.clearBasket2Pending && !f.clearEventLogPending && !f.formatFlashPending
                 && !f.formatSdPending && f.rebootPending && f.gnssRestartPending;
         }},
        {"04 04 with flash and SD format pending", "800404",
         [](OperationFlags& f, TransferState&) { f.formatFlashPending = f.formatSdPending = true; }, {},
         {"warning|Внимание!|Ошибка форматирования"},
         [](const OperationFlags& f, const TransferState&) { return !f.formatFlashPending && f.formatSdPending; }},
        {"04 04 without a flash format", "800404", [](OperationFlags& f, TransferState&) { f.formatSdPending = true; },
         {}, {}, [](const OperationFlags& f, const TransferState&) { return f.formatSdPending; }},
        {"other group", "800500", running(Transfer::ConfigWrite), {}, {}, stillRunning(Transfer::ConfigWrite)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Harness per case keeps flags, transfers and events from leaking between cases.
        Harness h;
        c.setup(h.flags, h.transfers);
        h.dispatch.receive(Frame(c.ack));
        EXPECT_EQ(h.events, c.events);
        EXPECT_EQ(h.prompts.lines(), c.prompts);
        EXPECT_TRUE(c.flagsAfter(h.flags, h.transfers));
    }
}

TEST(ReplyDispatch, KeyIdentifierGoesToThePendingTargetOnce)
{
    Harness h;
    // With no id target set, the key reply is dropped without an event.
    h.dispatch.receive(Frame("860102030405060708"));
    EXPECT_TRUE(h.events.isEmpty());
    h.dispatch.setIdTarget(5);
    // The first reply after setIdTarget(5) goes to target 5 as its eight bytes in reverse order in
    // hex: 01..08 becomes 0807060504030201.
    h.dispatch.receive(Frame("860102030405060708"));
    h.dispatch.receive(Frame("86a1b2c3d4e5f60718"));
    EXPECT_EQ(h.events, QStringList{"key 5 0807060504030201"});
    // Delivery resets the target to 0, which is why the second reply added no event.
    EXPECT_EQ(h.dispatch.idTarget(), 0);
    h.dispatch.setIdTarget(1);
    h.dispatch.receive(Frame("86a1b2c3d4e5f60718"));
    // Bytes a1 b2 c3 d4 e5 f6 07 18 come back reversed and upper-case as 1807F6E5D4C3B2A1.
    EXPECT_EQ(h.events.last(), "key 1 1807F6E5D4C3B2A1");
}

TEST(ReplyDispatch, BalanceIsANoticeThatStopsNothing)
{
    Harness h;
    const QByteArray text = QByteArray::fromHex("c1e0ebe0edf1") + " 12.50"; // "Баланс" in Windows-1251
    h.dispatch.receive(FramePacket(char(kReplyBalance) + text));
    // With balancePending unset the reply is ignored: no event and no prompt.
    EXPECT_TRUE(h.events.isEmpty()) << "no balance request pending";
    EXPECT_TRUE(h.prompts.lines().isEmpty());

    h.flags.balancePending = true;
    // Everything after the first NUL is left out of the notice text, and the reply clears
    // balancePending.
    h.dispatch.receive(FramePacket(char(kReplyBalance) + text + '\0' + "junk"));
    EXPECT_FALSE(h.flags.balancePending);
    EXPECT_EQ(h.prompts.lines(), QStringList{QString::fromUtf8("information|Баланс!|Баланс 12.50")});
    // The balance reaches the user only as a prompt; no message, debug line or transfer callback
    // fires.
    EXPECT_TRUE(h.events.isEmpty());
}

// Bytes handed in while a reply is routed (a box's event loop delivering
// the port's data) wait until the current block is done: replies are routed
// in wire order and never inside one another.
TEST(ReplyDispatch, BytesArrivingWhileRoutingAreParsedAfterInOrder)
{
    struct Case {
        const char* name;
        // Installs the nested delivery of `later` on the harness.
        std::function<void(Harness&, const QByteArray& later)> nest;
    };
    const Case cases[] = {
        {"from a route", [](Harness& h, const QByteArray& later) {
             // done lets the nested delivery happen only on the first file chunk, so the later
             // bytes are handed in once.
             h.dispatch.addRoute(kReplyFileChunk, [&h, later, done = false]() mutable {
                 if (!std::exchange(done, true))
                     h.dispatch.receive(later);
             });
         }},
        {"while a notice is pending", [](Harness& h, const QByteArray& later) {
             h.flags.clearEventLogPending = true;
             // 04 00 with clearEventLogPending raises a notice, and its handler hands in the later
             // bytes while the acknowledgement is still being routed.
             QObject::connect(&h.dispatch, &ReplyDispatch::notice, [&h, later] { h.dispatch.receive(later); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        // depth counts log calls currently running; deepest above 1 would mean one route ran
        // inside another.
        int depth = 0;
        int deepest = 0;
        const auto log = [&](const QString& what) {
            return [&, what] {
                deepest = std::max(deepest, ++depth);
                // Reads the record at route time, so a nested parse filing the next reply too
                // early would show up as a wrong length.
                h.events << what + " " + QString::number(h.dispatch.record().fileChunkLength);
                --depth;
            };
        };
        h.dispatch.addRoute(kReplyFileChunk, log("chunk"));
        h.dispatch.addRoute(kReplyAck, log("ack"));
        // On the wire: chunks of 1 data byte, an acknowledgement, chunks of
        // 3, 0 and 2 bytes. The first read stops inside the third reply; the
        // nested delivery ends it, holds the fourth and starts the fifth.
        const QByteArray third = Frame("8201cccccc");
        const QByteArray fifth = Frame("8201bbbb");
        // nest runs after the logging routes are added, so in the route case a chunk is logged
        // before the nested delivery starts.
        c.nest(h, third.right(2) + Frame("8201") + fifth.left(3));
        h.dispatch.receive(Frame("8201aa") + Frame("800400") + third.left(third.size() - 2));
        h.dispatch.receive(fifth.mid(3));
        QStringList chunks;
        // Debug lines are left out so only route output is compared.
        for (const QString& e : std::as_const(h.events))
            if (!e.startsWith("debug"))
                chunks << e;
        // ack 1 shows the acknowledgement left the first chunk's length in the record; each later
        // length belongs to its own chunk.
        EXPECT_EQ(chunks, (QStringList{"chunk 1", "ack 1", "chunk 3", "chunk 0", "chunk 2"}));
        EXPECT_EQ(deepest, 1) << "a route ran inside another";
    }
}

TEST(ReplyDispatch, RoutesRunInRegistrationOrderAfterTheBuiltInHandling)
{
    Harness h;
    h.dispatch.addRoute(kReplyFileChunk, [&] { h.events << "first route"; });
    h.dispatch.addRoute(kReplyFileChunk, [&] {
        h.events << "second route";
        // A route added while file chunk routes run still runs for the current reply, after those
        // already registered.
        h.dispatch.addRoute(kReplyFileChunk, [&] { h.events << "added while routing"; });
    });
    h.dispatch.addRoute(kReplyIdent, [&] { h.events << "ident route"; });
    // One file chunk, then one ident reply; the built-in debug line for 0x82 comes before any
    // route.
    h.dispatch.receive(Frame("8201") + Frame("81"));
    EXPECT_EQ(h.events, (QStringList{"debug packet id 0x82", "first route", "second route", "added while routing",
                                     "ident route"}));
}

TEST(ReplyDispatch, EveryByteClearsTheLinkLossCount)
{
    Harness h;
    // Five noise bytes come before the frame, and the first callback still fires for each, so
    // bytes equals the whole stream size.
    const QByteArray stream = QByteArray("noise") + Frame("800300");
    h.dispatch.receive(stream);
    EXPECT_EQ(h.bytes, stream.size());
}

TEST(ReplyDispatch, SplitDeliveryGivesTheSameReplies)
{
    // Replies, noise and a false header hiding a reply, cut into reads of every size down to one byte.
    QByteArray stream = Frame("860102030405060708") + "xx" + Frame("8201aabb") + QByteArray::fromHex("b55ba55a2c01")
        + Frame("91") + Frame("8201cc") + Frame("91676f");
    // Each run uses a fresh harness and feeds the stream in pieces of the given size, logging
    // chunk and log text lengths as the routes see them.
    const auto run = [&](int piece) {
        Harness h;
        h.dispatch.addRoute(kReplyFileChunk, [&] { h.events << "chunk " + QString::number(h.dispatch.record().fileChunkLength); });
        h.dispatch.addRoute(kReplyLogText, [&] { h.events << "log " + QString::number(h.dispatch.record().logTextLength); });
        h.dispatch.setIdTarget(2);
        for (qsizetype at = 0; at < stream.size(); at += piece)
            h.dispatch.receive(stream.mid(at, piece));
        return h.events;
    };
    // A single read of the whole stream gives the reference list.
    const QStringList whole = run(int(stream.size()));
    // The key reply goes to target 2. The xx noise and the false header add no events. The log 0
    // after chunk 2 shows that the reply behind that header is still found.
    EXPECT_EQ(whole, (QStringList{"key 2 0807060504030201", "debug packet id 0x82", "chunk 2", "log 0",
                                  "debug packet id 0x82", "chunk 1", "log 2"}));
    // Every piece size must give the same events, down to one-byte reads that cut inside each
    // frame.
    for (const int piece : {1, 2, 3, 5, 7, 13, 64})
        EXPECT_EQ(run(piece), whole) << "reads of " << piece;
}

} // namespace
} // namespace orbel
