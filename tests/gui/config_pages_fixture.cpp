/*
 * Supplies the two helpers that the page tests share. The first is a mouse click that opens the
 * page holding a named control before clicking it. The second turns what a bound widget displays
 * into a QVariant that can be compared with model values. click uses the fixture's pages and its
 * shown tab area, while ShownValue looks only at the widget it is given.
 */
#include "config_pages_fixture.h"

#include "config/ui/SettingWidgets.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

namespace orbel::config::ui::test {

void ConfigPagesTest::click(const QString& name)
{
    // showControl must succeed first, so a control on a hidden page fails here instead of being
    // clicked blindly.
    ASSERT_TRUE(pages.showControl(name)) << name.toStdString();
    QCoreApplication::processEvents(); // lays out the page just opened
    QWidget* w = pages.widget(name);
    // The widget must be both visible and enabled once its page is open, because Qt delivers no
    // mouse click to a hidden or disabled widget and the test would otherwise fail later and less
    // clearly.
    ASSERT_TRUE(w->isVisible() && w->isEnabled()) << name.toStdString();
    // Near the left edge: a check box takes clicks on its box and text only.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
}

QVariant ShownValue(QWidget* w)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    // A group box without a check box shows no value, so it yields an invalid QVariant.
    if (auto* box = qobject_cast<QGroupBox*>(w))
        return box->isCheckable() ? QVariant(box->isChecked()) : QVariant();
    // A ToggleLabel reports its text rather than a checked state.
    if (auto* toggle = qobject_cast<ToggleLabel*>(w))
        return toggle->text();
    if (auto* check = qobject_cast<QCheckBox*>(w))
        return check->isChecked();
    if (auto* radio = qobject_cast<QRadioButton*>(w))
        return radio->isChecked();
    if (auto* button = qobject_cast<QPushButton*>(w))
        return button->text();
    // An editable combo reports its free text, while a fixed list reports the selected index (the
    // third entry gives 2).
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->isEditable() ? QVariant(combo->currentText()) : QVariant(combo->currentIndex());
    if (auto* list = qobject_cast<QListWidget*>(w))
        return list->currentRow();
    if (auto* spin = qobject_cast<QSpinBox*>(w))
        return spin->value();
    if (auto* slider = qobject_cast<QSlider*>(w))
        return slider->value();
    // Any other widget type yields an invalid QVariant.
    return {};
}

} // namespace orbel::config::ui::test
