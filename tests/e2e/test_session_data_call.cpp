/*
 * Drives DataCall end to end against a ScriptedModem on a pseudo-terminal. The fixture points the
 * call at the modem's port and keeps every memo line. Each test scripts the modem's replies, then
 * calls connectCall or hangUp, or ticks. Commands reach the modem as bytes ended by a zero byte,
 * and the modem splits and answers them there. Once a dial is answered at the expected speed, the
 * modem stops treating bytes as commands, and the session's polls go over the same peer. The
 * static helpers dialCommand and normalizedNumber are checked directly against tables of inputs.
 */
#include "common/NoticeSession.h"
#include "e2e/SessionTestKit.h"

#include "link/DataCall.h"

#include <gtest/gtest.h>

namespace orbel::test {
namespace {

const QByteArray kIdentQuery = QByteArray::fromHex("0181010000");

// A modem on a pseudo-terminal: every command (text, CR, zero byte) is
// recorded and answered with the lines the test chooses.
class ScriptedModem {
public:
    ScriptedModem()
    {
        // Bytes are buffered until a zero byte arrives, so a command split across writes is still
        // recorded whole. Several commands in one write each get their own reply, in order.
        peer.onRaw = [this](const QByteArray& bytes) {
            // Once the call is up, the bytes are session packets rather than AT commands, and they
            // must not be echoed or answered.
            if (online)
                return;
            pending.append(bytes);
            qsizetype end;
            while ((end = pending.indexOf('\0')) >= 0) {
                const QByteArray command = pending.left(end);
                pending.remove(0, end + 1);
                commands.append(command);
                // Trimming drops the CR, so answer scripts compare against text like
                // "ATD+79991234567". The commands list keeps the raw bytes, such as "AT\r".
                const QString text = QString::fromLatin1(command).trimmed();
                // The echo goes out before the answer. Tests that need the result as the first
                // line the call reads switch echo off.
                if (echo)
                    send(QStringList{text});
                if (answer)
                    send(answer(text));
            }
        };
    }

    void send(const QStringList& lines)
    {
        for (const QString& line : lines)
            peer.writeRaw(line.toLatin1() + "\r\n");
    }

    // Counts dial attempts: every command starting with ATD is one.
    int dials() const
    {
        return int(std::count_if(commands.begin(), commands.end(),
                                 [](const QByteArray& c) { return c.startsWith("ATD"); }));
    }

    ScriptedPeer peer;
    QList<QByteArray> commands; // without the zero byte
    QByteArray pending;
    bool echo = true;
    bool online = false;
    // Maps a trimmed command to the lines sent back. When it is empty, only the echo (if on) is
    // sent.
    std::function<QStringList(const QString&)> answer;
};

// Members are declared in dependency order: prompts before the session that uses them, and the
// session before its log and before call, which is a reference into it.
class DataCallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        call.setPortName(modem.peer.path());
        call.setBaudRate(QStringLiteral("9600"));
        call.setNumber(QStringLiteral("+79991234567"));
        // Memo lines are the record of dial progress that the tests inspect, so every one is kept.
        QObject::connect(&call, &DataCall::memoLine, [this](const QString& line) { memo.append(line); });
    }

    // A modem that says OK to everything and connects at the given speed.
    void answerWith(const QString& connectLine)
    {
        modem.answer = [this, connectLine](const QString& command) -> QStringList {
            if (command.startsWith(QLatin1String("ATD"))) {
                // Only a connect at 9600, the rate SetUp sets, puts the modem online. Any other
                // speed leaves it offline, so it still records and answers later commands such as
                // ATH.
                modem.online = connectLine.startsWith(QLatin1String("CONNECT 9600"));
                return {connectLine};
            }
            return {QStringLiteral("OK")};
        };
    }

    void bringUp()
    {
        answerWith(QStringLiteral("CONNECT 9600"));
        call.connectCall();
        // An ASSERT inside a helper returns only from the helper, so the calling test goes on even
        // if the call never came up.
        ASSERT_TRUE(WaitFor([&] { return call.callUp(); }));
    }

    RecordingPrompts prompts{false};
    test::NoticeSession session{prompts};
    SessionLog log{session};
    DataCall& call = session.dataCall();
    ScriptedModem modem;
    QStringList memo;
};

TEST_F(DataCallTest, EchoThenOkLeadsToTheDialAndTheCall)
{
    bringUp();
    // The call sends AT, then AT\Q0, then the dial, each after the reply to the previous one.
    ASSERT_GE(modem.commands.size(), 3);
    EXPECT_EQ(modem.commands[0], QByteArray("AT\r"));
    EXPECT_EQ(modem.commands[1], QByteArray("AT\\Q0\r"));
    EXPECT_TRUE(modem.commands[2].startsWith("ATD"));
    EXPECT_TRUE(memo.contains(QStringLiteral("Соединение установлено")));
    EXPECT_TRUE(session.dataCallUp());
    EXPECT_TRUE(session.flags().linkReady);
    EXPECT_TRUE(session.flags().firstIdentPending);
    EXPECT_EQ(session.connectionState(), ConnectionState::Connected);

    // Polls now go through the modem port, and the reply identifies the terminal.
    session.tick();
    // The tick sends the identity query through the modem's port. Answering it with model 2614
    // sets the session's model to M2614.
    ASSERT_TRUE(WaitFor([&] { return modem.peer.requests.contains(kIdentQuery); }));
    modem.peer.reply(IdentityReply(QStringLiteral("2614"), QStringLiteral("861234567890123")));
    ASSERT_TRUE(WaitFor([&] { return session.flags().model == TerminalModel::M2614; }));
}

TEST_F(DataCallTest, DialCommandBytes)
{
    struct Case {
        const char* number;
        QByteArray bytes;
    };
    // Every dial command is 18 bytes: ATD, the number padded with blanks or cut to 13 characters,
    // CR and a zero byte. The 12-character number gets one blank, the 14-character one loses its
    // last digit, and an empty number becomes 13 blanks.
    const Case cases[] = {
        {"+79991234567", QByteArray("ATD+79991234567 \r", 17) + '\0'},
        {"+7999123456789", QByteArray("ATD+799912345678\r", 17) + '\0'},
        {"", QByteArray("ATD             \r", 17) + '\0'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const QByteArray dial = DataCall::dialCommand(QString::fromLatin1(c.number));
        EXPECT_EQ(dial, c.bytes);
        EXPECT_EQ(dial.size(), 18);
    }
}

TEST_F(DataCallTest, TwelveCharacterNumberIsPaddedWithOneBlankOnTheWire)
{
    bringUp();
    // raw holds what the program wrote to the port, so this checks the dial as actually sent
    // rather than the static helper.
    const qsizetype at = modem.peer.raw.indexOf("ATD");
    ASSERT_GE(at, 0);
    EXPECT_EQ(modem.peer.raw.mid(at, 18), QByteArray("ATD+79991234567 \r", 17) + '\0');
}

TEST_F(DataCallTest, ErrorToAtEndsTheDialogue)
{
    // With echo off, the first line after AT is ERROR rather than the echoed AT.
    modem.answer = [](const QString&) { return QStringList{QStringLiteral("ERROR")}; };
    modem.echo = false;
    call.connectCall();
    ASSERT_TRUE(WaitFor([&] { return memo.contains(QStringLiteral("На АТ не получено ОК")); }));
    EXPECT_FALSE(call.busy());
    EXPECT_EQ(call.step(), DataCall::Step::None);
}

TEST_F(DataCallTest, ThreeNoCarriersExhaustThreeAttempts)
{
    modem.answer = [](const QString& command) {
        return QStringList{command.startsWith(QLatin1String("ATD")) ? QStringLiteral("NO CARRIER") : QStringLiteral("OK")};
    };
    // The limit allows three attempts, and every dial gets NO CARRIER. The no-answer memo is
    // counted twice, not three times, for three dials, and the give-up memo ends the dialogue.
    call.setAttemptLimit(3);
    call.connectCall();
    ASSERT_TRUE(WaitFor([&] { return memo.contains(QStringLiteral("Не удалось дозвониться")); }));
    EXPECT_EQ(modem.dials(), 3);
    EXPECT_EQ(memo.count(QStringLiteral("     Нет ответа")), 2);
    EXPECT_FALSE(call.busy());
}

TEST_F(DataCallTest, ConnectAtAnotherSpeedTimesOutAfterSixtyTicks)
{
    answerWith(QStringLiteral("CONNECT 19200"));
    call.connectCall();
    ASSERT_TRUE(WaitFor([&] { return modem.dials() == 1 && modem.peer.raw.contains("CONNECT") == false; }));
    // The 19200 connect leaves the step at Dialling instead of bringing the call up.
    ASSERT_TRUE(WaitFor([&] { return call.step() == DataCall::Step::Dialling; }));
    // Let the connect line arrive; it must not bring the call up.
    EXPECT_FALSE(WaitFor([&] { return call.callUp(); }, 300));
    // Ticks 1 to 59 leave the call waiting. The 60th gives up, writes the no-reply memo and hangs
    // up with ATH, which the still-offline modem records.
    for (int tick = 1; tick < 60; ++tick)
        call.tick();
    EXPECT_TRUE(call.busy());
    EXPECT_FALSE(memo.contains(QStringLiteral("Не пришел ответ на дозвон")));
    call.tick();
    EXPECT_TRUE(memo.contains(QStringLiteral("Не пришел ответ на дозвон")));
    ASSERT_TRUE(WaitFor([&] { return modem.commands.contains("ATH\r"); }));
    EXPECT_FALSE(call.busy());
}

TEST_F(DataCallTest, SilentModemTimesOutAfterFiveTicks)
{
    // With no echo and no answer script the modem stays silent. Four ticks still leave the call
    // busy; the fifth ends it.
    modem.echo = false;
    call.connectCall();
    for (int tick = 1; tick < 5; ++tick)
        call.tick();
    EXPECT_TRUE(call.busy());
    call.tick();
    EXPECT_EQ(memo.last(), QStringLiteral("Модем не отвечает..."));
    EXPECT_FALSE(call.busy());
}

TEST_F(DataCallTest, StartFailures)
{
    // An empty number is refused with a prompt. Then a valid number with a nonexistent port fails
    // at open, and the failure is reported in the memo.
    call.setNumber(QString());
    call.connectCall();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Введите телефонный номер!")});
    EXPECT_FALSE(call.busy());

    call.setNumber(QStringLiteral("+7"));
    call.setPortName(QStringLiteral("/dev/orbelconf-no-such-modem"));
    call.connectCall();
    EXPECT_EQ(memo.last(), QStringLiteral("Не открывется порт модема..."));
    EXPECT_FALSE(call.busy());
}

TEST_F(DataCallTest, HangUpSendsEscapeThenAth)
{
    bringUp();
    // The modem is reset so the hang-up bytes are parsed as commands again, nothing is echoed or
    // answered, and only bytes sent from here on are counted.
    modem.online = false;
    modem.echo = false;
    modem.answer = nullptr;
    modem.commands.clear();
    modem.pending.clear();
    call.hangUp();
    ASSERT_TRUE(WaitFor([&] { return modem.commands.size() == 2; }));
    // "+++" recorded as a whole command means it too is ended by a zero byte, and it must come
    // before ATH.
    EXPECT_EQ(modem.commands[0], QByteArray("+++"));
    EXPECT_EQ(modem.commands[1], QByteArray("ATH\r"));
    EXPECT_TRUE(memo.contains(QStringLiteral("+++")));
    EXPECT_EQ(log.messages.last(), QStringLiteral("устройство отключено"));
    EXPECT_FALSE(session.dataCallUp());
    EXPECT_EQ(session.connectionState(), ConnectionState::Disconnected);
}

TEST_F(DataCallTest, SilentCallIsDroppedAfterFifteenTicks)
{
    bringUp();
    // With no replies to the session's polls, fourteen ticks keep the call up and the fifteenth
    // drops it.
    for (int tick = 1; tick < 15; ++tick)
        session.tick();
    EXPECT_TRUE(session.dataCallUp());
    session.tick();
    EXPECT_FALSE(session.dataCallUp());
    EXPECT_EQ(session.connectionState(), ConnectionState::Disconnected);
}

TEST_F(DataCallTest, TenTickWritePassesDuringACall)
{
    bringUp();
    const SlowWriteResult result = SlowConfigWrite(session, modem.peer, 2);
    EXPECT_EQ(result.finished, std::optional<bool>(true));
    EXPECT_EQ(result.chunks, 5);
    EXPECT_TRUE(prompts.boxes.isEmpty());
}

TEST_F(DataCallTest, ClosingDuringACallSaysEndConnect)
{
    bringUp();
    // Clearing raw leaves only what closeSession writes, which must be exactly end_connect and
    // nothing else.
    modem.peer.raw.clear();
    session.closeSession();
    ASSERT_TRUE(WaitFor([&] { return modem.peer.raw.contains("end_connect"); }));
    EXPECT_EQ(modem.peer.raw, QByteArray("end_connect"));
}

TEST(DataCallNumber, TypedNumberGetsAPlusInFront)
{
    struct Case {
        const char* typed;
        const char* kept;
    };
    // normalizedNumber puts a plus in front, drops any other plus and keeps at most 14 digits, so
    // the 17-digit input becomes a plus and its first 14 digits. Empty input stays empty rather
    // than becoming a lone plus.
    const Case cases[] = {
        {"7", "+7"}, {"+7", "+7"}, {"7+9", "+79"}, {"", ""}, {"12345678901234567", "+12345678901234"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataCall::normalizedNumber(QString::fromLatin1(c.typed)), QString::fromLatin1(c.kept)) << c.typed;
}

} // namespace
} // namespace orbel::test
