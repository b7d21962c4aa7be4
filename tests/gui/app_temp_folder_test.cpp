#include "app_gui_fixture.h"

#include "common/WaitFor.h"

#include "app/DeviceReadsDesk.h"
#include "device_files/ui/TErrorLogForm.h"
#include "link/PrivateTempFolder.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <unistd.h>

namespace orbel::guitest {
namespace {

class TempFolder : public MainWindowFixture {
protected:
    TempFolder()
        : MainWindowFixture(defaultTerminalOptions(), Whole::Program)
    {
    }
};

// The error log copy and its raw data lie in a folder of this run inside the
// user's private folder; the program's exit path takes the folder away.
TEST_F(TempFolder, FilesOfTheRunGoWhenTheProgramEnds)
{
    connectTerminal();
    action("ErrorLogItem")->trigger();
    ASSERT_TRUE(until([&] { return m_app->deviceReads().errorLogForm()->isVisible(); }));
    const QString folder = m_session->tempFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(QFileInfo(folder).absolutePath(), QFileInfo(PrivateTempFolder()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("LogError.txt"))));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("raw_data"))));

    m_main.reset();
    m_session.reset();
    m_app.reset();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// The run folders the program left in the private folder of TMPDIR `temp`.
QStringList RunFolders(const QString& temp)
{
    return QDir(QDir(temp).filePath(QStringLiteral("orbelconf-%1").arg(::getuid())))
        .entryList({QStringLiteral("run-*")}, QDir::Dirs);
}

// SIGTERM (as a desktop session's end sends it) ends the program through the
// same exit path: its run folder goes too.
TEST(TempFolderOnSignal, TermEndsTheProgramAndRemovesItsFolder)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TMPDIR"), scratch.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), scratch.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("HOME"), scratch.path());
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ORBELCONF_APP), {QStringLiteral("--demo")});
    ASSERT_TRUE(program.waitForStarted());
    // The program makes its folder as it starts.
    ASSERT_TRUE(test::WaitFor(
        [&] { return !RunFolders(scratch.path()).isEmpty() || program.state() == QProcess::NotRunning; }, 20'000));
    ASSERT_EQ(RunFolders(scratch.path()).size(), 1) << program.readAllStandardError().toStdString();

    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(20'000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(RunFolders(scratch.path()), QStringList());
}

} // namespace
} // namespace orbel::guitest
