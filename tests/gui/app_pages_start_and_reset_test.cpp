/*
 * Tests the configuration pages of the whole program's main window: each control opens with its
 * setting's initial value, and a file saved at start-up carries those values. It also checks that
 * the calibration edit caps its text, that the defaults command turns the emergency service switch
 * back off, and that a connected 2611 terminal and a reset keep the chosen inputs tab. The fixture
 * class finds widgets by object name in the main window and clicks tabs by caption. Shown reads
 * any control into the value kind its setting stores, so it can be compared with the model's
 * descriptor table.
 */
#include "app_gui_fixture.h"

#include "app/ConfigurationDesk.h"
#include "app/QtUserInterface.h"
#include "config/io/ConfigFile.h"
#include "config/io/ConfigImage.h"
#include "config/sections/EmergencyRules.h"
#include "config/io/Encodings.h"
#include "config/model/ResetDefaults.h"
#include "config/model/SettingsModel.h"
#include "config/ui/ConfigPages.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace orbel::guitest {
namespace {

class PagesStartAndResetTest : public MainWindowFixture {
protected:
    // The fixture is asked for Whole::Program with the default simulated terminal; model() and the
    // configuration pages used below are reached through m_app.
    PagesStartAndResetTest()
        : MainWindowFixture(defaultTerminalOptions(), Whole::Program)
    {
    }
    config::SettingsModel& model() { return m_app->configuration().model(); }
    template <typename W>
    W* widget(const QString& name) const
    {
        // Returns null when no child of that type carries the name; the initial-value test relies
        // on that to skip settings that have no control.
        return m_main->findChild<W*>(name);
    }
    QTabWidget* inputsPages() const { return widget<QTabWidget>(QStringLiteral("InputsPageControl")); }
    void clickTab(QTabWidget* tabs, const QString& caption)
    {
        // Clicks each tab whose caption matches, at the centre of its rectangle as a user would; a
        // caption that is not found clicks nothing.
        QTabBar* bar = tabs->tabBar();
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == caption)
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
    }
};

// What a widget shows, in the value kind its setting keeps.
QVariant Shown(QWidget* w)
{
    // The order matters: QGroupBox, QCheckBox and QRadioButton are tested before QAbstractButton,
    // from which the last two derive, so a check box yields its checked state and not its caption.
    // A non-editable combo box yields its index, an editable one its text.
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* box = qobject_cast<QGroupBox*>(w))
        return box->isChecked();
    if (auto* check = qobject_cast<QCheckBox*>(w))
        return check->isChecked();
    if (auto* radio = qobject_cast<QRadioButton*>(w))
        return radio->isChecked();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->isEditable() ? QVariant(combo->currentText()) : QVariant(combo->currentIndex());
    if (auto* spin = qobject_cast<QSpinBox*>(w))
        return spin->value();
    if (auto* slider = qobject_cast<QSlider*>(w))
        return slider->value();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    // An invalid QVariant marks a widget kind with no comparable value, and the caller skips it.
    return {};
}

// Every control opens with its initial value, not its reset value, and a file
// saved right after start-up carries those values.
TEST_F(PagesStartAndResetTest, TheWindowOpensWithTheInitialValues)
{
    m_main->show();
    // A freshly constructed model supplies the reference descriptors. Settings without an initial
    // value, without a widget of that name, or named by a tab widget are not compared.
    const config::SettingsModel fresh;
    int compared = 0;
    for (int i = 0; i < fresh.size(); ++i) {
        const config::Descriptor& d = fresh.descriptor(i);
        if (!d.initial.isValid())
            continue;
        QWidget* w = widget<QWidget>(d.name);
        if (!w || qobject_cast<QTabWidget*>(w))
            continue;
        const QVariant shown = Shown(w);
        if (!shown.isValid())
            continue;
        // Both sides are compared as strings, so an int from a spin box matches an initial value
        // held as another variant type with the same text.
        EXPECT_EQ(shown.toString(), d.initial.toString()) << d.name.toStdString();
        ++compared;
    }
    // The count guards against the loop quietly comparing almost nothing, for example if widget
    // names stopped matching descriptor names.
    EXPECT_GT(compared, 500) << "the table covers the pages";

    struct Case {
        const char* name;
        const char* shown;
        int offset;
        int width;
        unsigned stored;
    };
    // Each case ties a line edit to its bytes in the saved image: offset and width go to
    // ReadUnsigned. For example, the first edit must read back 20000 from 2 bytes at offset 122.
    const Case cases[] = {
        {"TimeRecordInfoBeforeDTPEdit", "20000", 122, 2, 20000},
        {"TimeRegistrationAfteEndCallEdit", "1", 1556, 1, 1},
        {"MaxDistanceToBaseStationEdit", "20", 1286, 2, 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(widget<QLineEdit>(QLatin1String(c.name))->text(), QLatin1String(c.shown)) << c.name;

    // The path is set before the save item is triggered, so the saved file lands in the test's own
    // folder.
    m_files.path = m_dir.filePath(QStringLiteral("start.cfg"));
    action("SaveFileConfigItem")->trigger();
    config::ConfigImage saved{};
    // An empty message from ReadConfigFileImage means the file was read into saved.
    ASSERT_EQ(config::ReadConfigFileImage(m_files.path, saved), QString());
    for (const Case& c : cases)
        EXPECT_EQ(config::ReadUnsigned(saved, c.offset, c.width), c.stored) << c.name;
}

// The calibration edit takes "0,125": a digit is refused only once the text
// is longer than four characters.
TEST_F(PagesStartAndResetTest, CalibrationTakesThreeDecimals)
{
    m_main->show();
    auto* memo = widget<QPlainTextEdit>(QStringLiteral("MainMemo"));
    for (int i = 0; i < 9; ++i)
        QTest::mouseClick(memo->viewport(), Qt::LeftButton);
    ASSERT_TRUE(m_app->configuration().pages().showPage(QStringLiteral("GNSS > RTK")));
    auto* edit = widget<QLineEdit>(QStringLiteral("CalibrationEdit"));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->isVisible());
    edit->setFocus();
    // Ctrl+A then Backspace clears whatever text the edit opened with, so the typed "0,125"
    // becomes its whole content.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QStringLiteral("0,125"));
    EXPECT_EQ(edit->text(), QStringLiteral("0,125"));
    QTest::keyClicks(edit, QStringLiteral("7"));
    EXPECT_EQ(edit->text(), QStringLiteral("0,125")) << "a sixth character is refused";
}

// With the service on and the protocol already "ORBEL-Track", the defaults put
// the switch back to "Разрешить услугу ЭРА" in blue, with the service's settings off.
TEST_F(PagesStartAndResetTest, DefaultsTurnTheEmergencyServiceOff)
{
    m_main->show();
    auto* era = widget<QPushButton>(QStringLiteral("ERAButton"));
    ASSERT_EQ(widget<QComboBox>(QStringLiteral("ProtokolComboBox"))->currentText(), QStringLiteral("ORBEL-Track"));
    ASSERT_TRUE(m_app->configuration().pages().showPage(QStringLiteral("ЭРА ГЛОНАСС > Настройки вызова")));
    // This click turns the service on: the forbid caption in red, with the report message edit
    // disabled. The defaults must undo all three.
    QTest::mouseClick(era, Qt::LeftButton);
    ASSERT_EQ(era->text(), config::kForbidEmergencyCaption);
    ASSERT_EQ(era->property("controlColour").toString(), QStringLiteral("red"));
    ASSERT_FALSE(widget<QWidget>(QStringLiteral("ReportMessageEdit"))->isEnabled());

    action("DefaultItem")->trigger();
    // Processing events lets the updates queued by the reset reach the widgets before they are
    // checked.
    QApplication::processEvents();
    EXPECT_EQ(era->text(), config::kAllowEmergencyCaption);
    EXPECT_EQ(era->property("controlColour").toString(), QStringLiteral("blue"));
    EXPECT_TRUE(era->isEnabled());
    EXPECT_TRUE(widget<QWidget>(QStringLiteral("ReportMessageEdit"))->isEnabled());
    EXPECT_FALSE(widget<QWidget>(QStringLiteral("TimeWaitFromServerEdit"))->isEnabled());

    // The next click turns the service on again, as from a fresh start.
    QTest::mouseClick(era, Qt::LeftButton);
    EXPECT_EQ(era->text(), config::kForbidEmergencyCaption);
}

// A 2611 terminal's view and a reset leave the inputs pages on the tab the user chose.
TEST_F(PagesStartAndResetTest, InputsPagesKeepTheChosenTab)
{
    m_main->show();
    ASSERT_TRUE(m_app->configuration().pages().showPage(QStringLiteral("Периферия > Дискретные входы")));
    clickTab(inputsPages(), QStringLiteral("Аналоговые входы"));
    clickTab(inputsPages(), QStringLiteral("Дискретные входы"));
    ASSERT_EQ(inputsPages()->tabText(inputsPages()->currentIndex()), QStringLiteral("Дискретные входы"));

    connectTerminal();
    // The test waits until the COM2 group box turns disabled, which it takes as the sign that the
    // 2611 view has been applied.
    ASSERT_TRUE(until([&] { return !widget<QWidget>(QStringLiteral("COM2GroupBox"))->isEnabled(); }))
        << "the 2611 view";
    EXPECT_EQ(inputsPages()->tabText(inputsPages()->currentIndex()), QStringLiteral("Дискретные входы"));

    action("DefaultItem")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(inputsPages()->tabText(inputsPages()->currentIndex()), QStringLiteral("Дискретные входы"));
    // The reset question must appear exactly once, recorded as the warning title and the question
    // text joined by "|".
    EXPECT_EQ(m_prompts.shown().count(kWarningTitle + QLatin1Char('|') + config::kResetQuestion), 1);
}

// The reset question is a warning: its box shows the warning icon, and
// "Нет" is the default answer.
TEST(PromptsBoxes, WarningQuestionShowsTheWarningIcon)
{
    app::QtPrompts prompts;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString defaultAnswer;
    // The single-shot timer fires inside the box's own modal loop, so the lambda finds the box as
    // the active modal widget, records its icon and default button, and clicks "Да" to close it.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        icon = box->icon();
        defaultAnswer = box->defaultButton()->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QStringLiteral("Да"))
                b->click();
    });
    // Returns true because the lambda clicked "Да" rather than taking the default.
    EXPECT_TRUE(prompts.warningQuestion(kWarningTitle, config::kResetQuestion));
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(defaultAnswer, QStringLiteral("Нет"));
}

} // namespace
} // namespace orbel::guitest
