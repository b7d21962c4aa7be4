/*
 * Tests UpdateCheck, which fetches version lists over HTTP from the server named in the program
 * settings and compares them with the program's own version and the connected terminal's firmware
 * and module versions. It reports the outcome through resultReady and finished. The fixture serves
 * files from an in-process HttpFixture, fixes the clock, supplies terminal versions through a
 * callback that reads m_terminal at check time, and collects every result. A check starts from
 * checkNow(), or from arm() followed by tick() calls, and runToEnd waits on the finished count so
 * each step drives one check to its end.
 */
#include "common/FakeSecretStore.h"
#include "common/HttpFixture.h"
#include "common/WaitFor.h"

#include "program_settings/ProgramSettingsStore.h"
#include "update/UpdateCheck.h"

#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orbel::update {
namespace {

using test::HttpFixture;

// The fixed clock makes the last-check date predictable.
const QDateTime kNow(QDate(2026, 12, 13), QTime(12, 0));

class UpdateCheckTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so m_dir and m_secrets exist before m_settings uses
    // them, and m_settings before m_check; reordering the fields would break this initializer
    // list.
    UpdateCheckTest()
        : m_settings(m_dir.filePath(QStringLiteral("SettingsUpdate.ini")), &m_secrets)
        , m_check(m_settings, QStringLiteral("2.3.55"))
    {
        m_settings.values().updateServer = m_server.baseUrl();
        m_check.setClock([] { return kNow; });
        // The callback reads m_terminal at each check, so a test may change it between checks.
        m_check.setTerminalVersions([this] { return m_terminal; });
        QObject::connect(&m_check, &UpdateCheck::resultReady, [this](const UpdateResult& r) { m_results << r; });
        QObject::connect(&m_check, &UpdateCheck::finished, [this] { ++m_finished; });
    }

    // Runs the check to its end (the requests are answered by this process).
    void runToEnd(const std::function<void()>& start)
    {
        // Taking the count before start() also catches a check that finishes inside start()
        // itself.
        const int before = m_finished;
        start();
        // A failed ASSERT here returns from the helper only; the test goes on and then fails on
        // its own expectations.
        ASSERT_TRUE(test::WaitFor([&] { return m_finished > before; }));
    }

    void publish2611()
    {
        // The listed 2.4.0 is newer than the running 2.3.55.
        m_server.setFile(kProgramListPath, "2.3.55\r\n2.4.0\r\n");
        // With terminal hardware 2.1 only the 21: lines count, so 1.30 is offered over 1.23, while
        // 2.00 under 20: is passed over.
        m_server.setFile(QStringLiteral("/downloads/TK-2611/2611ver.txt"), "20:2.00\r\n21:1.23\r\n21:1.30\r\n");
        // Module CSM23 1.06 is newer than the terminal's CSM23 1.05.
        m_server.setFile(kGnssListPath, "CSM23:1.06\r\n");
    }

    QTemporaryDir m_dir;
    HttpFixture m_server;
    test::FakeSecretStore m_secrets;
    ProgramSettingsStore m_settings;
    UpdateCheck m_check;
    TerminalVersions m_terminal{"2611", "2.1", "1.23", "CSM23 1.05"};
    QList<UpdateResult> m_results;
    int m_finished = 0;
};

TEST_F(UpdateCheckTest, ManualCheckOffersProgramFirmwareAndModule)
{
    publish2611();
    runToEnd([&] { m_check.checkNow(); });
    ASSERT_EQ(m_results.size(), 1);
    const UpdateResult& r = m_results.first();
    EXPECT_EQ(r.title, kTitleAvailable);
    EXPECT_TRUE(r.reachable);
    const auto& program = r.records[ProgramRow];
    EXPECT_TRUE(program.available);
    EXPECT_EQ(program.newVersion, QStringLiteral("2.4.0"));
    EXPECT_EQ(program.fileName, QStringLiteral("OrbelConf.zip"));
    const auto& firmware = r.records[TerminalRow];
    EXPECT_TRUE(firmware.available);
    EXPECT_EQ(firmware.newVersion, QStringLiteral("1.30"));
    // The record's link is joined to the server address by FullLink.
    EXPECT_EQ(FullLink(r.server, firmware.link).toString(),
              m_server.baseUrl() + QStringLiteral("/downloads/TK-2611/2611rev2.1.tfw"));
    EXPECT_EQ(r.records[ModuleRow].fileName, QStringLiteral("nv08_p2_CSM_106.nvp"));
    EXPECT_EQ(m_settings.values().dateTimeLastUpdate, QStringLiteral("13.12.2026 12:00:00"));
    // Reading the settings file back proves the result step wrote the settings to disk.
    EXPECT_TRUE(ProgramSettings(m_settings.file().filePath()).exists()) << "the result step saves the settings";
}

TEST_F(UpdateCheckTest, Rtk2614AndTitlesWhenNothingIsNew)
{
    // Program, firmware and module are all current, so the first check offers nothing.
    m_terminal = {"2614", "2.1", "1.05", "1.05"};
    m_server.setFile(kProgramListPath, "2.3.55");
    m_server.setFile(QStringLiteral("/downloads/TK-2614/2614ver.txt"), "21:1.05");
    // A 2614 terminal looks up the RTK list, and this check shows the GNSS list not fetched.
    m_server.setFile(kRtkListPath, "2:3.04\r\n");
    runToEnd([&] { m_check.checkNow(); });
    ASSERT_EQ(m_results.size(), 1);
    EXPECT_EQ(m_results[0].title, kTitleNone);
    EXPECT_FALSE(m_results[0].anyAvailable);
    EXPECT_TRUE(m_server.servedPaths().contains(kRtkListPath));
    EXPECT_FALSE(m_server.servedPaths().contains(kGnssListPath));

    // The added 2:0.07 line yields a module offer with the RTK file name and its fixed path.
    m_server.setFile(kRtkListPath, "2:3.04\r\n2:0.07\r\n");
    runToEnd([&] { m_check.checkNow(); });
    ASSERT_EQ(m_results.size(), 2);
    EXPECT_EQ(m_results[1].title, kTitleAvailable);
    EXPECT_FALSE(m_results[1].records[ProgramRow].available);
    EXPECT_EQ(m_results[1].records[ModuleRow].fileName, QStringLiteral("NV08C_RTK_FW_ 007.bin"));
    EXPECT_EQ(m_results[1].records[ModuleRow].link, kRtkFilePath);
}

TEST_F(UpdateCheckTest, UnreachableServer)
{
    // A closed local port makes the connection fail at once rather than after a timeout.
    m_settings.values().updateServer = QStringLiteral("http://127.0.0.1:%1").arg(test::ClosedPort());
    runToEnd([&] { m_check.checkNow(); });
    ASSERT_EQ(m_results.size(), 1) << "a manual check always shows its result";
    EXPECT_EQ(m_results[0].title, kTitleFailed);
    EXPECT_TRUE(m_settings.values().dateTimeLastUpdate.isEmpty()) << "no server, no last-check date";

    // The same silently for the automatic check.
    m_check.arm(true);
    runToEnd([&] {
        for (int i = 0; i < 11; ++i)
            m_check.tick();
    });
    EXPECT_EQ(m_results.size(), 1);
}

TEST_F(UpdateCheckTest, SelfSignedCertificateFailsTheCheckUntilTrusted)
{
    // The true argument makes the fixture serve HTTPS with its own self-signed certificate.
    HttpFixture https(true);
    https.setFile(kProgramListPath, "2.4.0");
    m_settings.values().updateServer = https.baseUrl();
    // Empty terminal versions leave only the program list to fetch.
    m_terminal = {};
    runToEnd([&] { m_check.checkNow(); });
    ASSERT_EQ(m_results.size(), 1);
    EXPECT_EQ(m_results[0].title, kTitleFailed) << "a certificate error is never ignored";
    // The handshake fails before any request reaches the fixture.
    EXPECT_TRUE(https.requests.isEmpty());

    // The same server with its certificate trusted (a new check: the failed
    // connection's settings are kept for a while): the fixture itself works.
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = saved;
    trusting.addCaCertificate(QSslCertificate(HttpFixture::fixtureCertificatePem()));
    QSslConfiguration::setDefaultConfiguration(trusting);
    // A fresh UpdateCheck opens new connections under the trusting default configuration.
    UpdateCheck trusted(m_settings, QStringLiteral("2.3.55"));
    QList<UpdateResult> results;
    QObject::connect(&trusted, &UpdateCheck::resultReady, [&](const UpdateResult& r) { results << r; });
    trusted.checkNow();
    const bool ended = test::WaitFor([&] { return !results.isEmpty(); });
    // The default is put back before the ASSERT, so a failure here does not leave the trust in
    // place for later tests.
    QSslConfiguration::setDefaultConfiguration(saved);
    ASSERT_TRUE(ended);
    EXPECT_EQ(results[0].title, kTitleAvailable);
}

TEST_F(UpdateCheckTest, ServerAddressMustBeSetAndHttp)
{
    QSignalSpy notices(&m_check, &UpdateCheck::notice);
    // An empty address, a non-HTTP scheme and a missing scheme are each refused with a notice.
    // finished is still emitted, which is what runToEnd waits for.
    for (const char* address : {"", "ftp://example.org", "example.org/x"}) {
        m_settings.values().updateServer = QString::fromUtf8(address);
        runToEnd([&] { m_check.checkNow(); });
    }
    EXPECT_EQ(notices.count(), 3);
    EXPECT_EQ(notices.first().first().value<Notice>().text, kNoServerText);
    EXPECT_TRUE(m_results.isEmpty());
    EXPECT_TRUE(m_server.requests.isEmpty());
}

TEST_F(UpdateCheckTest, BadListsOfferNothing)
{
    const QByteArray huge = QByteArray(kMaxListBytes + 10, '9') + "\r\n2.9.0\r\n";
    struct Case {
        const char* name;
        QByteArray program;
        QByteArray firmware;
        QByteArray module;
    };
    const Case cases[] = {
        {"blank", "\r\n\r\n  \r\n", "\r\n", ""},
        {"garbage", "\xff\xfe<html>2.x</html>", "21:\r\n:1.99\r\nzz", "CSM23\r\n:"},
        {"huge", huge, huge, huge},
    };
    // Each case replaces all three lists. Blank, garbled and oversized lists must give "nothing
    // new" rather than a failed check.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_server.setFile(kProgramListPath, c.program);
        m_server.setFile(QStringLiteral("/downloads/TK-2611/2611ver.txt"), c.firmware);
        m_server.setFile(kGnssListPath, c.module);
        m_results.clear();
        runToEnd([&] { m_check.checkNow(); });
        ASSERT_EQ(m_results.size(), 1);
        EXPECT_EQ(m_results[0].title, kTitleNone);
    }
    // Missing lists: the server answers 404 for each.
    HttpFixture empty;
    // The new fixture serves no files, so every list request gets 404 and the result is still
    // kTitleNone.
    m_settings.values().updateServer = empty.baseUrl();
    m_results.clear();
    runToEnd([&] { m_check.checkNow(); });
    ASSERT_EQ(m_results.size(), 1);
    EXPECT_EQ(m_results[0].title, kTitleNone);
}

TEST_F(UpdateCheckTest, AutomaticCheckStartsOnTheEleventhTickAndShowsOnlyNews)
{
    m_server.setFile(kProgramListPath, "2.3.55");
    EXPECT_FALSE(m_check.arm(true)) << "the main timer runs already";
    // The first ten ticks only count down, and no request is made before the eleventh.
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(m_check.tick());
    EXPECT_TRUE(m_server.requests.isEmpty());
    runToEnd([&] { EXPECT_TRUE(m_check.tick()); });
    // pending() is false again once the check has ended.
    EXPECT_FALSE(m_check.pending());
    EXPECT_TRUE(m_results.isEmpty()) << "nothing new: nothing shown";
    EXPECT_TRUE(m_settings.values().dateTimeLastUpdate.isEmpty()) << "no result step, no date";

    publish2611();
    // Armed again, the same eleven ticks run a new check, which this time finds news and shows it.
    m_check.arm(true);
    runToEnd([&] {
        for (int i = 0; i < 11; ++i)
            m_check.tick();
    });
    ASSERT_EQ(m_results.size(), 1);
    EXPECT_TRUE(m_results[0].records[TerminalRow].available);
}

TEST_F(UpdateCheckTest, CancelledDialogStartsTheTimerOnlyForACheckAlreadyArmed)
{
    // The first arm(false) returns false; only after that does the second return true.
    EXPECT_FALSE(m_check.arm(false));
    EXPECT_TRUE(m_check.arm(false));
}

TEST_F(UpdateCheckTest, WeeklyPeriodStillChecksFirmwareButNotTheProgram)
{
    publish2611();
    // With the period setting at 2 and the last check six days back, the program list is skipped
    // but the terminal firmware list is still fetched.
    m_settings.values().timeUpdate = 2;
    m_settings.values().dateTimeLastUpdate = LastCheckText(kNow.addDays(-6));
    m_check.arm(true);
    runToEnd([&] {
        for (int i = 0; i < 11; ++i)
            m_check.tick();
    });
    EXPECT_FALSE(m_server.servedPaths().contains(kProgramListPath));
    EXPECT_TRUE(m_server.servedPaths().contains(QStringLiteral("/downloads/TK-2611/2611ver.txt")));
    ASSERT_EQ(m_results.size(), 1);
    EXPECT_FALSE(m_results[0].records[ProgramRow].available);
}

// Every connection arms a check; the program is looked for once a run, so the
// same program update is not offered at each connection.
TEST_F(UpdateCheckTest, ProgramIsCheckedOnceARunAtEachStart)
{
    publish2611();
    // Period 0 lets each connection check, yet the program list is fetched once in the run.
    m_settings.values().timeUpdate = 0;
    for (int connection = 0; connection < 2; ++connection) {
        m_check.arm(true);
        runToEnd([&] {
            for (int i = 0; i < 11; ++i)
                m_check.tick();
        });
    }
    // servedPaths records each request, so a single entry shows the second connection did not
    // fetch the program list.
    EXPECT_EQ(m_server.servedPaths().count(kProgramListPath), 1);
    ASSERT_EQ(m_results.size(), 2);
    EXPECT_TRUE(m_results[0].records[ProgramRow].available);
    EXPECT_FALSE(m_results[1].records[ProgramRow].available);
    EXPECT_TRUE(m_results[1].records[TerminalRow].available) << "the terminal's firmware at every connection";
}

TEST_F(UpdateCheckTest, TerminalOfOtherTypeOrUnreadableFirmwareFetchesNoFirmwareList)
{
    publish2611();
    // Neither the other type 2615 nor the firmware text "1.2a", which is not a number, may lead to
    // a 2611ver.txt request.
    for (const TerminalVersions& t : {TerminalVersions{"2615", "2.1", "1.23", "---"},
                                      TerminalVersions{"2611", "2.1", "1.2a", "---"}}) {
        m_terminal = t;
        runToEnd([&] { m_check.checkNow(); });
    }
    // Matching by suffix catches the request whatever prefix its path has.
    for (const QString& path : m_server.servedPaths())
        EXPECT_FALSE(path.endsWith(QLatin1String("2611ver.txt"))) << path.toStdString();
}

TEST_F(UpdateCheckTest, ProxyWithBasicAuthorization)
{
    HttpFixture proxy;
    proxy.requireProxyLogin(QStringLiteral("operator"), QStringLiteral("s3cret"));
    proxy.setFile(kProgramListPath, "2.4.0");
    ProgramSettingsValues& s = m_settings.values();
    // The update server's host is resolved by the proxy, never by us.
    s.updateServer = QStringLiteral("http://updates.invalid");
    s.useProxy = true;
    // The address has zero-padded parts and spaces, and the port is padded to five places with
    // spaces; the check must read both into a working host and port.
    s.proxyAddress = QStringLiteral("127.000.000.  1");
    s.proxyPort = QStringLiteral("%1").arg(proxy.port(), 5, 10, QLatin1Char(' '));
    s.proxyAuthorization = true;
    s.proxyLogin = QStringLiteral("operator");
    s.proxyPassword = QStringLiteral("wrong");
    m_terminal = {};
    runToEnd([&] { m_check.checkNow(); });
    ASSERT_EQ(m_results.size(), 1);
    // A wrong password is refused by the proxy, and the check reports failure.
    EXPECT_EQ(m_results[0].title, kTitleFailed);
    EXPECT_GT(proxy.authRefusals, 0);

    s.proxyPassword = QStringLiteral("s3cret");
    runToEnd([&] { m_check.checkNow(); });
    ASSERT_EQ(m_results.size(), 2);
    EXPECT_EQ(m_results[1].title, kTitleAvailable);
    // Through a proxy the request line carries the full URL of the list rather than just a path.
    EXPECT_EQ(proxy.requests.last().target, "http://updates.invalid/downloads/TK-2611/confver.txt");
    // Basic authorization sends base64 of login:password.
    EXPECT_EQ(proxy.requests.last().proxyAuthorization, "Basic " + QByteArray("operator:s3cret").toBase64());
}

} // namespace
} // namespace orbel::update
