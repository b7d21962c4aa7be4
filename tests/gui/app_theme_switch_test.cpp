/*
 * Checks that switching the application style at run time leaves the main window coloured exactly
 * as a fresh launch in that style would, and that a field marked as edited stays readable in every
 * style. Program launches a whole Application on a given settings file with recording prompts,
 * given files and a clipboard that does nothing. It then types into one field so the edited mark
 * is present, shows the window and snapshots each named widget's palette. The fixture reapplies
 * the default style after every test, so each test starts and ends in it.
 */
#include "common/GivenFiles.h"
#include "common/RecordingPrompts.h"

#include "app/Application.h"
#include "app/ConfigurationDesk.h"
#include "app/Styles.h"
#include "app/TMainForm.h"
#include "config/model/SettingsForm.h"
#include "config/ui/ConfigPages.h"
#include "core/Clipboard.h"

#include <QApplication>
#include <QMap>
#include <QMenuBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace orbel::app {
namespace {

// setText does nothing, so text the program copies during a test never reaches the desktop
// clipboard.
class NoClipboard : public Clipboard {
public:
    void setText(const QString&) override {}
};

// The whole program's windows, shown, with one setting edited (marked).
class Program {
public:
    explicit Program(const QString& settingsPath)
    {
        LaunchOptions launch;
        launch.prompts = &m_prompts;
        launch.files = &m_files;
        launch.clipboard = &m_clipboard;
        launch.settingsPath = settingsPath;
        launch.realTimers = false;
        m_app = std::make_unique<Application>(launch);
        // Typing 90 into CourseEdit marks it as edited, which is the "unsaved" property the second
        // test asserts, so the edited styling is part of every colour snapshot.
        m_app->configuration().form().type(QStringLiteral("CourseEdit"), QStringLiteral("90"));
        main().resize(1024, 700);
        main().show();
        // Lets the show and resize take effect before any palette is read.
        QApplication::processEvents();
    }
    TMainForm& main() { return m_app->mainForm(); }

    // The colours every named widget of the main window is drawn with.
    QMap<QString, QString> colours()
    {
        // Pending events are delivered first, so palettes read right after applyStyle reflect the
        // newly applied style.
        QApplication::processEvents();
        QMap<QString, QString> shown;
        const auto add = [&](const QString& key, const QWidget* w) {
            const QPalette& p = w->palette();
            QStringList roles;
            // Each entry holds six colour names plus "filled" or "clear", joined by spaces, e.g.
            // "#ffffff #000000 ... clear", so one string comparison covers every role.
            for (auto role : {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text,
                              QPalette::Button, QPalette::ButtonText})
                roles << p.color(role).name();
            roles << (w->autoFillBackground() ? QStringLiteral("filled") : QStringLiteral("clear"));
            shown.insert(key, roles.join(QLatin1Char(' ')));
        };
        // The menu bar is stored under its own key, whatever its object name is.
        add(QStringLiteral("menu bar"), main().menuBar());
        for (const QWidget* w : main().findChildren<QWidget*>()) {
            // Only named widgets of this main window count: unnamed ones have no stable key, and
            // separate top-level windows are skipped.
            if (!w->objectName().isEmpty() && !w->isWindow() && w->window() == &main())
                add(w->objectName(), w);
        }
        return shown;
    }

private:
    // Declared before m_app, so these outlive the Application that holds pointers to them, because
    // members are destroyed in reverse order.
    test::RecordingPrompts m_prompts;
    test::GivenFiles m_files;
    NoClipboard m_clipboard;
    std::unique_ptr<Application> m_app;
};

class ThemeSwitchTest : public ::testing::Test {
protected:
    void TearDown() override { applyStyle(kDefaultStyleName); }
    QTemporaryDir m_dir;
};

// Every style reached through others looks as it does when the program
// starts in it: the same colours on every named widget.
TEST_F(ThemeSwitchTest, RoundTripLooksLikeAFreshStart)
{
    // Both the travelled and the fresh program use this one settings file.
    const QString settings = m_dir.filePath(QStringLiteral("SettingsUpdate.ini"));
    applyStyle(kDefaultStyleName);
    // Launched once and kept for all cases, so each case starts from whatever style the previous
    // case ended in.
    Program travelled(settings);
    struct Case {
        const char* target;
        QStringList via;
    };
    // Each target is reached through one or two other styles, e.g. Fusion after Graphite and then
    // High Contrast.
    const Case cases[] = {
        {"Windows", {QStringLiteral("High Contrast")}},
        {"Fusion", {QStringLiteral("Graphite"), QStringLiteral("High Contrast")}},
        {"Sand", {QStringLiteral("High Contrast"), QStringLiteral("Windows")}},
        {"High Contrast", {QStringLiteral("Steel"), QStringLiteral("Fusion")}},
    };
    for (const Case& c : cases) {
        const QString target = QString::fromUtf8(c.target);
        SCOPED_TRACE(c.target);
        for (const QString& step : c.via)
            ASSERT_TRUE(applyStyle(step));
        ASSERT_TRUE(applyStyle(target));
        const auto travelledColours = travelled.colours();

        // Launched while the target style is applied, so this is how the program looks when it
        // starts in that style.
        Program fresh(settings);
        const auto freshColours = fresh.colours();
        // Equal sizes plus the key-by-key loop make the key sets identical; a key missing from
        // travelled yields an empty string and fails.
        ASSERT_EQ(travelledColours.size(), freshColours.size());
        for (auto it = freshColours.cbegin(); it != freshColours.cend(); ++it)
            EXPECT_EQ(travelledColours.value(it.key()).toStdString(), it.value().toStdString()) << it.key().toStdString();
    }
}

// The mark of an edited setting keeps dark text on its light background in every style.
TEST_F(ThemeSwitchTest, EditedMarkReadableInEveryStyle)
{
    Program program(m_dir.filePath(QStringLiteral("SettingsUpdate.ini")));
    QWidget* edit = program.main().findChild<QWidget*>(QStringLiteral("CourseEdit"));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->property("unsaved").toBool());
    for (const QString& name : availableStyles()) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(applyStyle(name));
        QApplication::processEvents();
        const QPalette& p = edit->palette();
        // Lightness runs from 0 to 255. For example, Base 240 and Text 40 give 200, which passes,
        // while 200 and 90 give 110, which fails.
        const int contrast = std::abs(p.color(QPalette::Base).lightness() - p.color(QPalette::Text).lightness());
        EXPECT_GT(contrast, 150) << p.color(QPalette::Base).name().toStdString() << " "
                                 << p.color(QPalette::Text).name().toStdString();
    }
}

} // namespace
} // namespace orbel::app
