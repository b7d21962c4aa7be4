#include "common/LinkTraffic.h"
#include "common/NoticeSession.h"
#include "e2e/SessionTestKit.h"

#include "link/PortSearch.h"
#include "link/SerialComm.h"
#include "sim/Scheduler.h"
#include "sim/Simulator.h"

#include <QFile>
#include <gtest/gtest.h>

#include <sys/fsuid.h>

#include <algorithm>
#include <vector>

namespace orbel::test {
namespace {

sim::TerminalOptions Terminal(const char* imei)
{
    sim::TerminalOptions options;
    options.baud = 0;
    options.imei = QLatin1String(imei);
    // A zero low byte ends the four-character type text inside its field.
    options.identifier = 0x00ABCD00;
    return options;
}

// The search over a set of ports the test plugs and unplugs.
class PortSearchWatch : public ::testing::Test {
protected:
    PortSearchWatch()
    {
        session.setPortCandidates([this] { return ports; });
        QObject::connect(&session, &TerminalSession::searchFinished, [this](const QStringList& f) { listed = f; });
        QObject::connect(&session, &TerminalSession::searchRestarted, [this] {
            ++restarts;
            listed.clear();
        });
        QObject::connect(&session, &TerminalSession::searchPortsMissing, [this](bool m) { missing = m; });
        QObject::connect(&session, &TerminalSession::searchPortDenied, [this](const QString& p) { denied << p; });
    }

    // Counts the probes this terminal receives and watches its line.
    void plug(sim::Simulator& terminal)
    {
        traffic.watch(terminal);
        terminals.push_back(&terminal);
    }
    // Probe steps until the pass ends with the list shown; each waits until
    // its probe, if any, was answered and the answer read.
    void passUntilListed(int expected)
    {
        for (int step = 0; step < 2 * expected + 2 && int(listed.size()) != expected; ++step) {
            session.searchTick();
            ASSERT_TRUE(WaitFor([&] {
                return traffic.requests == traffic.sent
                       && std::all_of(terminals.begin(), terminals.end(),
                                      [](const sim::Simulator* t) { return t->outputDrained(); });
            }));
        }
        ASSERT_EQ(int(listed.size()), expected) << listed.join(QLatin1Char(' ')).toStdString();
    }
    void watchStep()
    {
        for (int i = 0; i < PortSearch::kWatchSteps; ++i)
            session.searchTick();
    }

    RecordingPrompts prompts{false};
    NoticeSession session{prompts};
    LinkTraffic traffic{session};
    std::vector<const sim::Simulator*> terminals;
    sim::Scheduler clock;
    QStringList ports;
    QStringList listed;
    QStringList denied;
    int restarts = 0;
    bool missing = false;
};

TEST_F(PortSearchWatch, ListFollowsTerminalsPluggedAndUnplugged)
{
    sim::Simulator first(Terminal("111111111111111"), clock);
    sim::Simulator second(Terminal("222222222222222"), clock);
    plug(first);
    plug(second);
    ports = {first.slavePath()};
    session.startPortSearch();
    passUntilListed(1);

    // Plugged in while the list is shown: probed and added after the first.
    ports << second.slavePath();
    watchStep();
    ASSERT_TRUE(WaitFor([&] { return session.foundDevices().size() == 2; }));
    session.searchTick();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("111111111111111=") + first.slavePath(),
                                   QStringLiteral("222222222222222=") + second.slavePath()}));
    EXPECT_EQ(session.foundTerminals().at(1).type, QStringLiteral("2611"));

    // Unplugged: it leaves the list at the next look.
    ports.removeFirst();
    session.searchTick();
    EXPECT_EQ(listed.size(), 2) << "not before the ports are looked at";
    watchStep();
    EXPECT_EQ(listed, QStringList{QStringLiteral("222222222222222=") + second.slavePath()});
    EXPECT_EQ(restarts, 0);

    // The last one gone: searching again.
    ports.clear();
    watchStep();
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(session.foundDevices().isEmpty());
    EXPECT_EQ(session.connectionState(), ConnectionState::Searching);
    ports << first.slavePath();
    passUntilListed(1);
    ASSERT_TRUE(session.connectFound(0));
    EXPECT_EQ(session.portName(), first.slavePath());
}

TEST_F(PortSearchWatch, NoPortForSomeSecondsAsksForTheTerminal)
{
    session.startPortSearch();
    for (int step = 1; step < PortSearch::kNoPortSteps; ++step)
        session.searchTick();
    EXPECT_FALSE(missing);
    session.searchTick();
    EXPECT_TRUE(missing);

    sim::Simulator terminal(Terminal("333333333333333"), clock);
    plug(terminal);
    ports = {terminal.slavePath()};
    session.searchTick();
    EXPECT_FALSE(missing);
    passUntilListed(1);
}

// Opens files as an unprivileged user would while it lives.
class UnprivilegedFiles {
public:
    UnprivilegedFiles() { setfsuid(65534); }
    ~UnprivilegedFiles() { setfsuid(0); }
    UnprivilegedFiles(const UnprivilegedFiles&) = delete;
    UnprivilegedFiles& operator=(const UnprivilegedFiles&) = delete;
};

TEST_F(PortSearchWatch, PortThisUserMayNotOpenSaysHowToGetAccess)
{
    sim::Simulator terminal(Terminal("444444444444444"), clock);
    const QString path = terminal.slavePath();
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    ports = {path};
    {
        UnprivilegedFiles user;
        if (QFile(path).open(QIODevice::ReadWrite))
            GTEST_SKIP() << "file access is not checked here";
        session.startPortSearch();
        session.searchTick();
        session.searchTick();
        session.searchTick(); // the second pass does not repeat it
        EXPECT_EQ(denied, QStringList{path});
        EXPECT_TRUE(session.foundDevices().isEmpty());

        EXPECT_FALSE(session.connectToPort(path));
    }
    const QString hint = PortPermissionHint(path);
    EXPECT_TRUE(hint.contains(QLatin1String("dialout")));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Не удается подключиться к устройству!\n") + hint});

    // A port that is not there says only that it could not connect.
    prompts.boxes.clear();
    session.startPortSearch();
    EXPECT_FALSE(session.connectToPort(QStringLiteral("/dev/orbelconf-no-such-port")));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Не удается подключиться к устройству!")});
}

} // namespace
} // namespace orbel::test
