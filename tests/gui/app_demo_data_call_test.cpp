#include "app_gui_fixture.h"

#include "link/DataCall.h"
#include "link/ui/TCSDForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace orbel::guitest {
namespace {

// A newcomer with --demo dials the simulated modem from the data call window
// and reads the far terminal's configuration through the call; the ports
// given with --port are offered as modem ports too.
TEST(DemoDataCall, DialsTheDemoModemAndReadsTheConfigurationThroughTheCall)
{
    QTemporaryDir dir;
    test::RecordingPrompts prompts;
    test::GivenFiles files;
    RecordingClipboard clipboard;
    app::LaunchOptions launch;
    launch.demo = true;
    launch.extraPorts = {QStringLiteral("/dev/ttyS-given")};
    launch.prompts = &prompts;
    launch.files = &files;
    launch.clipboard = &clipboard;
    launch.settingsPath = dir.filePath(QStringLiteral("SettingsUpdate.ini"));
    launch.realTimers = false;
    app::Application app(launch);
    TerminalSession& session = app.session();
    session.setWorkingDirectory(dir.path());

    TCSDForm& form = *app.mainForm().csdForm();
    auto* ports = form.findChild<QComboBox*>(QStringLiteral("ComboBoxPortCSD"));
    ASSERT_TRUE(ports);
    ASSERT_FALSE(app.demoModemPort().isEmpty());
    EXPECT_EQ(ports->itemText(0), app.demoModemPort()) << "the demo modem comes first";
    EXPECT_NE(ports->findText(QStringLiteral("/dev/ttyS-given")), -1);

    form.show();
    QTest::keyClicks(form.findChild<QLineEdit*>(QStringLiteral("NomerEdit")), QStringLiteral("79161234567"));
    form.findChild<QPushButton*>(QStringLiteral("ConnectButton"))->click();
    // The modem answers within its connect delay; the dialling limits are not reached.
    ASSERT_TRUE(test::WaitFor([&] { return session.dataCallUp(); }, 10000)) << prompts.shown().join(u'\n').toStdString();

    QSignalSpy read(&session, &TerminalSession::configReadFinished);
    session.tick(); // the first identity poll goes through the call
    ASSERT_TRUE(test::WaitFor([&] { return session.deviceTypeText() != QLatin1String("---"); }, 5000));
    EXPECT_EQ(session.imeiRaw(), QStringLiteral("861234567890124")) << "the terminal behind the modem";
    ASSERT_TRUE(session.readConfig());
    // Paced at the call's 9600 bit/s: about five seconds.
    ASSERT_TRUE(test::WaitFor([&] { return !read.isEmpty(); }, 15000));
    EXPECT_TRUE(read.first().first().toBool());
    EXPECT_EQ(session.configImage().size(), 4096);

    form.findChild<QPushButton*>(QStringLiteral("OffButton"))->click();
    EXPECT_FALSE(session.dataCallUp());
    EXPECT_FALSE(session.dataCall().busy());
}

} // namespace
} // namespace orbel::guitest
