/*
 * Checks the geometry of the configuration pages. Each test opens a page, fixes the size of the
 * page area and lets Qt finish the layout. It then compares widget rectangles mapped into their
 * window's coordinates. The helpers open, inPage and expectSameRow carry every geometric check,
 * and measuring must come after open so that pending layout work has run. Besides positions, the
 * tests check label buddies, accessible names, group visibility driven by the model, and radio
 * buttons that are exclusive only within their own parent widget.
 */
#include "config_pages_fixture.h"

#include "config/model/ModelViews.h"
#include "config/ui/SettingWidgets.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace orbel::config::ui::test {
namespace {

// Fixture that adds layout helpers to ConfigPagesTest; every geometric assertion goes through
// inPage, so widgets in different group boxes compare in one coordinate system.
class ArrangementTest : public ConfigPagesTest {
protected:
    // Opens the page of the control, laid out at the size of the main window's page area.
    void open(const QString& name)
    {
        // Resized before the page is shown, so the positions asserted later do not depend on the
        // size a previous page or test left behind.
        area.resize(1340, 420);
        // An ASSERT in a void helper only returns from open; the calling test goes on running
        // after a failure here, with the failure already recorded.
        ASSERT_TRUE(pages.showPage(pages.pathOf(name))) << name.toStdString();
        // Lets the pending layout requests and show events run, so the geometry read right after
        // is final.
        QCoreApplication::processEvents();
    }
    // Maps the widget's top-left corner into its top-level window and keeps the widget's own size,
    // so rectangles from unrelated parents can be compared directly.
    QRect inPage(QWidget* w) const
    {
        return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    }
    // Two widgets on one line: each one's middle lies within the other's height.
    void expectSameRow(const QString& a, const QString& b)
    {
        const QRect ra = inPage(pages.widget(a));
        const QRect rb = inPage(pages.widget(b));
        // The check runs in both directions. For example, ra with top 10, bottom 30 and centre 20
        // against rb with top 12, bottom 32 and centre 22 passes, because 10 ≤ 22 ≤ 30 and 12 ≤ 20
        // ≤ 32. A widget 40 px lower fails both halves.
        EXPECT_TRUE(ra.top() <= rb.center().y() && rb.center().y() <= ra.bottom()
                    && rb.top() <= ra.center().y() && ra.center().y() <= rb.bottom())
            << a.toStdString() << " at y " << ra.top() << ", " << b.toStdString() << " at y " << rb.top();
    }
};

// Each input's level toggle, restore check and delay stand in its own row;
// each RS-485 row starts with the check box naming its sensor.
TEST_F(ArrangementTest, NumberedRowsHoldTheirOwnControls)
{
    // One control is enough to open its page; all the other names checked here must then lie on
    // that same page.
    open("DigitalInIGNCheckBox");
    expectSameRow("DigitalInIGNCheckBox", "ActiveStateDigInIGNLabel");
    for (int n = 1; n <= 7; ++n) {
        const QString s = QString::number(n);
        expectSameRow("DigitalInCheckBox" + s, "ActiveStateDigInLabel" + s);
        expectSameRow("DigitalInCheckBox" + s, "UseDigInComboBox" + s);
        // The check box must end strictly left of its level label, so the row reads from the
        // input's name to its settings.
        EXPECT_LT(inPage(pages.widget("DigitalInCheckBox" + s)).right(),
                  inPage(pages.widget("ActiveStateDigInLabel" + s)).left());
    }
    open("ConnectedSensorCheckBox1");
    for (int n = 1; n <= 5; ++n) {
        const QString s = QString::number(n);
        // Each sensor check box is captioned with its own row number, so row 3 reads "Датчик 3".
        EXPECT_EQ(qobject_cast<QAbstractButton*>(pages.widget("ConnectedSensorCheckBox" + s))->text(), "Датчик " + s);
        // All three value columns of an RS-485 row must share the line of that row's check box.
        for (const char* column : {"UseSensorRS485ComboBox", "AdressSensorHexEdit", "AdressSensorDecEdit"})
            expectSameRow("ConnectedSensorCheckBox" + s, QLatin1String(column) + s);
    }
    open("AnalogInCheckBox1");
    for (int n = 1; n <= 5; ++n)
        expectSameRow(QStringLiteral("AnalogInCheckBox%1").arg(n), QStringLiteral("UseAnalogInputComboBox%1").arg(n));
    open("UseDigOutCheckBox1");
    for (int n = 1; n <= 4; ++n)
        expectSameRow(QStringLiteral("UseDigOutCheckBox%1").arg(n), QStringLiteral("ActiveStateDigOutLabel%1").arg(n));

    // The universal inputs of model 2612: each level toggle beside its input's delay.
    ApplyModelView(model(), TerminalModel::M2612, {});
    open("UseIGNCheckBox");
    expectSameRow("UseIGNCheckBox", "ActiveStateUIGNLabel");
    expectSameRow("UsePCheckBox", "ActiveStateUPLabel");
    for (int n = 1; n <= 4; ++n) {
        // Each panel is made visible through the model first, because a hidden panel has no
        // settled geometry; processEvents lets the revealed panel lay out before it is measured.
        model().setVisible(QStringLiteral("DigPanel%1").arg(n), true);
        QCoreApplication::processEvents();
        expectSameRow(QStringLiteral("ActiveStateUInLabel%1").arg(n), QStringLiteral("TimeActiveUInEdit%1").arg(n));
    }
}

// The column captions are said once, above the first row, and name the controls below.
TEST_F(ArrangementTest, TableCaptionsHeadTheirColumns)
{
    open("ActiveStateDigInLabel3");
    int headings = 0;
    // Scans every label of the page for the column caption. The count after the loop must be
    // exactly one, so a caption repeated per row fails.
    for (QLabel* label : pages.page(pages.pathOf("ActiveStateDigInLabel3"))->findChildren<QLabel*>()) {
        if (label->text() != QStringLiteral("Активный уровень"))
            continue;
        ++headings;
        EXPECT_LT(inPage(label).bottom(), inPage(pages.widget("ActiveStateDigInIGNLabel")).top());
        // The caption's buddy is the first row's level label, which ties the single caption to its
        // column.
        EXPECT_EQ(label->buddy(), pages.widget("ActiveStateDigInIGNLabel"));
    }
    EXPECT_EQ(headings, 1);
    // A row further down carries the column caption in its accessible name, because the caption is
    // shown only once on screen.
    EXPECT_TRUE(pages.widget("ActiveStateDigInLabel3")->accessibleName().contains("Активный уровень"));
}

// The groups of a page column start their fields at one x, whatever their
// captions; a page of four small groups stands in two columns.
TEST_F(ArrangementTest, GroupsOfAColumnStartTheirFieldsAlike)
{
    // Each inner list is one page column. Every field in it must share the left edge of that
    // column's first field, whatever the captions of the groups are.
    const std::vector<QStringList> columns{
        {"SendMessageIGNOnEdit", "SendMessageIGNOffEdit", "SendMessageDistanceTravelEdit"},
        {"CourseEdit", "ReportMessageEdit"},
    };
    open("CourseEdit");
    for (const QStringList& column : columns)
        for (const QString& name : column)
            EXPECT_EQ(inPage(pages.widget(name)).left(), inPage(pages.widget(column.first())).left())
                << name.toStdString() << " and " << column.first().toStdString();
    // The second column begins right of the first column's last field and starts higher than it,
    // so it stands beside the first column rather than below it.
    EXPECT_GT(inPage(pages.widget("CourseEdit")).left(), inPage(pages.widget("SendMessageDistanceTravelEdit")).right());
    EXPECT_LT(inPage(pages.widget("CourseEdit")).top(), inPage(pages.widget("SendMessageDistanceTravelEdit")).top());
}

// Speed thresholds: a row of upper and a row of lower values under the
// numbers 1 to 5; each edit keeps its own caption as its name.
TEST_F(ArrangementTest, SpeedThresholdsStandInNumberedColumns)
{
    open("ValueSpeedUpEdit1");
    QWidget* page = pages.page(pages.pathOf("ValueSpeedUpEdit1"));
    // Collects only visible labels whose text matches exactly; a hidden label with the same text
    // does not count as a heading.
    const auto labels = [&](const QString& text) {
        QList<QLabel*> found;
        for (QLabel* label : page->findChildren<QLabel*>())
            if (label->text() == text && label->isVisible())
                found << label;
        return found;
    };
    for (int n = 1; n <= 5; ++n) {
        const QString up = QStringLiteral("ValueSpeedUpEdit%1").arg(n);
        const QString down = QStringLiteral("ValueSpeedDownEdit%1").arg(n);
        SCOPED_TRACE(up.toStdString());
        // Every upper edit shares the line of the first upper edit, and every lower edit shares
        // the line of the first lower edit.
        expectSameRow("ValueSpeedUpEdit1", up);
        expectSameRow("ValueSpeedDownEdit1", down);
        // The upper and lower edits of the same number share a left edge, which makes them one
        // column, and the upper one lies fully above.
        EXPECT_EQ(inPage(pages.widget(up)).left(), inPage(pages.widget(down)).left());
        EXPECT_LT(inPage(pages.widget(up)).bottom(), inPage(pages.widget(down)).top());
        // From the second column on, each column starts strictly right of the previous one, so the
        // numbers run left to right without overlap.
        if (n > 1) {
            EXPECT_GT(inPage(pages.widget(up)).left(),
                      inPage(pages.widget(QStringLiteral("ValueSpeedUpEdit%1").arg(n - 1))).right());
        }
        // The heading of column n is a visible label holding just the digit. There must be exactly
        // one, it must be the buddy of the upper edit, and it must sit above it.
        const QList<QLabel*> heading = labels(QString::number(n));
        ASSERT_EQ(heading.size(), 1);
        EXPECT_EQ(heading.first()->buddy(), pages.widget(up));
        EXPECT_LT(inPage(heading.first()).bottom(), inPage(pages.widget(up)).top());
        // The accessible name joins the row caption with the column number; for n = 3 it is
        // "верхние значения 3".
        EXPECT_EQ(pages.widget(up)->accessibleName(), QStringLiteral("верхние значения %1").arg(n));
        EXPECT_EQ(pages.widget(down)->accessibleName(), QStringLiteral("нижние значения %1").arg(n));
    }
    struct Row {
        const char* caption;
        const char* first;
    };
    // Each row caption must be one visible label. It stands left of the row's first edit, and its
    // vertical centre falls within that edit's height.
    for (const Row& row : {Row{"верхние значения", "ValueSpeedUpEdit1"}, Row{"нижние значения", "ValueSpeedDownEdit1"}}) {
        const QList<QLabel*> caption = labels(QString::fromUtf8(row.caption));
        ASSERT_EQ(caption.size(), 1) << row.caption;
        const QRect first = inPage(pages.widget(QString::fromLatin1(row.first)));
        const QRect label = inPage(caption.first());
        EXPECT_LT(label.right(), first.left()) << row.caption;
        EXPECT_TRUE(first.top() <= label.center().y() && label.center().y() <= first.bottom()) << row.caption;
    }
}

// Rover / Base / Base with Averaging and BLH / ECEF: two sets on lines of their
// own, each exclusive within itself only.
TEST_F(ArrangementTest, RtkRadioSetsAreSeparateAndExclusiveWithinThemselves)
{
    const QStringList mode{"RoverRadioButton", "BaseRadioButton", "BaseAvrRadioButton"};
    const QStringList frame{"BlhRadioButton", "EcefRadioButton"};
    // Qt groups auto-exclusive radio buttons by their parent widget, so the two sets stay
    // independent only if their parents differ. That is why the parents are compared first.
    QWidget* modeRow = pages.widget(mode.first())->parentWidget();
    QWidget* frameRow = pages.widget(frame.first())->parentWidget();
    ASSERT_NE(modeRow, frameRow);
    for (const QString& name : mode)
        EXPECT_EQ(pages.widget(name)->parentWidget(), modeRow) << name.toStdString();
    for (const QString& name : frame)
        EXPECT_EQ(pages.widget(name)->parentWidget(), frameRow) << name.toStdString();

    // Returns the names of the checked buttons in a set. Comparing the result with a one-element
    // list proves that exactly one button of the set is on.
    const auto checked = [&](const QStringList& set) {
        QStringList on;
        for (const QString& name : set)
            if (qobject_cast<QRadioButton*>(pages.widget(name))->isChecked())
                on << name;
        return on;
    };
    struct Step {
        const char* click;
        const char* mode;
        const char* frame;
    };
    // Each step clicks one button and states both sets afterwards. For example, clicking
    // EcefRadioButton leaves the mode at BaseRadioButton, and the next click on BaseAvrRadioButton
    // leaves the frame at EcefRadioButton.
    for (const Step& step : {Step{"BaseRadioButton", "BaseRadioButton", "BlhRadioButton"},
                             Step{"EcefRadioButton", "BaseRadioButton", "EcefRadioButton"},
                             Step{"BaseAvrRadioButton", "BaseAvrRadioButton", "EcefRadioButton"},
                             Step{"BaseRadioButton", "BaseRadioButton", "EcefRadioButton"},
                             Step{"BlhRadioButton", "BaseRadioButton", "BlhRadioButton"},
                             Step{"RoverRadioButton", "RoverRadioButton", "BlhRadioButton"}}) {
        SCOPED_TRACE(step.click);
        click(QString::fromLatin1(step.click));
        EXPECT_EQ(checked(mode), QStringList{QString::fromLatin1(step.mode)});
        EXPECT_EQ(checked(frame), QStringList{QString::fromLatin1(step.frame)});
    }
}

// A group whose settings are all hidden shows no empty frame; the receiver
// list stands under the caption of the calibration it sets.
TEST_F(ArrangementTest, RtkGroupsHoldTheirOwnControls)
{
    open("RoverRadioButton");
    // The group is found by its trimmed title; if several groups match, the last one found is
    // kept.
    QGroupBox* geozones = nullptr;
    for (QGroupBox* box : pages.page("GNSS > RTK")->findChildren<QGroupBox*>())
        if (box->title().trimmed() == QStringLiteral("Выключать режим RTK в геозонах"))
            geozones = box;
    ASSERT_NE(geozones, nullptr);
    // isVisibleTo is measured against the page, so the result reflects the group's own state and
    // not whether the page window is on screen.
    EXPECT_FALSE(geozones->isVisibleTo(pages.page("GNSS > RTK")));
    // Revealing one setting inside the group must show the group, and hiding the setting again
    // must hide it; the group's visibility follows the settings it holds.
    model().setVisible("SendDataGeoZoneCheckBox2", true);
    EXPECT_TRUE(geozones->isVisibleTo(pages.page("GNSS > RTK")));
    model().setVisible("SendDataGeoZoneCheckBox2", false);
    EXPECT_FALSE(geozones->isVisibleTo(pages.page("GNSS > RTK")));

    auto* receivers = pages.widget("CalibrationComboBox");
    // The receiver list's direct parent must be the titled group, and that group must also contain
    // the calibration edit.
    auto* titled = qobject_cast<QGroupBox*>(receivers->parentWidget());
    ASSERT_NE(titled, nullptr);
    EXPECT_EQ(titled->title(), QStringLiteral("Калибровка ГЛОНАСС (ICB)"));
    EXPECT_TRUE(titled->isAncestorOf(pages.widget("CalibrationEdit")));
}

// A unit stands right after its field, whatever the widths of the other fields of its group.
TEST_F(ArrangementTest, UnitsFollowTheirFields)
{
    // Counts every field whose unit was found, so the final check can show the loop actually
    // measured something.
    int checkedUnits = 0;
    for (const QString& path : pages.pagePaths()) {
        // Pages that cannot be shown are skipped rather than failed.
        if (!pages.showPage(path))
            continue;
        // Each page is laid out at the same fixed size as in open before its units are measured.
        area.resize(1340, 420);
        QCoreApplication::processEvents();
        for (int i = 0; i < model().size(); ++i) {
            const Descriptor& d = model().descriptor(i);
            QWidget* w = pages.widget(d.name);
            // Skips settings of other pages, settings without a unit, and widgets that are missing
            // or not visible.
            if (d.page != path || d.unit.isEmpty() || !w || !w->isVisible())
                continue;
            // A field with spin buttons ends at those buttons, so the unit must follow the buttons
            // rather than the edit itself.
            QWidget* field = w->parentWidget()->findChild<SpinButtons*>(d.name + QStringLiteral("SpinButtons"));
            if (!field)
                field = w;
            const QRect f = inPage(field);
            const QLabel* unit = nullptr;
            // Looks for a visible label with the unit text that starts at or right of the field's
            // right edge and whose height contains the field's centre. The leftmost such label is
            // kept, so the unit of a later field on the same row is not taken instead.
            for (QLabel* label : w->window()->findChildren<QLabel*>()) {
                const QRect r = inPage(label);
                if (label->text() == d.unit && label->isVisible() && r.left() >= f.right()
                    && r.top() <= f.center().y() && f.center().y() <= r.bottom()
                    && (!unit || r.left() < inPage(const_cast<QLabel*>(unit)).left()))
                    unit = label;
            }
            ASSERT_NE(unit, nullptr) << d.name.toStdString();
            // The gap may be at most 16 px. A field ending at x 300 passes with its unit at 312
            // and fails with it at 320.
            EXPECT_LE(inPage(const_cast<QLabel*>(unit)).left() - f.right(), 16) << d.name.toStdString() << " on " << path.toStdString();
            ++checkedUnits;
        }
    }
    // Requiring more than 20 measured units keeps the test from passing because no unit was found
    // on any page.
    EXPECT_GT(checkedUnits, 20);
}

} // namespace
} // namespace orbel::config::ui::test
