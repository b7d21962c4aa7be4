/*
 * Tests the identify and ports subcommands without a simulator, using a hand-built reply.
 * FakeTerminal owns a pseudo-terminal and watches its master side with a socket notifier. Whenever
 * the framed identity query shows up in what it has read, it counts the query and writes a short
 * noise prefix followed by the reply in pieces of a set size. The tool therefore has to find the
 * frame in a split, noisy stream. IdentityReply fills an 88-byte identity slot at fixed offsets,
 * and the tests compare the tool's JSON, or its exit code and stderr message.
 */
#include "common/ServedCli.h"
#include "link/Packet.h"
#include "sim/PseudoTerminal.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>

#include <gtest/gtest.h>

#include <unistd.h>

namespace orbel {
namespace {

// A terminal that answers the identity query on a pseudo-terminal with the
// given reply, written in pieces of the given size after some noise.
class FakeTerminal {
public:
    // m_pty is declared before m_notifier, so the master descriptor exists when the notifier is
    // built from it.
    FakeTerminal(QByteArray reply, int piece)
        : m_reply(std::move(reply))
        , m_piece(piece)
        , m_notifier(m_pty.masterFd(), QSocketNotifier::Read)
    {
        // The lambda keeps this, so a FakeTerminal must stay where it was built while the event
        // loop runs.
        QObject::connect(&m_notifier, &QSocketNotifier::activated, [this] { onReadable(); });
    }

    QString path() const { return m_pty.slavePath(); }
    int queries() const { return m_queries; }

private:
    void onReadable()
    {
        // Reads pile up, because the query can arrive split over several notifications.
        m_received.append(m_pty.readAvailable());
        const QByteArray query = FramePacket(QByteArray::fromHex("0181010000"));
        // Each complete query found is removed along with everything before it; a partial query
        // stays buffered until the next read completes it.
        for (qsizetype at; (at = m_received.indexOf(query)) >= 0;) {
            m_received.remove(0, at + query.size());
            ++m_queries;
            // An empty reply makes a silent terminal that still counts the query.
            if (m_reply.isEmpty())
                continue;
            const QByteArray answer = QByteArray("\x5a\xa5 noise") + m_reply;
            // Pieces are m_piece bytes long, with a shorter last one; a 100-byte answer in pieces
            // of 7 takes 14 full writes and one of 2 bytes.
            for (qsizetype i = 0; i < answer.size(); i += m_piece)
                ASSERT_EQ(::write(m_pty.masterFd(), answer.constData() + i, size_t(std::min<qsizetype>(m_piece, answer.size() - i))),
                          std::min<qsizetype>(m_piece, answer.size() - i));
        }
    }

    sim::PseudoTerminal m_pty;
    QByteArray m_reply;
    int m_piece;
    QSocketNotifier m_notifier;
    QByteArray m_received;
    int m_queries = 0;
};

using CliRun = test::ServedCliRun;
using test::RunServedCli;

QByteArray IdentityReply()
{
    // Zero-filled, so each text field ends at the first zero after its characters.
    QByteArray slot(88, '\0');
    slot.replace(0, 4, "2612");
    // Read little-endian, these four bytes give the id 100000000 in the expected JSON, and those
    // at 84 give the mileage 123456.
    slot.replace(4, 4, QByteArray::fromHex("00e1f505"));
    slot.replace(8, 9, "HW-1.2.34"); // 9 characters: over the limit, its last one starts the software field
    slot.replace(18, 6, "SW 7.1");   // behind a zero: not part of the software text
    slot.replace(36, 4, "GNSS");
    slot.replace(52, 3, "GSM");
    slot.replace(68, 15, "861234567890123");
    slot.replace(84, 4, QByteArray::fromHex("40e20100"));
    // The 0x81 reply code goes before the slot, and the whole is framed like the query.
    return FramePacket(char(0x81) + slot);
}

TEST(CliIdentify, PrintsTheIdentityAsJson)
{
    // From one byte per write up to the whole reply in one write.
    for (const int piece : {1, 7, 4096}) {
        SCOPED_TRACE(piece);
        FakeTerminal terminal(IdentityReply(), piece);
        const CliRun run = RunServedCli({"identify", "--port", terminal.path()});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // A single query means the tool did not retry after a good answer.
        EXPECT_EQ(terminal.queries(), 1);
        const QJsonObject json = QJsonDocument::fromJson(run.out).object();
        const QJsonObject expected{
            {"type", "2612"}, {"id", 100000000}, {"hw", "err"}, {"sw", "4"}, {"gnss", "GNSS"},
            {"gsm", "GSM"}, {"imei", "861234567890123"}, {"mileage", 123456},
        };
        EXPECT_EQ(json, expected) << run.out.toStdString();
    }
}

TEST(CliIdentify, Failures)
{
    struct Case {
        const char* name;
        QStringList args;
        int exitCode;
        QString message;
    };
    FakeTerminal silent({}, 1);
    // Only the reply code, with none of the 88 slot bytes, which the first case expects to be
    // reported as 0 of 88.
    FakeTerminal bare(FramePacket(QByteArray(1, char(0x81))), 1);
    FakeTerminal cut(FramePacket(char(0x81) + QByteArray("2612", 4)), 1);
    const Case cases[] = {
        {"bare reply code", {"identify", "--port", bare.path()}, 1, "Неполный ответ устройства: 0 байт из 88"},
        {"identity cut short", {"identify", "--port", cut.path()}, 1, "Неполный ответ устройства: 4 байт из 88"},
        {"port that does not open", {"identify", "--port", "/dev/ttyNOTHERE7"}, 1, "Не удается подключиться к устройству!"},
        {"no answer", {"identify", "--port", silent.path()}, 1, "Устройство не отвечает!"},
        {"no port", {"identify"}, 2, "one --port P is required"},
        {"port without a path", {"identify", "--port"}, 2, "--port needs a value"},
        {"unknown option", {"identify", "--port", "/dev/null", "--fast"}, 2, "unknown option --fast"},
        {"stray argument", {"identify", "--port", "/dev/null", "extra"}, 2, "unexpected argument extra"},
        {"two ports", {"identify", "--port", "/a", "--port", "/b"}, 2, "one --port P is required"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = RunServedCli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    // The silent terminal is asked exactly once before the tool gives up.
    EXPECT_EQ(silent.queries(), 1);
}

TEST(CliPorts, ListsGivenPathsAfterUsbPorts)
{
    const CliRun run = RunServedCli({"ports", "--port", "/tmp/sim-a", "--port", "/tmp/sim-b"});
    ASSERT_EQ(run.exitCode, 0);
    // Any USB ports on the machine come first, so only the last two lines are checked.
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[lines.size() - 2], "/tmp/sim-a");
    EXPECT_EQ(lines.last(), "/tmp/sim-b");
    // ports takes no positional arguments, so a stray one is a usage error.
    EXPECT_EQ(RunServedCli({"ports", "extra"}).exitCode, 2);
}

} // namespace
} // namespace orbel
