/*
 * Keeps the CAN tab's controls and the CanTable in form state in step. The filter mode list drives
 * ApplyCanFilterMode, which lays out every row, shows or hides the navigation panel and gives each
 * row its identifier mask. Byte labels hold a row's byte mask as "1"/"0" texts, so the mask is
 * read back from the labels and stored in the table after each change. Row values come from the
 * scan snapshot: the frame whose identifier text equals the row's box, or for FMS the frame with
 * the row's PGN key. The Rule builders declare what these routines touch.
 */
#include "config/sections/CanTab.h"

#include "config/model/FormState.h"
#include "config/model/NumberedControls.h"
#include "config/model/SettingsModel.h"
#include "core/Prompts.h"

namespace orbel::config {
namespace {

QString FmsPattern(int row)
{
    // The PGN as four upper-case hex digits between "xx" wildcards, e.g. pgn 0x1A2B gives
    // "xx1A2Bxx", eight characters like an identifier text.
    return "xx" + QStringLiteral("%1").arg(FmsRows()[std::size_t(row)].pgn, 4, 16, QLatin1Char('0')).toUpper() + "xx";
}

// Byte labels for a table row, FMS names for the FMS set; the LSB/MSB markers
// only where the user picks bytes.
void SetRowLayout(SettingsModel& model, int row, bool user, bool markers)
{
    model.setVisible(kLSBLabel(row), markers);
    model.setVisible(kMSBLabel(row), markers);
    // Byte labels for picked bytes; the FMS name label takes their place when `user` is false.
    for (int k = 0; k < 8; ++k)
        model.setVisible(CanByteLabelName(row, k), user);
    model.setVisible(kCANFMSLabel(row), !user);
}

// The navigation values read out of the CAN bus.
QStringList NavigationLabels()
{
    return {Ctl<"DataTimeCanLabel">,     Ctl<"LatCanLabel">,     Ctl<"LngCanLabel">,       Ctl<"PrecisionLatCanLabel">,
            Ctl<"PrecisionLngCanLabel">, Ctl<"CourseCanLabel">,  Ctl<"SatelliteCanLabel">, Ctl<"TypeCanLabel">,
            Ctl<"AgeCanLabel">,          Ctl<"DistanceCanLabel">};
}

void SetNavigationLayout(SettingsModel& model, bool shown, bool readOut)
{
    model.setVisible(Ctl<"CANNavPanel">, shown);
    // With `readOut` the read-out labels replace the read label and period lists; all of them hide
    // with the panel.
    model.setVisible(Ctl<"CanReadNavLabel">, shown && !readOut);
    for (const QString& list : kCanPeriodComboBox.all())
        model.setVisible(list, shown && !readOut);
    for (const QString& label : NavigationLabels())
        model.setVisible(label, shown && readOut);
}

} // namespace

QString CanIdBoxName(int row) { return kCANComboBox(row); }
QString CanByteLabelName(int row, int byte) { return kCanByteLabel(row, byte); }
QString CanValueEditName(int row) { return kCANValueEdit(row); }

CanFilterMode CurrentCanFilterMode(const SettingsModel& model)
{
    // No selection (-1) counts as Off; other indices map straight onto CanFilterMode, so the
    // list's item order must match the enum.
    const int i = model.index(ListCtl<"CANFilterComboBox">);
    return i < 0 ? CanFilterMode::Off : CanFilterMode(i);
}

void ShowCanByteMask(SettingsModel& model, int row, std::uint8_t mask)
{
    // Texts carry every set bit, but only the first unbroken run is coloured; e.g. mask 0x36 sets
    // bytes 1, 2, 4 and 5 to "1" and highlights only 1 and 2.
    const auto lit = HighlightedByteLabels(mask);
    for (int k = 0; k < 8; ++k) {
        const QString name = CanByteLabelName(row, k);
        model.setText(name, (mask >> k) & 1 ? QStringLiteral("1") : QStringLiteral("0"));
        model.setColor(name, lit[std::size_t(k)] ? kHighlightColor : QString());
    }
}

std::uint8_t CanByteMaskFromLabels(const SettingsModel& model, int row)
{
    std::uint8_t mask = 0;
    for (int k = 0; k < 8; ++k) {
        // Any text other than "1" counts as a clear bit.
        if (model.text(CanByteLabelName(row, k)) == QLatin1String("1"))
            mask |= std::uint8_t(1u << k);
    }
    return mask;
}

void UpdateCanRowValue(SettingsModel& model, int row)
{
    const QString id = model.text(CanIdBoxName(row));
    for (const CanFrame& frame : model.formState().can.snapshot) {
        // The first snapshot frame with the same identifier text wins; with no match the value
        // edit keeps what it showed.
        if (CanIdText(frame.id) == id) {
            model.setText(CanValueEditName(row), ByteRunValue(CanByteMaskFromLabels(model, row), frame.data));
            return;
        }
    }
}

void FillCanIdLists(SettingsModel& model)
{
    QStringList ids;
    // Every row gets the same list, in snapshot order.
    for (const CanFrame& frame : model.formState().can.snapshot)
        ids << CanIdText(frame.id);
    for (int r = 0; r < kCanRows; ++r)
        model.setItems(CanIdBoxName(r), ids);
}

void DecodeFmsSnapshot(SettingsModel& model)
{
    for (const CanFrame& frame : model.formState().can.snapshot) {
        for (int r = 0; r < kCanRows; ++r) {
            // A later frame with the same PGN key overwrites an earlier one's value; rows with no
            // matching frame keep the "0" set before.
            if (PgnKey(frame.id) == FmsRows()[std::size_t(r)].pgn)
                model.setText(CanValueEditName(r), DecodeFmsValue(r, frame.data));
        }
    }
}

namespace {

// The rows as the table holds them: identifier, byte labels and the value of
// the scanned frame with that identifier, whatever the mode was before.
void ShowStoredRows(SettingsModel& model, bool markers)
{
    CanTable& table = model.formState().can;
    for (int r = 0; r < kCanRows; ++r) {
        // Lists emptied and boxes made editable again, undoing the FMS layout.
        model.setItems(CanIdBoxName(r), {});
        model.setReadOnly(CanIdBoxName(r), false);
        SetRowLayout(model, r, true, markers);
        model.setText(CanValueEditName(r), QStringLiteral("0"));
        // The mask comes from the labels, which FMS mode hides but never rewrites, so a row gets
        // back the mask its labels last showed.
        table.rows[std::size_t(r)].byteMask = CanByteMaskFromLabels(model, r);
        const std::uint32_t id = table.rows[std::size_t(r)].id;
        // Identifier 0 shows as an empty box.
        model.setText(CanIdBoxName(r), id == 0 ? QString() : CanIdText(id));
    }
}

} // namespace

void ApplyCanFilterMode(SettingsModel& model)
{
    const CanFilterMode mode = CurrentCanFilterMode(model);
    CanTable& table = model.formState().can;
    model.setEnabled(Ctl<"CANPanel">, mode != CanFilterMode::Off);
    model.setEnabled(Ctl<"CANNavPanel">, mode != CanFilterMode::Off);
    // FMS rows get a read-only box with the PGN pattern, the FMS name instead of byte labels and
    // the fixed mask from FmsRows, with the navigation panel hidden.
    if (mode == CanFilterMode::Fms) {
        SetNavigationLayout(model, false, false);
        for (int r = 0; r < kCanRows; ++r) {
            model.setItems(CanIdBoxName(r), {FmsPattern(r)});
            model.setText(CanIdBoxName(r), FmsPattern(r));
            model.setReadOnly(CanIdBoxName(r), true);
            SetRowLayout(model, r, false, false);
            model.setText(CanValueEditName(r), QStringLiteral("0"));
            table.rows[std::size_t(r)].byteMask = FmsRows()[std::size_t(r)].byteMask;
        }
        DecodeFmsSnapshot(model);
    } else {
        ShowStoredRows(model, mode == CanFilterMode::User);
        // In Off the navigation layout stays as it was, the panel being disabled above.
        if (mode != CanFilterMode::Off)
            SetNavigationLayout(model, mode != CanFilterMode::User, mode == CanFilterMode::NavigationRead);
    }
    // Runs after ShowStoredRows, which emptied the lists and reset the values to "0".
    if (mode == CanFilterMode::User) {
        FillCanIdLists(model);
        for (int r = 0; r < kCanRows; ++r)
            UpdateCanRowValue(model, r);
    }
    for (CanRow& row : table.rows)
        row.idMask = CanIdMask(mode);
}

void CanByteLabelClicked(SettingsModel& model, int row, int byte)
{
    const QString name = CanByteLabelName(row, byte);
    // Toggles the label, then reads the whole mask back and repaints so the highlight follows the
    // new first run.
    model.setText(name, model.text(name) == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1"));
    const std::uint8_t mask = CanByteMaskFromLabels(model, row);
    ShowCanByteMask(model, row, mask);
    // With no scan yet the value edit is left alone.
    if (!model.formState().can.snapshot.empty())
        UpdateCanRowValue(model, row);
    // Stored last, so the table holds exactly what the labels show.
    model.formState().can.rows[std::size_t(row)].byteMask = mask;
}

void CanIdBoxLeft(SettingsModel& model, int row, Prompts& prompts)
{
    const QString text = model.text(CanIdBoxName(row));
    const IdBoxResult r = NormaliseIdBox(text);
    // The warning keeps the typed text in the box and the row's identifier unchanged.
    if (!r.valid) {
        prompts.warning(kWarningTitle, QStringLiteral("\"%1\" не является допустимым числом").arg(text));
        return;
    }
    // Valid text is padded to eight upper-case digits, e.g. "1a2" becomes "000001A2"; zero or
    // empty text clears the box and stores 0.
    model.setText(CanIdBoxName(row), r.text);
    model.formState().can.rows[std::size_t(row)].id = r.id;
}

namespace {

QStringList NavigationLayoutControls()
{
    return QStringList{Ctl<"CANNavPanel">, Ctl<"CanReadNavLabel">} + kCanPeriodComboBox.all() + NavigationLabels();
}

QStringList ByteLabels(int row) { return kCanByteLabel.range(row, row); }

} // namespace

Rule CanFilterModeRule()
{
    Rule rule(ApplyCanFilterMode);
    rule.writes({Ctl<"CANPanel">, Ctl<"CANNavPanel">}, Aspect::Enabled)
        .writes(NavigationLayoutControls(), Aspect::Visible);
    // Every row's box, value and layout labels are declared, since the mode change rewrites all of
    // them.
    for (int r = 0; r < kCanRows; ++r)
        rule.writes({CanIdBoxName(r)}, Aspect::Items | Aspect::Value | Aspect::ReadOnly)
            .writes({CanValueEditName(r)}, Aspect::Value)
            .writes(ByteLabels(r) << kLSBLabel(r) << kMSBLabel(r) << kCANFMSLabel(r), Aspect::Visible);
    return rule;
}

Rule CanRowValueRule(int row)
{
    return Rule([row](RuleContext& r) { UpdateCanRowValue(r.model, row); })
        .reads(ByteLabels(row))
        .writes({CanValueEditName(row)}, Aspect::Value);
}

Rule CanIdLeftRule(int row)
{
    return Rule([row](RuleContext& r) {
               // Without prompts, as when decoding or importing, the box is left as it is.
               if (r.prompts)
                   CanIdBoxLeft(r.model, row, *r.prompts);
           })
        .writes({CanIdBoxName(row)}, Aspect::Value);
}

Rule CanByteLabelClickRule(int row, int byte)
{
    return Rule([row, byte](RuleContext& r) { CanByteLabelClicked(r.model, row, byte); })
        .writes(ByteLabels(row), Aspect::Value | Aspect::Caption)
        .writes({CanValueEditName(row)}, Aspect::Value);
}

void ResetCanTab(SettingsModel& model)
{
    CanTable& table = model.formState().can;
    // Identifiers, byte masks and ID masks back to zero; the snapshot is kept.
    table.rows = {};
    model.setIndex(ListCtl<"CANFilterComboBox">, 0);
    model.setIndex(ListCtl<"SpeedCANComboBox">, 0);
    for (int i = 0; i < 6; ++i)
        model.setIndex(kCanPeriodComboBox(i), 0);
    for (int r = 0; r < kCanRows; ++r) {
        // Labels set to "0" first, because ApplyCanFilterMode reads each row's mask back from
        // them.
        ShowCanByteMask(model, r, 0);
        model.setText(CanValueEditName(r), QStringLiteral("0"));
        model.setText(CanIdBoxName(r), QString());
    }
    // Index 0 is Off, so this disables the panels and shows the empty stored rows.
    ApplyCanFilterMode(model);
}

} // namespace orbel::config
