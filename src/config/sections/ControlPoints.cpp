/*
 * Edits the control point table held in the form state and keeps the list box, the point count
 * edit, the delete button and the editor group in step with it. The table has kControlPointSlots
 * slots indexed by point number minus one, and an empty number marks a free slot. The list box
 * shows one ControlPointLine per point, and a list row is traced back to its slot by comparing
 * line texts. t.selected holds the slot that the delete button acts on, or -1.
 */
#include "config/sections/ControlPoints.h"

#include "config/model/ControlKey.h"
#include "config/model/FormState.h"
#include "config/model/SettingsModel.h"
#include "core/Prompts.h"

#include <QStringList>

namespace orbel::config {
namespace {

QString GroupCaption(const QString& number) { return " Контрольная точка №" + number + " "; }

int UsedCount(const ControlPointTable& t)
{
    // Counts the slots whose number is not empty.
    int n = 0;
    for (const auto& slot : t.entries)
        n += !slot.number.isEmpty();
    return n;
}

void ShowInEditor(SettingsModel& model, const ControlPointSlot& slot)
{
    model.setCaption(Ctl<"CPGroupBox">, GroupCaption(slot.number));
    model.setText(TextCtl<"MaskEdit_sh">, slot.latitude);
    model.setText(TextCtl<"MaskEdit_dl">, slot.longitude);
    model.setText(TextCtl<"CPCommentEdit">, slot.comment);
}

// The list shows the points in the order they were added; the table order is
// the slot order, which is what a decoded configuration shows.
int SlotOfRow(const SettingsModel& model, int row)
{
    // An out-of-range row, including -1 for no selection, gives -1.
    const QStringList lines = model.control(ListCtl<"CPListBox">).items;
    if (row < 0 || row >= lines.size())
        return -1;
    const auto& entries = model.formState().points.entries;
    for (int i = 0; i < kControlPointSlots; ++i) {
        // Returns the first filled slot whose line text equals the row's text. The number is part
        // of that text, and AddControlPoint refuses a number that is already in the table.
        if (!entries[i].number.isEmpty() && ControlPointLine(entries[i].number, entries[i].comment) == lines[row])
            return i;
    }
    return -1;
}

} // namespace

QString ControlPointLine(const QString& number, const QString& comment)
{
    // The number is padded to two digits: number "5" with comment "gate" gives "КТ №05 / gate".
    // rightJustified does not truncate, so a longer number is kept whole.
    return "КТ №" + number.rightJustified(2, u'0') + " / " + comment;
}

void ControlPointNumberChanged(SettingsModel& model)
{
    // Retitles the editor group as the number is typed, before the point is added.
    model.setCaption(Ctl<"CPGroupBox">, GroupCaption(model.text(TextCtl<"InputNumberCPEdit">)));
}

void AddControlPoint(SettingsModel& model, Prompts& prompts)
{
    ControlPointTable& t = model.formState().points;
    const QString number = model.text(TextCtl<"InputNumberCPEdit">);
    // The checks run in order: a full table, then an empty number, then a number already present.
    // Each one warns and leaves the table unchanged.
    if (UsedCount(t) >= kControlPointSlots) {
        prompts.warning(kWarningTitle, kPointsFull);
        return;
    }
    if (number.isEmpty()) {
        prompts.warning(kWarningTitle, kPointNumberMissing);
        return;
    }
    for (const auto& slot : t.entries) {
        if (slot.number == number) {
            prompts.warning(kWarningTitle, kPointExists);
            return;
        }
    }
    // The slot is the number minus one, so "7" goes to slot 6. Text that is not a number gives
    // toInt 0, and therefore -1, and returns with no warning.
    const int i = number.toInt() - 1;
    if (i < 0 || i >= kControlPointSlots)
        return; // the number edit keeps its text within 1..32
    t.entries[i] = {number, model.text(TextCtl<"MaskEdit_sh">), model.text(TextCtl<"MaskEdit_dl">),
                    model.text(TextCtl<"CPCommentEdit">)};
    t.selected = i;
    // The new line is appended at the end rather than placed by slot, so the list shows the adding
    // order until ShowControlPoints rebuilds it in slot order.
    QStringList lines = model.control(ListCtl<"CPListBox">).items;
    lines << ControlPointLine(number, t.entries[i].comment);
    model.setItems(ListCtl<"CPListBox">, lines);
    model.setIndex(ListCtl<"CPListBox">, int(lines.size()) - 1);
    model.setText(TextCtl<"NumbPointEdit">, QString::number(UsedCount(t)));
    model.setEnabled(Ctl<"DeleteCPButton">, true);
}

void SelectControlPoint(SettingsModel& model, int listRow)
{
    ControlPointTable& t = model.formState().points;
    const int i = SlotOfRow(model, listRow);
    if (i < 0)
        return;
    t.selected = i;
    model.setIndex(ListCtl<"CPListBox">, listRow);
    model.setText(TextCtl<"InputNumberCPEdit">, t.entries[i].number);
    ShowInEditor(model, t.entries[i]);
    model.setEnabled(Ctl<"DeleteCPButton">, true);
}

void DeleteControlPoint(SettingsModel& model)
{
    ControlPointTable& t = model.formState().points;
    if (t.selected < 0)
        return;
    // The slot is copied before it is cleared, so its line text can still be built to find the
    // row.
    const ControlPointSlot slot = t.entries[t.selected];
    QStringList lines = model.control(ListCtl<"CPListBox">).items;
    lines.removeOne(ControlPointLine(slot.number, slot.comment));
    t.entries[t.selected] = {};
    t.selected = -1;
    model.setItems(ListCtl<"CPListBox">, lines);
    model.setIndex(ListCtl<"CPListBox">, -1);
    model.setText(TextCtl<"NumbPointEdit">, QString::number(UsedCount(t)));
    model.setEnabled(Ctl<"DeleteCPButton">, false);
}

void ShowControlPoints(SettingsModel& model)
{
    ControlPointTable& t = model.formState().points;
    QStringList lines;
    int first = -1;
    // Rebuilds the list in slot order, which is number order. first keeps the lowest filled slot
    // so the editor can show it.
    for (int i = 0; i < kControlPointSlots; ++i) {
        if (t.entries[i].number.isEmpty())
            continue;
        lines << ControlPointLine(t.entries[i].number, t.entries[i].comment);
        if (first < 0)
            first = i;
    }
    model.setItems(ListCtl<"CPListBox">, lines);
    model.setIndex(ListCtl<"CPListBox">, -1);
    model.setText(TextCtl<"NumbPointEdit">, QString::number(lines.size()));
    // No row is selected after a rebuild, so delete stays disabled until a row is clicked.
    t.selected = -1;
    model.setEnabled(Ctl<"DeleteCPButton">, false);
    if (first >= 0) {
        model.setText(TextCtl<"InputNumberCPEdit">, t.entries[first].number);
        ShowInEditor(model, t.entries[first]);
    }
}

} // namespace orbel::config
