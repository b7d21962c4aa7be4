/*
 * Tests the update windows of the main window. The settings dialog shows either its update panel
 * or its proxy panel, and the tests check that it writes SettingsUpdate.ini only on a change. The
 * proxy password goes to a secret store and is read back after a restart. The link notice sizes
 * itself by result and opens only web links. The automatic update check runs on the eleventh main
 * timer tick. Child() finds widgets by object name and reports a missing one. The
 * AutomaticUpdateTest fixture gives the simulated terminal firmware "1.23" and a local HTTP server
 * to compare against.
 */
#include "app_gui_fixture.h"
#include "common/FakeSecretStore.h"
#include "common/HttpFixture.h"

#include "app/TStyleForm.h"
#include "link/ui/TStartForm.h"
#include "update/UpdateCheck.h"
#include "update/ui/TCheckUpdateForm.h"
#include "update/ui/TShowLinkForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace orbel::guitest {
namespace {

using update::TCheckUpdateForm;
using update::TShowLinkForm;
using update::UpdateRecord;
using update::UpdateResult;

template <typename T>
T* Child(QWidget* window, const char* name)
{
    auto* w = window->findChild<T*>(QLatin1String(name));
    // A missing widget fails the test with its name, but the null pointer is still returned to the
    // caller.
    EXPECT_NE(w, nullptr) << name;
    return w;
}

QByteArray FileText(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file yields empty bytes, so the contains() checks fail instead of
    // throwing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class UpdateWindowsTest : public MainWindowFixture {
protected:
    // The settings file these tests read back, inside the fixture's temporary folder.
    QString iniPath() const { return m_dir.filePath(QStringLiteral("SettingsUpdate.ini")); }
    TCheckUpdateForm* form() const { return m_main->checkUpdateForm(); }
};

TEST_F(UpdateWindowsTest, UpdatePanelWritesTheFileOnlyWhenChanged)
{
    action("UpdateSettingsItem")->trigger();
    ASSERT_TRUE(form()->isVisible());
    EXPECT_TRUE(form()->isModal()) << "the main window is disabled meanwhile";
    EXPECT_EQ(form()->windowTitle(), QStringLiteral("Обновления"));
    EXPECT_TRUE(Child<QWidget>(form(), "UpdatePanel")->isVisible());
    EXPECT_FALSE(Child<QWidget>(form(), "ProxyPanel")->isVisible());
    auto* period = Child<QComboBox>(form(), "TimeUpdateComboBox");
    // Four choices of period, where index 3 is the monthly one.
    ASSERT_EQ(period->count(), 4);
    EXPECT_EQ(period->itemText(3), QStringLiteral("Ежемесячно"));
    EXPECT_TRUE(Child<QCheckBox>(form(), "AutoUpdateCheckBox")->isChecked());

    QTest::mouseClick(Child<QPushButton>(form(), "CloseButton"), Qt::LeftButton);
    EXPECT_FALSE(form()->isVisible());
    // Closing with nothing changed must leave the file absent.
    EXPECT_FALSE(QFile::exists(iniPath())) << "nothing changed, nothing written";

    action("UpdateSettingsItem")->trigger();
    // A changed period and server, closed with Escape, are expected to be saved as TimeUpdate=2
    // and the typed Server value.
    period->setCurrentIndex(2);
    QTest::keyClicks(Child<QLineEdit>(form(), "UpdateServerEdit"), QStringLiteral("https://updates.example.org"));
    QTest::keyClick(form(), Qt::Key_Escape);
    EXPECT_FALSE(form()->isVisible());
    const QByteArray text = FileText(iniPath());
    EXPECT_TRUE(text.contains("TimeUpdate=2")) << text.toStdString();
    EXPECT_TRUE(text.contains("Server=https://updates.example.org")) << text.toStdString();
}

TEST_F(UpdateWindowsTest, ProxyPanelEnablesItsFieldsByTheCheckBoxes)
{
    action("ProxyItem")->trigger();
    ASSERT_TRUE(Child<QWidget>(form(), "ProxyPanel")->isVisible());
    EXPECT_EQ(form()->windowTitle(), QStringLiteral("Прокси-сервер"));
    auto* address = Child<QLineEdit>(form(), "ProxyAddressEdit");
    auto* login = Child<QLineEdit>(form(), "LoginEdit");
    EXPECT_FALSE(address->isEnabled());
    EXPECT_FALSE(login->isEnabled());
    // The proxy check box enables the address field only; the login field waits for the
    // authorization check box.
    QTest::mouseClick(Child<QCheckBox>(form(), "UseProxyCheckBox"), Qt::LeftButton);
    EXPECT_TRUE(address->isEnabled());
    EXPECT_FALSE(login->isEnabled());
    // Selecting all first makes the typing replace whatever the field held.
    address->selectAll();
    QTest::keyClicks(address, QStringLiteral("192.168.1.10"));
    auto* port = Child<QLineEdit>(form(), "ProxyPortEdit");
    // The port field starts empty, so typing at position 0 gives exactly "3128".
    EXPECT_EQ(port->text(), QString()) << "no port yet: no zeros to type over";
    port->setCursorPosition(0);
    QTest::keyClicks(port, QStringLiteral("3128"));
    EXPECT_EQ(Child<QLineEdit>(form(), "PasswordEdit")->maxLength(), 15);
    QTest::mouseClick(Child<QPushButton>(form(), "ProxyCloseButton"), Qt::LeftButton);
    const QByteArray text = FileText(iniPath());
    EXPECT_TRUE(text.contains("UseProxy=1")) << text.toStdString();
    // The address is stored with each part padded to three digits, so 1.10 becomes 001.010. The
    // port is padded to five digits, so 3128 becomes 03128. Reopening the panel shows 3128 again.
    EXPECT_TRUE(text.contains("IPserverProxy=192.168.001.010")) << text.toStdString();
    EXPECT_TRUE(text.contains("PortServerProxy=03128")) << text.toStdString();
    action("ProxyItem")->trigger();
    EXPECT_EQ(port->text(), QStringLiteral("3128"));
}

TEST_F(UpdateWindowsTest, ProxyPasswordSurvivesAStyleChangeAndARestart)
{
    // A second main window is built with this store so the password can be seen outside the
    // settings file.
    test::FakeSecretStore secrets;
    auto main = std::make_unique<app::TMainForm>(*m_session, m_prompts, m_files, iniPath(), &secrets);
    auto* proxy = main->checkUpdateForm();
    main->menuAction(QStringLiteral("ProxyItem"))->trigger();
    QTest::mouseClick(Child<QCheckBox>(proxy, "AuthorizationCheckBox"), Qt::LeftButton);
    QTest::keyClicks(Child<QLineEdit>(proxy, "LoginEdit"), QStringLiteral("operator"));
    QTest::keyClicks(Child<QLineEdit>(proxy, "PasswordEdit"), QStringLiteral("s3cret"));
    QTest::mouseClick(Child<QPushButton>(proxy, "ProxyCloseButton"), Qt::LeftButton);
    // The password lands in the store and never in the ini file.
    EXPECT_EQ(secrets.secret, QStringLiteral("s3cret"));
    EXPECT_FALSE(FileText(iniPath()).contains("s3cret"));

    // The style window's OK rewrites the whole settings file.
    emit main->styleForm()->styleChosen(QStringLiteral("Graphite"));
    // Rewriting the whole file for the style keeps the password out of it and leaves the store as
    // it was.
    EXPECT_TRUE(FileText(iniPath()).contains("Style=Graphite"));
    EXPECT_FALSE(FileText(iniPath()).contains("s3cret"));
    EXPECT_EQ(secrets.secret, QStringLiteral("s3cret"));

    // Restart: a new main window reads the file when the search closes.
    main.reset();
    auto restarted = std::make_unique<app::TMainForm>(*m_session, m_prompts, m_files, iniPath(), &secrets);
    restarted->start();
    // Settings are read when the search window closes, so cancelling it is enough to load them.
    QTest::mouseClick(button(restarted->startForm(), "ChancelButton"), Qt::LeftButton);
    EXPECT_EQ(restarted->programSettings().proxyPassword, QStringLiteral("s3cret"));
    EXPECT_EQ(restarted->programSettings().proxyLogin, QStringLiteral("operator"));
    restarted->menuAction(QStringLiteral("ProxyItem"))->trigger();
    EXPECT_EQ(Child<QLineEdit>(restarted->checkUpdateForm(), "PasswordEdit")->text(), QStringLiteral("s3cret"));
    restarted->checkUpdateForm()->close();
}

TEST_F(UpdateWindowsTest, NotificationRowsHeightsAndLinks)
{
    TShowLinkForm* notice = m_main->showLinkForm();
    QList<QUrl> opened;
    // Links go to this recorder instead of the desktop; returning true reports the open as done.
    notice->setLinkOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    UpdateResult result;
    result.server = QUrl(QStringLiteral("https://updates.example.org/mirror/"));
    result.reachable = true;
    result.anyAvailable = true;
    result.title = update::kTitleAvailable;
    // The terminal row is available, with current version 1.23, new version 1.30, a file name and
    // a server-relative download path.
    result.records[update::TerminalRow] = UpdateRecord{true, "1.23", "1.30", "2611rev2.1.tfw",
                                                       "/downloads/TK-2611/2611rev2.1.tfw"};
    notice->showResult(result);
    ASSERT_TRUE(notice->isVisible());
    // A result with rows gets the taller fixed height.
    EXPECT_EQ(notice->height(), TShowLinkForm::kHeightWithRows);
    EXPECT_EQ(Child<QLabel>(notice, "TitleLabel")->text(), QStringLiteral("Доступно обновление!"));
    EXPECT_EQ(Child<QLabel>(notice, "LabelVersion2")->text(), QStringLiteral("1.30"));
    EXPECT_FALSE(Child<QLabel>(notice, "LabelVersion1")->isVisible());
    // The row without an update still shows a disabled placeholder text in place of a link.
    auto* none = Child<QLabel>(notice, "LabelLink1");
    EXPECT_TRUE(none->isVisible());
    EXPECT_FALSE(none->isEnabled());
    EXPECT_EQ(none->text(), QStringLiteral("отсутствует"));
    auto* link = Child<QLabel>(notice, "LabelLink2");
    EXPECT_TRUE(link->isEnabled());
    EXPECT_TRUE(link->text().contains(QLatin1String(">2611rev2.1.tfw</a>")));

    emit link->linkActivated(QStringLiteral("https://updates.example.org/mirror/downloads/TK-2611/2611rev2.1.tfw"));
    emit link->linkActivated(QStringLiteral("file:///etc/passwd"));
    // Of the https link and the file URL, only the first reaches the opener.
    ASSERT_EQ(opened.size(), 1) << "only web addresses reach the desktop";
    EXPECT_EQ(opened[0].toString(), QStringLiteral("https://updates.example.org/mirror/downloads/TK-2611/2611rev2.1.tfw"));

    // Both no-update and failed results shrink the notice to the title-only height and hide the
    // link rows.
    for (const auto& [reachable, title] : {std::pair{true, update::kTitleNone}, std::pair{false, update::kTitleFailed}}) {
        result = UpdateResult{};
        result.reachable = reachable;
        result.title = title;
        notice->showResult(result);
        EXPECT_EQ(notice->height(), TShowLinkForm::kHeightTitleOnly);
        EXPECT_EQ(Child<QLabel>(notice, "TitleLabel")->text(), title);
        EXPECT_FALSE(Child<QLabel>(notice, "LabelLink2")->isVisible());
    }
    QTest::mouseClick(Child<QPushButton>(notice, "OkButton"), Qt::LeftButton);
    EXPECT_FALSE(notice->isVisible());
}

TEST_F(UpdateWindowsTest, CancelledSearchRunsTheMainTimerOnlyForACheckAlreadyArmed)
{
    m_main->start();
    QTest::mouseClick(button(m_main->startForm(), "ChancelButton"), Qt::LeftButton);
    // The first cancelled search leaves the timer off even though a check is pending.
    EXPECT_FALSE(m_session->mainTimerActive());
    EXPECT_TRUE(m_main->updateCheck().pending());

    m_main->startButtonClick();
    QTest::mouseClick(button(m_main->startForm(), "ChancelButton"), Qt::LeftButton);
    // The start button's search arms the check, so cancelling it now starts the main timer.
    ASSERT_TRUE(m_session->mainTimerActive());
    for (int i = 0; i < 10; ++i)
        m_session->tick();
    EXPECT_TRUE(m_session->mainTimerActive());
    // The eleventh tick runs the check. With no server and no open port, it stops the timer and
    // shows no message.
    m_session->tick();
    EXPECT_FALSE(m_main->updateCheck().pending());
    EXPECT_FALSE(m_session->mainTimerActive()) << "no port open: the check stops the timer it needed";
    EXPECT_TRUE(m_prompts.shown().isEmpty()) << "an automatic check without a server says nothing";
}

class AutomaticUpdateTest : public MainWindowFixture {
protected:
    static sim::TerminalOptions Options()
    {
        sim::TerminalOptions options = defaultTerminalOptions();
        // An old firmware version, so the server's 9.99 counts as newer.
        options.software = QStringLiteral("1.23");
        return options;
    }
    AutomaticUpdateTest()
        : MainWindowFixture(Options())
    {
    }
    QString iniPath() const { return m_dir.filePath(QStringLiteral("SettingsUpdate.ini")); }
};

TEST_F(AutomaticUpdateTest, AutomaticCheckAfterConnectingShowsNewFirmwareOnTheEleventhTick)
{
    test::HttpFixture server;
    server.setFile(QStringLiteral("/downloads/TK-2611/confver.txt"), "2.3.55\r\n");
    server.setFile(QStringLiteral("/downloads/TK-2611/2611ver.txt"), "21:9.99\r\n");
    QFile file(iniPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The settings file names only the server, taken from the local HTTP fixture.
    file.write("[Update]\nServer=" + server.baseUrl().toUtf8() + "\n");
    file.close();

    connectTerminal();
    EXPECT_EQ(m_main->programSettings().updateServer, server.baseUrl());
    ASSERT_TRUE(m_main->updateCheck().pending());
    // Ten settled ticks must send no request yet.
    for (int i = 0; i < 10; ++i)
        tickAndSettle();
    EXPECT_TRUE(m_main->updateCheck().pending()) << "nothing before the eleventh tick";
    EXPECT_TRUE(server.requests.isEmpty());
    // A plain tick is enough to start the check. The notice then arrives asynchronously and is
    // polled for.
    m_session->tick();
    EXPECT_FALSE(m_main->updateCheck().pending());
    ASSERT_TRUE(until([&] { return m_main->showLinkForm()->isVisible(); }));
    EXPECT_EQ(Child<QLabel>(m_main->showLinkForm(), "TitleLabel")->text(), QStringLiteral("Доступно обновление!"));
    EXPECT_EQ(Child<QLabel>(m_main->showLinkForm(), "LabelVersion2")->text(), QStringLiteral("9.99"));
    // A successful check records when it last ran.
    EXPECT_TRUE(m_main->programSettings().dateTimeLastUpdate.size() > 0);
    EXPECT_TRUE(m_session->mainTimerActive()) << "the terminal is still connected";
    // The notice blocks nothing: the main window can still disconnect.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // With the notice open, the start button still disconnects the terminal.
    QTest::mouseClick(button(m_main.get(), "StartButton"), Qt::LeftButton);
    EXPECT_EQ(m_session->connectionState(), ConnectionState::Disconnected);
}

} // namespace
} // namespace orbel::guitest
