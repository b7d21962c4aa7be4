/*
 * Runs the command-line program's "update check" as a child process against an HTTP fixture and,
 * when a port is given, a simulated terminal that both answer from this test process. The
 * program's exit code, the JSON it prints and its error text are then checked. run() points
 * XDG_CONFIG_HOME at a fresh temporary folder, so each test sees only the settings it writes with
 * writeSettings. Waiting goes through test::ServeUntil rather than a plain blocking wait, because
 * this process must keep serving while the child runs.
 */
#include "common/HttpFixture.h"
#include "common/WaitFor.h"
#include "sim/Scheduler.h"
#include "sim/Simulator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orbel {
namespace {

// exitCode keeps -1 only until run() fills it; json is an empty object when standard output is not
// a JSON object, so lookups such as json["title"] then give empty strings.
struct UpdateRun {
    int exitCode = -1;
    QJsonObject json;
    QString err;
};

class CliUpdate : public ::testing::Test {
protected:
    // Runs "update ..." with its own configuration folder while this process
    // serves the update server and the simulated terminal.
    UpdateRun run(const QStringList& args)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The command reads its settings from this per-test folder, not the user's own, and the
        // first test checks that it creates nothing there.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(ORBELCONF_CLI), QStringList{"update"} + args);
        EXPECT_TRUE(process.waitForStarted());
        // Gives up after 20000 ms; the output read below is whatever arrived by then.
        EXPECT_TRUE(test::ServeUntil([&] { return process.state() == QProcess::NotRunning; }, 20000))
            << "the command hung";
        return {process.exitCode(), QJsonDocument::fromJson(process.readAllStandardOutput()).object(),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // Writes the settings file where the command looks for it under the per-test configuration
    // folder, replacing any earlier text.
    void writeSettings(const QByteArray& text)
    {
        // mkpath creates the "orbelconf" subfolder first; opening the file fails without it.
        QDir(m_config.path()).mkpath(QStringLiteral("orbelconf"));
        QFile file(m_config.filePath(QStringLiteral("orbelconf/SettingsUpdate.ini")));
        // ASSERT_TRUE in a void helper returns from the helper only; the calling test carries on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir m_config;
    test::HttpFixture m_server;
};

TEST_F(CliUpdate, ProgramAndTerminalFirmwareAsJson)
{
    // A two-line list whose row the test expects as current "2.3.55" and new "2.4.0".
    m_server.setFile(QStringLiteral("/downloads/TK-2611/confver.txt"), "2.3.55\r\n2.4.0\r\n");
    // The test expects "1.30" from the second entry, not "2.00" from the first.
    m_server.setFile(QStringLiteral("/downloads/TK-2611/2611ver.txt"), "20:2.00\r\n21:1.30\r\n");
    // Matches the simulator's GNSS version "CSM23 1.05", so row 2 must show no update and the file
    // "отсутствует".
    m_server.setFile(QStringLiteral("/downloads/TK-2611/nv08csmver.txt"), "CSM23:1.05\r\n");
    sim::TerminalOptions options;
    options.software = QStringLiteral("1.23");
    options.gnss = QStringLiteral("CSM23 1.05");
    sim::Scheduler clock;
    sim::Simulator terminal(options, clock);

    // "--server" and "--port" come from the command line here, so no settings file is needed.
    const UpdateRun r = run({"check", "--server", m_server.baseUrl(), "--port", terminal.slavePath()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.json["title"].toString(), "Доступно обновление!");
    const QJsonArray rows = r.json["rows"].toArray();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].toObject(), (QJsonObject{
                                      {"product", "program"},
                                      {"caption", "Программа конфигуратора версия"},
                                      {"available", true},
                                      {"current", "2.3.55"},
                                      {"new", "2.4.0"},
                                      {"file", "OrbelConf.zip"},
                                      {"link", m_server.baseUrl() + "/downloads/TK-2611/OrbelConf.zip"},
                                  }));
    EXPECT_EQ(rows[1].toObject()["new"].toString(), "1.30");
    EXPECT_EQ(rows[1].toObject()["link"].toString(), m_server.baseUrl() + "/downloads/TK-2611/2611rev2.1.tfw");
    EXPECT_FALSE(rows[2].toObject()["available"].toBool());
    EXPECT_EQ(rows[2].toObject()["file"].toString(), "отсутствует");
    // Checks that running with options alone writes no settings file.
    EXPECT_FALSE(QFile::exists(m_config.filePath(QStringLiteral("orbelconf/SettingsUpdate.ini"))))
        << "the command line leaves the settings alone";
}

TEST_F(CliUpdate, ServerFromTheSettingsAndFailures)
{
    // Here the server address comes only from the settings file; the single version served leaves
    // nothing to update.
    writeSettings("[Update]\nServer=" + m_server.baseUrl().toUtf8() + "\n");
    m_server.setFile(QStringLiteral("/downloads/TK-2611/confver.txt"), "2.3.55");
    const UpdateRun fromSettings = run({"check"});
    ASSERT_EQ(fromSettings.exitCode, 0) << fromSettings.err.toStdString();
    EXPECT_EQ(fromSettings.json["title"].toString(), "Обновления отсутствуют!");

    // No server listens on this port, so the check fails with exit 1 and reports the same title in
    // the JSON and on standard error.
    const UpdateRun down = run({"check", "--server", QStringLiteral("http://127.0.0.1:%1").arg(test::ClosedPort())});
    EXPECT_EQ(down.exitCode, 1);
    EXPECT_EQ(down.json["title"].toString(), "Ошибка обновления!");
    EXPECT_TRUE(down.err.contains("Ошибка обновления!"));

    // Replaces the settings with ones that have no Server key.
    writeSettings("[Update]\nAutoUpdate=1\n");
    const UpdateRun unset = run({"check"});
    EXPECT_EQ(unset.exitCode, 1);
    EXPECT_TRUE(unset.err.contains("Адрес сервера обновлений не задан")) << unset.err.toStdString();

    // A server address with the ftp scheme is a failure (1), not a usage error.
    EXPECT_EQ(run({"check", "--server", "ftp://x"}).exitCode, 1);
    // Usage errors exit with 2: no subcommand, an unknown option, and "--port" with no value.
    EXPECT_EQ(run({}).exitCode, 2);
    EXPECT_EQ(run({"check", "--verbose"}).exitCode, 2);
    EXPECT_EQ(run({"check", "--port"}).exitCode, 2);
}

// A server that sends its headers and then a byte every half second holds
// each request no longer than its own limit: the whole check ends within the
// stated bound (12 s for its four requests), the lists it never got read as empty.
TEST_F(CliUpdate, TricklingServerEndsWithinTheDeadline)
{
    sim::TerminalOptions options;
    options.software = QStringLiteral("1.23");
    options.gnss = QStringLiteral("CSM23 1.05");
    sim::Scheduler clock;
    sim::Simulator terminal(options, clock);
    for (const char* path :
         {"/downloads/TK-2611/confver.txt", "/downloads/TK-2611/2611ver.txt", "/downloads/TK-2611/nv08csmver.txt"})
        m_server.setTrickle(QString::fromLatin1(path));
    // The bound the command states for its four requests, measured around the whole run including
    // process start.
    constexpr qint64 kCheckDeadlineMs = 12000;
    struct Case {
        const char* name;
        QStringList args;
    };
    // Without a port only the program list is fetched; with one, every list is fetched.
    const Case cases[] = {
        {"program list", {"check", "--server", m_server.baseUrl()}},
        {"every list", {"check", "--server", m_server.baseUrl(), "--port", terminal.slavePath()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer timer;
        timer.start();
        const UpdateRun r = run(c.args);
        EXPECT_LT(timer.elapsed(), kCheckDeadlineMs);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        // The lists that never arrived count as empty, so the check still succeeds and reports no
        // updates.
        EXPECT_EQ(r.json["title"].toString(), "Обновления отсутствуют!");
    }
}

} // namespace
} // namespace orbel
