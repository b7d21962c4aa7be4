/*
 * Runs the firmware upload end to end: a real TerminalSession talks over a pty to the simulated
 * terminal, and FirmwareLoad checks the chosen file, asks its questions through RecordingPrompts,
 * optionally backs up the configuration and sends acknowledged parts. RestartFollower then follows
 * the terminal through its restart. The fixture collects notices and the finished outcome, and
 * LinkTraffic records the parts and requests seen on the link. Each test connects first, then
 * uploads, then steps one main tick at a time, checking phases, notices and connection state after
 * each.
 */
#include "common/FirmwareBytes.h"
#include "common/LinkTraffic.h"
#include "common/WrittenFile.h"
#include "e2e/SessionTestKit.h"

#include "history/ConfigBackup.h"
#include "firmware/FirmwareFile.h"
#include "firmware/FirmwareLoad.h"
#include "link/AckedChunkWriter.h"
#include "link/RestartFollower.h"
#include "sim/Scheduler.h"
#include "sim/Simulator.h"
#include "sim/TerminalDevice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace orbel::test {
namespace {

// The real session against the simulated terminal on a pty, on a manual
// clock: every time-out is reached by tick(), every silence by advancing
// the simulator's clock.
class FirmwareUploadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Notices are kept as plain text, so tests compare the whole list; a case that expects
        // none checks that it is empty.
        QObject::connect(&session, &TerminalSession::notice, [this](const Notice& n) { notices.append(n.text); });
        // outcome stays empty until finished fires, so has_value() being false is how tests check
        // that an upload is still running.
        QObject::connect(&load, &FirmwareLoad::finished, [this](bool ok) { outcome = ok; });
        // An ASSERT in SetUp ends the test before its body runs, so no backup is ever written
        // without a valid temporary directory.
        ASSERT_TRUE(backups.isValid());
        // Backups go under this directory; the first test expects them in a subfolder named by the
        // terminal's IMEI.
        load.backup().setHistory(ConfigHistory(backups.path()));
    }

    // Builds a new simulator on each call, so the case loops can call it again after
    // disconnectTerminal; reassigning sim destroys the previous one.
    void connectTo(sim::TerminalOptions options)
    {
        // Every connection overrides whatever baud the caller set.
        options.baud = 0;
        sim = std::make_unique<sim::Simulator>(options, clock);
        traffic.reset();
        // The watcher is pointed at the new simulator, because the previous one was just destroyed
        // by the reassignment above.
        traffic.watch(*sim);
        ASSERT_TRUE(session.connectToPort(sim->slavePath()));
        // Later checks rely on the terminal having identified itself: the version question shows
        // the terminal's current version, and the model check refuses files for other devices.
        ASSERT_TRUE(WaitFor([&] { return !session.flags().firstIdentPending; }));
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        // The file extension matters: the cases use .bin, .tfw, .nvp or .img depending on the kind
        // and on where a tag is expected.
        return WrittenFile(QDir(files.path()).filePath(name), bytes);
    }

    // One main tick; waits for the requests it sends and the answers.
    void step() { EXPECT_TRUE(traffic.step()); }

    // Starts an upload and waits until every part was sent and acknowledged.
    bool upload(FirmwareKind kind, const QString& path, QList<bool> answers = {true})
    {
        // The default {true} says yes to the load's question; callers pass other lists to decline.
        prompts.answers = std::move(answers);
        load.open(kind);
        load.setFile(path);
        // false means the file was refused or declined and nothing was sent, so there is nothing
        // to wait for.
        if (!load.start())
            return false;
        // With the backup enabled, the configuration is saved before any part goes out, so
        // BackingUp must be excluded as well as Sending, or the wait would end too early.
        return WaitFor([&] {
            return load.phase() != FirmwareLoad::Phase::Sending && load.phase() != FirmwareLoad::Phase::BackingUp;
        });
    }

    QTemporaryDir files;
    QTemporaryDir backups;
    sim::Scheduler clock{sim::Scheduler::Clock::Manual};
    std::unique_ptr<sim::Simulator> sim;
    RecordingPrompts prompts{false};
    // Members are initialised in declaration order, and session, log, traffic and load take
    // references to earlier members, so this order must be kept.
    TerminalSession session{prompts, false};
    SessionLog log{session};
    LinkTraffic traffic{session};
    FirmwareLoad load{session, prompts};
    QStringList notices;
    // Empty until FirmwareLoad::finished fires; cases that loop reset it by hand.
    std::optional<bool> outcome;
};

TEST_F(FirmwareUploadTest, TerminalFirmwareIsSentFollowedThroughTheRestartAndTheConfigurationKept)
{
    sim::TerminalOptions options;
    // The simulated terminal stays silent for 8000 ms after the upload, which is longer than the
    // ticks that move the follower to Reconnect.
    options.firmwareSilenceMs = 8000;
    connectTo(options);
    // The tag carries swv:01.09; the question below shows 01.07, the version reported by the
    // simulated terminal, next to 01.09 taken from the file.
    const QByteArray file = FirmwareBytes(2048, 44, "d:2611swv:01.09hwv:2.1");
    ASSERT_TRUE(upload(FirmwareKind::Terminal, writeFile(QStringLiteral("fw.bin"), file)));
    EXPECT_EQ(prompts.texts().value(0),
              QStringLiteral("Обновить прошивку терминала версии 01.07 на версию 01.09?            \rПри обновлении "
                             "прошивки терминала файлы черного ящика, профили ускорений, профили траекторий и файл "
                             "конфигурации могут быть удалены!"));

    // Three parts of 1024, 1024 and 8 bytes, the last marked.
    ASSERT_EQ(traffic.parts.size(), 3);
    // Each part has two bytes before its payload: 1026 = 1024 + 2 and 10 = 8 + 2. The first two
    // bytes of the last part differ from those of the others.
    EXPECT_EQ(traffic.parts[0].left(2), QByteArray::fromHex("030a"));
    EXPECT_EQ(traffic.parts[0].size(), 1026);
    EXPECT_EQ(traffic.parts[2].left(2), QByteArray::fromHex("038a"));
    EXPECT_EQ(traffic.parts[2].size(), 10);
    // The device's stored image must equal the upload buffer built from the file, so every part
    // arrived in order.
    EXPECT_EQ(sim->device().lastFirmware(), FirmwareUploadBuffer(file, true));
    // This status is shown while the load waits for the restart.
    EXPECT_EQ(load.statusText(), QStringLiteral("Идет обновление ПО, пожалуйста ожидайте..."));

    // The configuration was kept before the first part went out.
    ASSERT_FALSE(load.backup().path().isEmpty());
    // The backup file sits in a folder named after the terminal's IMEI, inside the fixture's
    // backup directory.
    EXPECT_EQ(QFileInfo(load.backup().path()).dir().path(), QDir(backups.path()).filePath(QStringLiteral("861234567890123")));
    QFile kept(load.backup().path());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The saved file must equal the device's configuration image, because it was read before the
    // first part was sent.
    EXPECT_EQ(kept.readAll(), sim->device().configImage());

    // Three silent ticks, then the port is closed and reopened every tick.
    const RestartFollower& follower = session.restartFollower();
    // The first three ticks with no answer keep the follower in AwaitSilence.
    for (int tick = 0; tick < 3; ++tick) {
        step();
        EXPECT_EQ(follower.phase(), RestartFollower::Phase::AwaitSilence);
    }
    // The fourth silent tick moves it to Reconnect.
    step();
    EXPECT_EQ(follower.phase(), RestartFollower::Phase::Reconnect);
    step();
    // The reopened port gets no answer yet, because the simulator's 8000 ms silence has not passed
    // on the manual clock.
    EXPECT_EQ(load.phase(), FirmwareLoad::Phase::Restarting) << "still silent";
    // Jumping the clock by the whole silence lets the terminal answer on the next tick.
    clock.advanceMs(8000);
    step();
    // Confirm is reached once the terminal answers after its restart; one more tick reads its new
    // version and ends the load.
    ASSERT_TRUE(WaitFor([&] { return load.phase() == FirmwareLoad::Phase::Confirm; }));
    step();
    ASSERT_TRUE(WaitFor([&] { return outcome.has_value(); }));
    EXPECT_TRUE(*outcome);
    EXPECT_EQ(notices, QStringList{QStringLiteral("Обновление ПО терминала успешно завершено!")});
    EXPECT_EQ(load.newVersion(), QStringLiteral("01.09"));
    // After the restart the configuration is compared with the backup, and a match is logged.
    EXPECT_TRUE(log.messages.contains(QStringLiteral("конфигурация терминала совпадает с сохранённой до обновления")));
    EXPECT_TRUE(session.flags().linkReady);
    EXPECT_FALSE(session.transfers().running(Transfer::Firmware));
    EXPECT_EQ(session.connectionState(), ConnectionState::Connected);
}

TEST_F(FirmwareUploadTest, TerminalThatKeepsAnsweringStaysAwaitingItsRestart)
{
    sim::TerminalOptions options;
    // A silence of 0 ms means the terminal answers on every tick, so silence is never seen.
    options.firmwareSilenceMs = 0;
    connectTo(options);
    // With the backup off, the upload goes straight to sending.
    load.setBackupEnabled(false);
    ASSERT_TRUE(upload(FirmwareKind::Terminal, writeFile(QStringLiteral("fw.tfw"), FirmwareBytes(1500, 52, "d:2611hwv:2.1"))));
    EXPECT_TRUE(prompts.boxes.isEmpty()) << "a block without swv: is sent without asking";
    for (int tick = 0; tick < 8; ++tick)
        step();
    // After 8 answered ticks the follower still waits for silence and never closes the port,
    // because no time-out applies in this phase.
    EXPECT_EQ(session.restartFollower().phase(), RestartFollower::Phase::AwaitSilence);
    EXPECT_TRUE(session.flags().portOpen);
}

// A restart shorter than three silent ticks is followed like a slow one; a
// different device answering after it is never reported as the updated terminal.
TEST_F(FirmwareUploadTest, QuickRestartAndAnotherDeviceAfterIt)
{
    struct Case {
        const char* name;
        QString imeiAfterRestart;
        bool ok;
        QString notice;
    };
    const Case cases[] = {
        {"quick restart", {}, true, QStringLiteral("Обновление ПО терминала успешно завершено!")},
        {"another device", QStringLiteral("869999999999999"), false,
         QStringLiteral("ответило другое устройство (IMEI 869999999999999, ожидался 861234567890123)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::TerminalOptions options;
        options.firmwareSilenceMs = 1500;
        // An empty IMEI makes the simulator answer as the same device after its restart.
        options.faults.imeiAfterRestart = c.imeiAfterRestart;
        connectTo(options);
        load.setBackupEnabled(false);
        ASSERT_TRUE(upload(FirmwareKind::Terminal,
                           writeFile(QStringLiteral("fw.bin"), FirmwareBytes(2048, 44, "d:2611swv:01.09hwv:2.1"))));
        // This tick falls inside the 1500 ms silence; the clock then jumps past the whole silence,
        // so the terminal answers again before three silent ticks have passed.
        step(); // unanswered: the terminal restarts
        clock.advanceMs(1500);
        // At most four more ticks; the loop stops as soon as an outcome is set.
        for (int tick = 0; tick < 4 && !outcome; ++tick)
            step();
        ASSERT_TRUE(WaitFor([&] { return outcome.has_value(); }));
        EXPECT_EQ(*outcome, c.ok);
        ASSERT_FALSE(notices.isEmpty());
        EXPECT_TRUE(notices.front().contains(c.notice)) << notices.front().toStdString();
        // Another device answering ends the session, while a matching one keeps it connected.
        EXPECT_EQ(session.connectionState(), c.ok ? ConnectionState::Connected : ConnectionState::Disconnected);
        if (c.ok) {
            EXPECT_EQ(load.newVersion(), QStringLiteral("01.09"));
        }
        // Disconnects and clears the collected state, so the next case starts from an empty
        // record.
        session.disconnectTerminal();
        notices.clear();
        outcome.reset();
        prompts.boxes.clear();
    }
}

TEST_F(FirmwareUploadTest, TerminalThatNeverComesBackIsDisconnected)
{
    sim::TerminalOptions options;
    // 3,600,000 ms is one hour on the manual clock, which no tick here reaches, so the terminal
    // never comes back.
    options.firmwareSilenceMs = 3'600'000;
    connectTo(options);
    load.setBackupEnabled(false);
    ASSERT_TRUE(upload(FirmwareKind::Terminal, writeFile(QStringLiteral("fw.tfw"), FirmwareBytes(900, 52, "d:2611"))));
    // Three silent ticks plus every reconnect attempt still leave the load undecided.
    for (int tick = 0; tick < 3 + RestartFollower::kReconnectTicks; ++tick)
        step();
    EXPECT_FALSE(outcome.has_value());
    // The next tick gives up, with a single notice.
    step();
    ASSERT_EQ(outcome, std::optional<bool>(false));
    EXPECT_EQ(notices, QStringList{QStringLiteral("Не удается подключиться к устройству!")});
    EXPECT_EQ(session.connectionState(), ConnectionState::Disconnected);
}

TEST_F(FirmwareUploadTest, ModulesArePolledForTheirNewVersion)
{
    struct Case {
        const char* name;
        const char* model;
        FirmwareKind kind;
        const char* file;
        // 15 for the cases that poll for the new version after sending, and 0 where the load ends
        // without polling.
        int minPolls;        // identity queries before the outcome
        const char* notice;  // nullptr: none
    };
    const Case cases[] = {
        {"GNSS on 2611", "2611", FirmwareKind::Gnss, "g.nvp", 15, "Установленно обновление  0201.07"},
        {"GNSS on 2614", "2614", FirmwareKind::Gnss, "g.bin", 0, "Передача файла прошивки модуля GNSS завершена."},
        {"GNSS on 2612", "2612", FirmwareKind::Gnss, "g.nvp", 0, nullptr},
        {"RTK on 2614", "2614", FirmwareKind::Rtk, "r.img", 15, "Версия модуля RTK - 0201.07!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::TerminalOptions options;
        // Only the model changes, so the same module kind is accepted on some models and handled
        // differently on others.
        options.model = QString::fromLatin1(c.model);
        connectTo(options);
        // Identity counts accumulate across connections, so only the difference from this point is
        // checked.
        const int before = traffic.identityExpected;
        ASSERT_TRUE(upload(c.kind, writeFile(QString::fromLatin1(c.file), FirmwareBytes(3000, -1, {}))));
        EXPECT_EQ(prompts.texts().last(), c.kind == FirmwareKind::Gnss ? QStringLiteral("Обновить ПО модуля GNSS?")
                                                                        : QStringLiteral("Обновить ПО модуля RTK?"));
        // The simulator records the kind as an int, so the enum is converted to compare.
        EXPECT_EQ(sim->device().lastFirmwareKind(), int(c.kind));
        // Up to 40 ticks are allowed for the polling cases to see the new version.
        for (int tick = 0; tick < 40 && !outcome; ++tick)
            step();
        ASSERT_EQ(outcome, std::optional<bool>(true));
        EXPECT_GE(traffic.identityExpected - before, c.minPolls);
        if (c.notice) {
            ASSERT_EQ(notices.size(), 1);
            EXPECT_TRUE(notices[0].startsWith(QString::fromUtf8(c.notice))) << notices[0].toStdString();
        } else {
            EXPECT_TRUE(notices.isEmpty());
        }
        session.disconnectTerminal();
        notices.clear();
        outcome.reset();
        prompts.boxes.clear();
    }
}

TEST_F(FirmwareUploadTest, RefusedFilesSendNothing)
{
    // All cases share one connection, because none of them sends anything.
    connectTo({});
    const QString wrongDevice = QStringLiteral("Выбранный файл обновления не подходит для вашего устройства!");
    struct Case {
        const char* name;
        FirmwareKind kind;
        const char* file;
        QByteArray bytes;
        QList<bool> answers;
        QString notice; // empty: declined by the user
    };
    const Case cases[] = {
        {"other model", FirmwareKind::Terminal, "fw.bin", FirmwareBytes(2000, 44, "d:2612swv:01.09hwv:2.1"), {}, wrongDevice},
        {"no model tag", FirmwareKind::Terminal, "fw.bin", FirmwareBytes(2000, 44, "swv:01.09hwv:2.1"), {}, wrongDevice},
        {"upper-case BIN looked for 8 bytes further", FirmwareKind::Terminal, "fw.BIN",
         FirmwareBytes(2000, 44, "d:2611swv:01.09hwv:2.1"), {}, wrongDevice},
        {"other platform", FirmwareKind::Terminal, "fw.tfw", FirmwareBytes(2000, 52, "d:2611swv:01.09hwv:3.0"), {},
         QStringLiteral("Вы пытаетесь загрузить файл обновления с версией аппаратной\rплатформы 3.0 в устройство с "
                        "версией аппаратной платформы 2.1!")},
        {"empty", FirmwareKind::Rtk, "r.img", {}, {}, QStringLiteral("Файл обновления пуст!")},
        {"too large", FirmwareKind::Gnss, "g.nvp", QByteArray(kFirmwareMaxBytes + 1, 'x'), {},
         FirmwareSizeProblem(kFirmwareMaxBytes + 1)},
        {"declined version question", FirmwareKind::Terminal, "fw.bin", FirmwareBytes(2000, 44, "d:2611swv:01.09hwv:2.1"),
         {false}, {}},
        {"declined module question", FirmwareKind::Gnss, "g.nvp", FirmwareBytes(2000, -1, {}), {false}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notices.clear();
        prompts.answers = c.answers;
        load.open(c.kind);
        load.setFile(writeFile(QString::fromLatin1(c.file), c.bytes));
        EXPECT_FALSE(load.start());
        EXPECT_EQ(notices, c.notice.isEmpty() ? QStringList{} : QStringList{c.notice});
        // A refusal leaves the panel in Choosing with the file kept, so the user can try again
        // without choosing the file anew.
        EXPECT_EQ(load.phase(), FirmwareLoad::Phase::Choosing) << "the panel stays open with the file chosen";
        EXPECT_TRUE(load.fileChosen());
        EXPECT_FALSE(session.transfers().running(Transfer::Firmware));
    }
    // Waits until the link is quiet, so a late part would still be counted before checking that
    // none was sent.
    ASSERT_TRUE(WaitFor([&] { return traffic.settled(); }));
    EXPECT_TRUE(traffic.parts.isEmpty());
}

TEST_F(FirmwareUploadTest, StartRefusedWhileAnotherTransferRunsLeavesThatTransferTheLink)
{
    connectTo({});
    int starting = 0;
    QObject::connect(&load, &FirmwareLoad::uploadStarting, [&] { ++starting; });
    // The running error-log transfer holds the link, so linkReady is false before the load starts.
    ASSERT_TRUE(session.beginTransfer(Transfer::ErrorLog));
    ASSERT_FALSE(session.flags().linkReady);
    load.open(FirmwareKind::Rtk);
    load.setFile(writeFile(QStringLiteral("r.img"), FirmwareBytes(3000, -1, {})));
    prompts.answers = {true};
    // The file and the question are accepted, so start() returns true, yet the load finishes at
    // once with false because the link is busy.
    EXPECT_TRUE(load.start());
    EXPECT_EQ(outcome, std::optional<bool>(false));
    EXPECT_EQ(notices, QStringList{QStringLiteral("Дождитесь окончания обмена с устройством и повторите обновление.")});
    EXPECT_EQ(load.phase(), FirmwareLoad::Phase::Idle);
    // uploadStarting never fires, and the error-log transfer keeps running.
    EXPECT_EQ(starting, 0);
    EXPECT_FALSE(session.transfers().running(Transfer::Firmware));
    EXPECT_TRUE(session.transfers().running(Transfer::ErrorLog));
    EXPECT_FALSE(session.flags().linkReady) << "the running transfer keeps the link";
    ASSERT_TRUE(WaitFor([&] { return traffic.settled(); }));
    EXPECT_TRUE(traffic.parts.isEmpty());
}

TEST_F(FirmwareUploadTest, FailuresWhileSending)
{
    const QString timeOut =
        QStringLiteral("Превышено время ожидания ответа на отправленный пакет!\rОтправка файла отменена...");
    struct Case {
        const char* name;
        // The part the simulator refuses; 0 together with a long ackDelayMs means the first part
        // is never acknowledged.
        int refuseChunk;
        int refuseResult;
        int ackDelayMs;
        int ticksBeforeEnd; // ticks that leave the upload running
        QString notice;
        const char* line;   // in the main message list, or nullptr
    };
    const Case cases[] = {
        {"result 4", 2, 4, 0, 0, QStringLiteral("Возникла ошибка при передаче файла!"), nullptr},
        {"result 1 ends by time-out", 2, 1, 0, FirmwareLoad::kSendTimeoutTicks, timeOut,
         "некорректные входящие данные"},
        {"result 2 ends by time-out", 2, 2, 0, FirmwareLoad::kSendTimeoutTicks, timeOut,
         "недостаточно места для записи файла"},
        {"no acknowledgement", 0, 0, 3'600'000, FirmwareLoad::kSendTimeoutTicks, timeOut, nullptr},
        {"result 3", 2, 3, 0, 0, QStringLiteral("Возникла ошибка при передаче файла!\rУстройство ответило кодом 3."),
         nullptr},
        {"result 7", 2, 7, 0, 0, QStringLiteral("Возникла ошибка при передаче файла!\rУстройство ответило кодом 7."),
         nullptr},
        {"result 255", 2, 255, 0, 0,
         QStringLiteral("Возникла ошибка при передаче файла!\rУстройство ответило кодом 255."), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::TerminalOptions options;
        options.faults.refuseWriteChunk = c.refuseChunk;
        options.faults.refuseResult = c.refuseResult;
        options.faults.ackDelayMs = c.ackDelayMs;
        connectTo(options);
        traffic.parts.clear();
        prompts.answers = {};
        load.open(FirmwareKind::Rtk);
        load.setFile(writeFile(QStringLiteral("r.img"), FirmwareBytes(5000, -1, {})));
        prompts.answers = {true};
        ASSERT_TRUE(load.start());
        // With no acknowledgement, only the first part goes out; otherwise the parts up to and
        // including the refused one are sent.
        const int sent = c.refuseChunk == 0 ? 1 : c.refuseChunk;
        ASSERT_TRUE(WaitFor([&] {
            // Waits for the refused part's result to be recorded among the session's replies,
            // unless no acknowledgement is coming at all.
            return traffic.parts.size() == sent && (c.ackDelayMs > 0 || session.replies().ack[1] == c.refuseResult);
        }));
        // Results 1 and 2 only add a line to the main messages, and the upload then ends by the
        // send time-out; results 3, 4, 7 and 255 end it on the next tick.
        if (c.line) {
            ASSERT_TRUE(WaitFor([&] { return log.messages.contains(QString::fromUtf8(c.line)); }));
        }
        // The terminal answering meanwhile (an identity poll each tick) does
        // not hold the time-out off.
        for (int tick = 0; tick < c.ticksBeforeEnd; ++tick) {
            // An identity poll each tick makes the terminal answer, and its answers must not
            // restart the send time-out.
            session.sendPacket(kIdentQuery);
            step();
            ASSERT_FALSE(outcome.has_value()) << "ended at tick " << tick + 1;
        }
        // This tick ends the upload, either at once or at the end of kSendTimeoutTicks.
        step();
        EXPECT_EQ(outcome, std::optional<bool>(false));
        EXPECT_EQ(notices, QStringList{c.notice});
        // No part follows the refused or unacknowledged one.
        EXPECT_EQ(traffic.parts.size(), sent);
        EXPECT_EQ(load.phase(), FirmwareLoad::Phase::Idle);
        // A failed upload hands the link back, so other exchanges can use it.
        EXPECT_TRUE(session.flags().linkReady);
        session.disconnectTerminal();
        notices.clear();
        outcome.reset();
    }
}

TEST_F(FirmwareUploadTest, CancelStopsSendingAfterConfirmation)
{
    sim::TerminalOptions options;
    // Each acknowledgement waits 1000 ms on the manual clock, so the upload stays between parts
    // until the clock is advanced.
    options.faults.ackDelayMs = 1000;
    connectTo(options);
    load.open(FirmwareKind::Rtk);
    load.setFile(writeFile(QStringLiteral("r.img"), FirmwareBytes(5000, -1, {})));
    prompts.answers = {true};
    ASSERT_TRUE(load.start());
    ASSERT_TRUE(WaitFor([&] { return traffic.parts.size() == 1; }));

    prompts.answers = {false};
    // Answering no to the cancel question returns false and leaves the upload running.
    EXPECT_FALSE(load.requestClose());
    EXPECT_EQ(prompts.texts().last(), QStringLiteral("Отменить обновление ПО?"));
    clock.advanceMs(1000);
    // Advancing the clock delivers the pending acknowledgement, and the second part follows.
    ASSERT_TRUE(WaitFor([&] { return traffic.parts.size() == 2; })) << "\"Нет\" leaves the upload running";

    prompts.answers = {true};
    // Answering yes stops the firmware transfer at once and frees the link, without waiting for
    // the pending acknowledgement.
    EXPECT_TRUE(load.requestClose());
    EXPECT_FALSE(session.transfers().running(Transfer::Firmware));
    EXPECT_TRUE(session.flags().linkReady);
    // The acknowledgement of the second part now arrives after the cancel.
    clock.advanceMs(1000);
    const int asked = traffic.requests;
    step();
    // The freed link carries requests again on the next tick, while the late acknowledgement adds
    // no third part.
    ASSERT_GT(traffic.requests, asked);
    EXPECT_EQ(traffic.parts.size(), 2) << "the late acknowledgement sends nothing";
}

} // namespace
} // namespace orbel::test
