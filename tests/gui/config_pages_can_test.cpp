/*
 * Tests the CAN tab: rows made of an identifier list, byte labels and a value edit, whose contents
 * depend on the CANFilterComboBox mode and on the frames of a bus scan. The tests feed kFrames
 * through can::ScanCompleted and pick modes the way a user does, through the popup list. They then
 * check list entries, read-only state, identifiers in the model's form state, row values, and the
 * modified marks after mode switches and configuration reads. The scan and the mode picked before
 * a read set the state that the read must replace.
 */
#include "config_pages_fixture.h"

#include "can/CanScan.h"
#include "config/sections/CanTab.h"
#include "config/ConfigTestSupport.h"
#include "config/model/ResetDefaults.h"
#include "config/ui/ModifiedMarks.h"
#include "config/ui/SettingWidgets.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <string_view>

namespace orbel::config::ui::test {
namespace {

using config::test::Build;

// Three scanned frames, each an identifier with eight data bytes; their identifiers appear in this
// order in the user-defined lists.
const std::vector<CanFrame> kFrames{
    {0x18FEE900, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x1E, 0x00, 0x00}},
    {0x0CF00300, {0x00, 0x32, 0x41, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {0x18FEF100, {0x07, 0x00, 0x2A, 0x00, 0x00, 0x00, 0x00, 0x00}},
};

class CanTabTest : public ConfigPagesTest {
protected:
    // Picks an entry of a list as a person does: the list open, the entry clicked.
    void pick(const QString& name, const QString& entry)
    {
        ASSERT_TRUE(pages.showControl(name));
        auto* box = widget<QComboBox>(name);
        // findText gives -1 for a missing entry, which fails the test here rather than clicking a
        // wrong row.
        const int at = box->findText(entry);
        ASSERT_GE(at, 0) << entry.toStdString();
        box->showPopup();
        QAbstractItemView* view = box->view();
        // The click lands on the centre of the entry's rectangle in the open view, so the choice
        // goes through the popup as a mouse pick would; hidePopup closes the list in case the
        // click left it open.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(at, 0)).center());
        box->hidePopup();
    }
    QComboBox* idBox(int row) { return widget<QComboBox>(CanIdBoxName(row)); }
    QStringList entries(int row)
    {
        QStringList items;
        for (int i = 0; i < idBox(row)->count(); ++i)
            items << idBox(row)->itemText(i);
        return items;
    }
    // Clicks the label of byte number byte in a row; the labels clicked decide which bytes make up
    // the row's value.
    void clickByte(int row, int byte) { QTest::mouseClick(pages.widget(CanByteLabelName(row, byte)), Qt::LeftButton); }
};

TEST_F(CanTabTest, EveryRowOffersTheScannedIdentifiersInItsList)
{
    // Here the mode is picked before the scan; the FMS test scans first, so both orders are
    // exercised.
    pick("CANFilterComboBox", "Пользовательский");
    can::ScanCompleted(model(), kFrames);
    for (int r = 0; r < kCanRows; ++r) {
        // Every row offers the three scanned identifiers in scan order and stays editable.
        EXPECT_EQ(entries(r), (QStringList{"18FEE900", "0CF00300", "18FEF100"})) << r;
        ASSERT_NE(idBox(r)->lineEdit(), nullptr) << r;
        EXPECT_FALSE(idBox(r)->lineEdit()->isReadOnly()) << r;
    }

    // An entry picked from the list becomes the row's identifier; the row shows its value.
    clickByte(3, 1);
    clickByte(3, 2);
    pick(CanIdBoxName(3), "18FEF100");
    EXPECT_EQ(idBox(3)->currentText(), "18FEF100");
    EXPECT_EQ(model().formState().can.rows[3].id, 0x18FEF100u);
    EXPECT_EQ(widget<QLineEdit>(CanValueEditName(3))->text(), QString::number(0x2A00));

    // Typed identifiers still go through the key filter and are completed on leaving.
    QLineEdit* edit = idBox(5)->lineEdit();
    edit->setFocus();
    // The letters are upper-cased and x is rejected, giving "FEE6". Leaving the field pads it to
    // eight digits, "0000FEE6", and the model stores 0xFEE6.
    QTest::keyClicks(edit, "fexe6");
    EXPECT_EQ(edit->text(), "FEE6");
    emit qobject_cast<FieldEdit*>(edit)->left();
    EXPECT_EQ(edit->text(), "0000FEE6");
    EXPECT_EQ(model().formState().can.rows[5].id, 0xFEE6u);
}

TEST_F(CanTabTest, FmsRowsHoldTheirOneFixedChoice)
{
    can::ScanCompleted(model(), kFrames);
    pick("CANFilterComboBox", "FMS");
    // One fixed pattern per row. The loop indexes this list by row, so it needs at least kCanRows
    // entries.
    const QStringList patterns{"xxFEE9xx", "xxFEC1xx", "xxFEFCxx", "xxFEF1xx", "xxF004xx",
                               "xxFEEExx", "xxF003xx", "xxFEC0xx", "xxFEE5xx", "xxF003xx"};
    for (int r = 0; r < kCanRows; ++r) {
        EXPECT_EQ(entries(r), QStringList{patterns[r]}) << r;
        EXPECT_EQ(idBox(r)->currentText(), patterns[r]) << r;
        EXPECT_TRUE(idBox(r)->lineEdit()->isReadOnly()) << r;
        EXPECT_TRUE(qobject_cast<ChoiceBox*>(idBox(r))->isReadOnly()) << r;
    }
    QLineEdit* edit = idBox(0)->lineEdit();
    edit->setFocus();
    edit->setCursorPosition(0);
    // In FMS mode neither typing nor Backspace changes the pattern, in the widget or in the model.
    QTest::keyClicks(edit, "12");
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "xxFEE9xx");
    EXPECT_EQ(model().text(CanIdBoxName(0)), "xxFEE9xx");
    EXPECT_EQ(widget<QLineEdit>(CanValueEditName(0))->text(), "3840"); // 0x1E00 * 0.5 from the scan

    // Back in the user-defined mode the boxes take typing again.
    pick("CANFilterComboBox", "Пользовательский");
    EXPECT_FALSE(idBox(0)->lineEdit()->isReadOnly());
    EXPECT_FALSE(qobject_cast<ChoiceBox*>(idBox(0))->isReadOnly());
}

// The navigation rows: caption and identifier, then the period or the read-out.
TEST_F(CanTabTest, NavigationRowsShowTheirCaptionsAndIdentifiers)
{
    // The identifier and caption of each of the six navigation rows, in row order.
    const QStringList ids{"18FEE600", "18FEF300", "18FED600", "18FED700", "18FEE800", "18FED800"};
    const QStringList captions{"Время/дата", "Местоположение транспортного средства", "Точная широта",
                               "Точная долгота", "Курс/скорость", "Кол-во спутников, Тип решения, Возраст поправок"};
    // Finds the page label whose buddy is the given widget.
    const auto captionOf = [&](QWidget* w) -> QLabel* {
        for (QLabel* label : pages.page("CAN")->findChildren<QLabel*>())
            if (label->buddy() == w)
                return label;
        return nullptr;
    };
    for (const char* mode : {"CAN NAVIGATION", "CAN NAV READ"}) {
        pick("CANFilterComboBox", QString::fromUtf8(mode));
        QCoreApplication::processEvents();
        // In the read-out mode the period lists are hidden and the date and distance labels are
        // shown; in the other mode it is the reverse.
        const bool readOut = mode == std::string_view("CAN NAV READ");
        for (int i = 0; i < 6; ++i) {
            auto* id = widget<QLineEdit>(QStringLiteral("CanEdit%1").arg(i));
            ASSERT_NE(id, nullptr);
            EXPECT_TRUE(id->isVisible()) << mode << ' ' << i;
            EXPECT_EQ(id->text(), ids[i]);
            EXPECT_TRUE(id->isReadOnly());
            QLabel* caption = captionOf(id);
            ASSERT_NE(caption, nullptr) << i;
            EXPECT_TRUE(caption->isVisible()) << mode << ' ' << i;
            EXPECT_EQ(caption->text(), captions[i]);
            EXPECT_EQ(pages.widget(QStringLiteral("CanPeriodComboBox%1").arg(i))->isVisible(), !readOut) << mode;
        }
        EXPECT_EQ(pages.widget("DataTimeCanLabel")->isVisible(), readOut) << mode;
        EXPECT_EQ(pages.widget("DistanceCanLabel")->isVisible(), readOut) << mode;
    }
    // The identifiers are what the rows are read with: typing changes nothing.
    auto* id = widget<QLineEdit>("CanEdit0");
    id->setFocus();
    QTest::keyClicks(id, "12");
    EXPECT_EQ(id->text(), "18FEE600");
    EXPECT_EQ(model().text(TextCtl<"CanEdit0">), "18FEE600");
}

struct StoredRowsCase {
    const char* before; // the mode the tab showed
    const char* read;   // the mode of the configuration read
};

class CanTabStoredRows : public CanTabTest, public ::testing::WithParamInterface<StoredRowsCase> {};

// A configuration read shows its own table whatever the tab showed before:
// no FMS names, patterns or values of a mode the image does not hold.
TEST_P(CanTabStoredRows, AReadShowsTheTableOfTheImage)
{
    can::ScanCompleted(model(), kFrames);
    // The tab first shows the before mode. The image read next holds the read mode and one stored
    // row: row 2 with identifier 0x18FEF100 and byte mask 0x06.
    pick("CANFilterComboBox", QString::fromUtf8(GetParam().before));
    SettingsModel source;
    source.setIndex(ListCtl<"CANFilterComboBox">, int(source.control("CANFilterComboBox").items.indexOf(
                                             QString::fromUtf8(GetParam().read))));
    source.formState().can.rows[2] = {0x18FEF100, 0x06, 0};
    ApplyConfigImage(model(), Build(source));
    for (int r = 0; r < kCanRows; ++r) {
        // Whatever mode was shown before, only row 2 has an identifier, no list is read-only, the
        // FMS labels are hidden and the byte labels are shown.
        EXPECT_EQ(idBox(r)->currentText(), r == 2 ? "18FEF100" : "") << r;
        EXPECT_FALSE(idBox(r)->lineEdit()->isReadOnly()) << r;
        EXPECT_TRUE(pages.widget(QStringLiteral("CANFMSLabel%1").arg(r))->isHidden()) << r;
        EXPECT_FALSE(pages.widget(CanByteLabelName(r, 0))->isHidden()) << r;
        // Mask 0x06 has bits 1 and 2 set, so only those byte labels of row 2 read "1".
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(qobject_cast<QLabel*>(pages.widget(CanByteLabelName(r, k)))->text(),
                      r == 2 && (k == 1 || k == 2) ? "1" : "0")
                << r << ' ' << k;
    }
    // The value of a row comes from its own identifier only.
    const QString read = QString::fromUtf8(GetParam().read);
    EXPECT_EQ(widget<QLineEdit>(CanValueEditName(0))->text(), "0");
    // Row 2 shows a value only when the read mode is user-defined; in the other modes it reads
    // "0".
    EXPECT_EQ(widget<QLineEdit>(CanValueEditName(2))->text(),
              read == u"Пользовательский" ? QString::number(0x2A00) : QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(Modes, CanTabStoredRows,
                         ::testing::Values(StoredRowsCase{"FMS", "Отключен"}, StoredRowsCase{"FMS", "Пользовательский"},
                                           StoredRowsCase{"FMS", "CAN NAV READ"},
                                           StoredRowsCase{"Пользовательский", "Отключен"}));

// A mode switched to FMS and back is no edit; a read after FMS shows its own
// table, and the defaults then change nothing of it.
TEST_F(CanTabTest, MarksFollowTheStoredTable)
{
    // The source configuration starts from the defaults, switches to the user-defined mode and
    // gets one identifier typed into a row. Leaving the field commits it. The image is then read
    // and marked as saved.
    config::test::FormFixture source;
    ResetToDefaults(source.form, TerminalModel::None, {});
    source.form.select("CANFilterComboBox", "Пользовательский");
    source.form.type("CANComboBox1", "18FEF100");
    source.form.leave("CANComboBox1");
    ApplyConfigImage(model(), Build(source.model));
    pages.marks().markSaved();
    can::ScanCompleted(model(), kFrames);

    pick("CANFilterComboBox", "FMS");
    // Switching to FMS marks both the mode list and the CAN table as modified.
    EXPECT_EQ(pages.marks().modifiedNames(), (QStringList{"CANFilterComboBox", "canTable"}));
    pick("CANFilterComboBox", "Пользовательский");
    QCoreApplication::processEvents();
    // Switching back to the user-defined mode restores the saved table, so no mark remains and no
    // row is flagged unsaved.
    EXPECT_EQ(pages.marks().count(), 0) << pages.marks().modifiedNames().join(u',').toStdString();
    for (int r = 0; r < kCanRows; ++r)
        EXPECT_FALSE(idBox(r)->property("unsaved").toBool()) << r;
    EXPECT_EQ(idBox(1)->currentText(), "18FEF100");

    // The defaults' own CAN table (mode off, all zero) read after FMS.
    pick("CANFilterComboBox", "FMS");
    config::test::FormFixture defaults;
    ResetToDefaults(defaults.form, TerminalModel::None, {});
    ApplyConfigImage(model(), Build(defaults.model));
    pages.marks().markSaved();
    for (int r = 0; r < kCanRows; ++r) {
        EXPECT_EQ(idBox(r)->currentText(), "") << r;
        EXPECT_EQ(widget<QLineEdit>(CanValueEditName(r))->text(), "0") << r;
    }
    // The reset prompt is answered yes; applying the defaults over an image equal to them must
    // leave no marks.
    f.prompts.answer = true;
    ASSERT_TRUE(DefaultButtonClick(f.form, TerminalModel::None, {}));
    EXPECT_EQ(pages.marks().count(), 0) << pages.marks().modifiedNames().join(u',').toStdString();
}

} // namespace
} // namespace orbel::config::ui::test
