/*
 * Tests ModemSimulator from the PC's side of its pseudo-terminal. ModemLink opens the slave path,
 * writes commands framed as the configurator frames them, and reads until the line is quiet, while
 * a manual Scheduler moves time so the dial delay and guard times pass on demand. The cases cover
 * the AT dialogue with echo, the dial delay up to CONNECT, relaying framed packets to the terminal
 * only during a call, the "+++" escape and hang-up, end_connect, refusals and faults set in the
 * options, and a carrier lost after a set number of bytes.
 */
#include "link/Packet.h"
#include "sim/ModemSimulator.h"
#include "sim/RequestDeframer.h"
#include "sim/SimTestLink.h"
#include "sim/TerminalDevice.h"


#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace orbel::sim::test {
namespace {

ModemOptions TestModem()
{
    ModemOptions options;
    options.terminal = TestOptions();
    // 1500 ms is also the step that run() takes for "wait", so a "wait" always carries a dial up
    // to its result.
    options.connectDelayMs = 1500;
    options.escapeGuardMs = 200;
    return options;
}

// The PC's side of the modem port.
class ModemLink {
public:
    explicit ModemLink(const ModemOptions& options = TestModem())
        : modem(options, clock)
    {
        // O_NOCTTY keeps the pty from becoming the test process's controlling terminal, and
        // O_NONBLOCK stops reads from blocking when the modem has sent nothing.
        m_fd = ::open(modem.slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    }
    ~ModemLink() { ::close(m_fd); }

    // Writes a command as the configurator does: text, CR (not after "+++"), a zero byte.
    void command(const QByteArray& text)
    {
        // A zero byte follows every command, but only commands other than "+++" get a CR before
        // it.
        write(text + (text == "+++" ? "" : "\r") + QByteArray(1, '\0'));
    }
    void write(const QByteArray& bytes)
    {
        // Expects the whole buffer to be taken in one write call.
        EXPECT_EQ(::write(m_fd, bytes.constData(), static_cast<size_t>(bytes.size())), bytes.size());
    }
    QByteArray read()
    {
        QByteArray out;
        // Reading alternates with modem.readPending() so the modem can answer bytes written
        // earlier; every chunk that arrives is appended to out.
        EXPECT_TRUE(ReadUntilQuiet(m_fd, [this] { modem.readPending(); }, modem.writer(),
                                   [&out](const QByteArray& bytes) { out += bytes; }));
        return out;
    }
    // Non-empty lines, as the configurator splits them (CR, LF or zero ends one).
    QList<QByteArray> lines()
    {
        QByteArray text = read();
        // CR, LF and zero all become CR so that one split handles them all. For example,
        // "\r\nOK\r\n" splits into empty pieces and "OK", and the empty pieces are dropped.
        text.replace('\n', '\r').replace('\0', '\r');
        QList<QByteArray> out;
        for (const QByteArray& line : text.split('\r')) {
            if (!line.isEmpty())
                out << line;
        }
        return out;
    }
    QList<QByteArray> advance(qint64 ms)
    {
        // Discards anything already waiting first, so the returned lines are only those caused by
        // the time step.
        read();
        clock.advanceMs(ms);
        return lines();
    }
    void dial(const QByteArray& number)
    {
        // Pads the number with blanks to 13 characters: "+7916" becomes "+7916" followed by 8
        // blanks, which is why the echoes below end in blanks.
        command("ATD" + number.leftJustified(13, ' '));
    }
    // Commands in turn ("ATD..." dialled, "wait" past the dial delay); the lines that came back.
    QList<QByteArray> run(const QList<QByteArray>& script)
    {
        QList<QByteArray> got;
        for (const QByteArray& step : script) {
            if (step == "wait") {
                got += advance(1500);
                continue;
            }
            // Dial steps go through dial() so the number is padded exactly as in a real dial.
            if (step.startsWith("ATD"))
                dial(step.mid(3));
            else
                command(step);
            got += lines();
        }
        return got;
    }

    // Declared before modem because members are built in declaration order, so the clock already
    // exists when the modem's constructor receives it.
    Scheduler clock{Scheduler::Clock::Manual};
    ModemSimulator modem;

private:
    int m_fd = -1;
};

using Lines = QList<QByteArray>;

TEST(Modem, DialogueUpToAConnectedCall)
{
    ModemLink link;
    link.command("AT");
    EXPECT_EQ(link.lines(), (Lines{"AT", "OK"}));
    link.command("AT\\Q0");
    EXPECT_EQ(link.lines(), (Lines{"AT\\Q0", "OK"}));
    link.dial("+79161234567");
    EXPECT_EQ(link.lines(), (Lines{"ATD+79161234567 "})) << "the echo keeps the blank that fills the number field";
    // Nothing arrives at 1499 ms and CONNECT arrives at 1500 ms, which pins the connection to
    // exactly connectDelayMs.
    EXPECT_TRUE(link.advance(1499).isEmpty());
    EXPECT_EQ(link.advance(1), (Lines{"CONNECT 9600"}));
    EXPECT_TRUE(link.modem.callUp());
    // The stored number has no padding blanks.
    EXPECT_EQ(link.modem.lastDialledNumber(), QStringLiteral("+79161234567"));
}

TEST(Modem, RelaysPacketsToTheTerminalDuringACall)
{
    ModemLink link;
    link.dial("+7916");
    link.advance(1500);
    link.write(FramePacket(QByteArray::fromHex("0181010000")));
    RequestDeframer replies;
    // Deframes what came back, because the terminal's reply arrives as a framed packet rather than
    // as text lines.
    const QList<QByteArray> payloads = replies.feed(link.read());
    ASSERT_EQ(payloads.size(), 1);
    EXPECT_EQ(static_cast<std::uint8_t>(payloads[0][0]), kReplyIdent);
}

TEST(Modem, TerminalIsUnreachableWithoutACall)
{
    ModemLink link;
    link.write(FramePacket(QByteArray::fromHex("0181010000")));
    // With no call up, the framed packet reaches no terminal and nothing comes back.
    EXPECT_TRUE(link.read().isEmpty());
}

TEST(Modem, EscapeAndHangUp)
{
    ModemLink link;
    link.dial("+7916");
    link.advance(1500);
    // 1000 ms of silence is more than the 200 ms escapeGuardMs that TestModem sets.
    link.advance(1000); // the guard time before the escape
    link.command("+++");
    EXPECT_EQ(link.lines(), (Lines{"OK"}));
    // The escape leaves the call up; only the ATH below ends it.
    EXPECT_EQ(link.modem.mode(), ModemSimulator::Mode::Escaped);
    link.command("ATH");
    EXPECT_EQ(link.lines(), (Lines{"ATH", "OK"}));
    EXPECT_FALSE(link.modem.callUp());
}

TEST(Modem, PlusSignsInsideDataAreNoEscape)
{
    ModemLink link;
    link.dial("+7916");
    link.advance(1500);
    link.advance(1000);
    const QByteArray packet = FramePacket(QByteArray::fromHex("0181010000"));
    // The "+++" is sent inside one write with packet bytes on both sides, so no silent guard time
    // surrounds it.
    link.write(packet.left(3) + "+++" + packet.mid(3));
    link.read();
    EXPECT_EQ(link.modem.mode(), ModemSimulator::Mode::Data);
}

TEST(Modem, EndConnectFromThePcEndsTheCall)
{
    ModemLink link;
    link.dial("+7916");
    link.advance(1500);
    // Sent raw, with no CR or zero byte.
    link.write("end_connect");
    EXPECT_EQ(link.lines(), (Lines{"NO CARRIER"}));
    EXPECT_FALSE(link.modem.callUp());
}

TEST(Modem, RefusalsAsConfigured)
{
    struct Case {
        const char* name;
        int noCarrierAttempts;
        QStringList noCarrierNumbers;
        QStringList errorCommands;
        int speed;
        QList<QByteArray> script; // commands; "wait" advances past the dial delay
        Lines expected;           // lines other than echoes
    };
    const QList<Case> cases = {
        {"two failed attempts, then a call", 2, {}, {}, 9600,
         {"ATD+7916", "wait", "ATD+7916", "wait", "ATD+7916", "wait"},
         {"NO CARRIER", "NO CARRIER", "CONNECT 9600"}},
        {"a number that never answers", 0, {"+7000"}, {}, 9600,
         {"ATD+7000", "wait", "ATD+7916", "wait"},
         {"NO CARRIER", "CONNECT 9600"}},
        {"ERROR to AT", 0, {}, {"AT"}, 9600, {"AT", "AT\\Q0"}, {"ERROR", "OK"}},
        {"another speed", 0, {}, {}, 19200, {"ATD+7916", "wait"}, {"CONNECT 19200"}},
    };
    for (const Case& c : cases) {
        ModemOptions options = TestModem();
        options.noCarrierAttempts = c.noCarrierAttempts;
        options.noCarrierNumbers = c.noCarrierNumbers;
        options.errorCommands = c.errorCommands;
        options.connectSpeed = c.speed;
        // Echo is off, so expected lists only the modem's result lines.
        options.echo = false;
        ModemLink link(options);
        const QList<QByteArray> got = link.run(c.script);
        EXPECT_EQ(got, c.expected) << c.name;
        // Each script puts a "wait" after every dial, so the number of waits equals the number of
        // dials. The "ERROR to AT" case has none of either.
        EXPECT_EQ(link.modem.dialAttempts(), static_cast<int>(c.script.count("wait"))) << c.name;
    }
}

// The modem faults a dialling test needs: what reaches the PC for each, and
// which command lines the modem took in (its log, for the hang-up checks).
TEST(Modem, FaultsAsConfigured)
{
    struct Case {
        const char* name;
        void (*set)(ModemOptions&);
        QList<QByteArray> script; // as in RefusalsAsConfigured
        Lines expected; // every line, echoes included
    };
    const QList<Case> cases = {
        {"busy always",
         [](ModemOptions& m) { m.noCarrierAlways = true; },
         {"ATD+7916", "wait", "ATD+7916", "wait"},
         {"ATD+7916        ", "NO CARRIER", "ATD+7916        ", "NO CARRIER"}},
        {"silent", [](ModemOptions& m) { m.silent = true; }, {"AT", "ATD+7916", "wait"}, {}},
        {"garbage", [](ModemOptions& m) { m.garbage = true; }, {"AT", "AT\\Q0"}, {"#\x7f~%0\xfe?!", "#\x7f~%0\xfe?!"}},
    };
    for (const Case& c : cases) {
        ModemOptions options = TestModem();
        // Each case sets one fault through a captureless lambda, which converts to the plain
        // function pointer in Case.
        c.set(options);
        ModemLink link(options);
        const QList<QByteArray> got = link.run(c.script);
        EXPECT_EQ(got, c.expected) << c.name;
        // None of these faults ever lets a call connect.
        EXPECT_FALSE(link.modem.callUp()) << c.name;
        QStringList taken;
        for (const QByteArray& step : c.script) {
            if (step != "wait")
                taken << QString::fromLatin1(step);
        }
        // The log takes every command even when the modem stays silent or answers with garbage.
        // ATD entries appear without the padding blanks that dial() added.
        EXPECT_EQ(link.modem.commandLog(), taken) << c.name;
    }
}

// The carrier goes after exactly the given bytes of the call: the rest of the
// terminal's reply never arrives, "NO CARRIER" does, and the modem is back in
// command mode.
TEST(Modem, CarrierLostAfterTheGivenBytes)
{
    ModemOptions options = TestModem();
    options.dropCallAfterBytes = 40;
    options.echo = false;
    ModemLink link(options);
    link.dial("+7916");
    // Joining with '|' makes any extra line show up in the single string being compared.
    const QByteArray connect = link.advance(1500).join('|');
    ASSERT_EQ(connect, QByteArray("CONNECT 9600"));
    link.write(FramePacket(QByteArray::fromHex("0181010000")));
    const QByteArray got = link.read();
    EXPECT_TRUE(got.endsWith("\r\nNO CARRIER\r\n")) << got.toHex().toStdString();
    // 40 bytes of call data plus the 14 bytes of "\r\nNO CARRIER\r\n" make 54; sizeof also counts
    // the string's terminating zero, hence the - 1.
    EXPECT_EQ(got.size(), 40 + qsizetype(sizeof("\r\nNO CARRIER\r\n")) - 1);
    EXPECT_EQ(link.modem.mode(), ModemSimulator::Mode::Command);
    link.command("+++");
    link.command("ATH");
    link.read();
    // Because "+++" is sent without a CR, the modem logs it and the following ATH as one command
    // line.
    EXPECT_EQ(link.modem.commandLog().last(), QStringLiteral("+++ATH")) << "a hang-up after the carrier went";
}

} // namespace
} // namespace orbel::sim::test
