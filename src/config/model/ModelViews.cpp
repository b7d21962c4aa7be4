/*
 * Switches the settings form's pages, fields, function lists and menu items to fit the connected
 * terminal model, and maps models to and from their names. ApplyModelView always starts from
 * GeneralView, which turns on everything the general layout offers, and then narrows it. The 2611
 * and 2614 cases go through View2611, and the 2612 case replaces the analog and digital pages with
 * the universal inputs page. SetConfigurationView stores the connection flag in the form state
 * and, when disconnected, applies the view of no terminal. The helpers in the anonymous namespace
 * list the numbered controls that these views switch together.
 */
#include "config/model/ModelViews.h"

#include "config/model/FormState.h"
#include "config/sections/FunctionCodes.h"
#include "config/model/NumberedControls.h"
#include "config/sections/OneWireRules.h"
#include "config/sections/PortDeviceRules.h"
#include "config/sections/SerialPorts.h"
#include "config/model/SettingsModel.h"

#include <QStringList>

namespace orbel::config {
namespace {

// Gives every named control the same enabled state; an empty list changes nothing.
void SetEnabled(SettingsModel& model, const QStringList& names, bool enabled)
{
    for (const QString& name : names)
        model.setEnabled(name, enabled);
}

// The six controls of analog input n. The views here pass only 3..5.
QStringList AnalogInput(int n)
{
    return {kAnalogInCheckBox(n),      kLowerLimitSignalEdit(n),
            kUpperLimitSignalEdit(n),  kLimitValueSignalChangesEdit(n),
            kAveragingIntervalEdit(n), kUseAnalogInputComboBox(n)};
}

// The six controls of discrete input n. The views here pass only 6 and 7.
QStringList DiscreteInput(int n)
{
    return {kDigitalInCheckBox(n),
            kUseDigInComboBox(n),
            kControlSecurityDigInCheckBox(n),
            kActiveStateDigInLabel(n),
            kControlRestoreStateDigInCheckBox(n),
            kTimeActiveSignalDigInEdit(n)};
}

// Digital output 4's controls: enabled by the general view and disabled by the 2612 view.
QStringList Output4()
{
    return {kUseDigOutCheckBox(4), kActiveStateDigOutLabel(4), kTimeActiveStateDigOutEdit(4), kUseDigOutComboBox(4)};
}

// The second SIM group and its PIN mask edit, which are always switched together.
QStringList Sim2() { return {Ctl<"SIM2GroupBox">, Ctl<"PIN2CodeMaskEdit">}; }

// Replaces the function list of discrete input `input`'s combo box, then selects `index`. The
// index is set after the items, so it picks an entry of the new list.
void SetFunctionList(SettingsModel& model, int input, const QStringList& items, int index)
{
    const QString name = kUseDigInComboBox(input);
    model.setItems(name, items);
    model.setIndex(name, index);
}

// The analog inputs caption, set by the general cases and by View2611 in place of the universal
// inputs caption.
const QString kAnalogInputsPage = QStringLiteral("Аналоговые входы");

// The general view without the choice of the inputs page, which the 2611 and
// 2614 views leave to the user.
void GeneralView(SettingsModel& model)
{
    model.setVisible(Ctl<"AnalogInputsTabSheet">, true);
    model.setVisible(Ctl<"DigitalInputsTabSheet">, true);
    model.setVisible(Ctl<"UniversalInputsTabSheet">, false);
    SetEnabled(model, {Ctl<"EnableDetectionNoiseCheckBox">, Ctl<"EnableNoiseReductionCheckBox">}, true);
    // Inputs 3..7 are re-enabled here because View2611 disables them. Every ApplyModelView starts
    // here, so switching from a 2611 to another model undoes those changes.
    for (int n = 3; n <= 5; ++n)
        SetEnabled(model, AnalogInput(n), true);
    for (int n = 6; n <= 7; ++n)
        SetEnabled(model, DiscreteInput(n), true);
    // Inputs 6 and 7 get the full list with the counting entries selected, and inputs 4 and 5 get
    // the general list at entry 0. View2611 reverses this and puts the counting entries on inputs
    // 4 and 5.
    SetFunctionList(model, 6, FullInputFunctionList(), kCountingEntry1);
    SetFunctionList(model, 7, FullInputFunctionList(), kCountingEntry2);
    SetFunctionList(model, 4, GeneralInputFunctionList(), 0);
    SetFunctionList(model, 5, GeneralInputFunctionList(), 0);
    SetEnabled(model, Output4(), true);
    model.setVisible(Ctl<"RTKTabSheet">, true);
    model.setCaption(Ctl<"GnssPageControl">, QStringLiteral("Общие"));
    SetEnabled(model, Sim2(), true);
    SetEnabled(model, {Ctl<"COM2GroupBox">, ListCtl<"ProtokolComboBox">}, true);
}

// 2611, and 2614 before its own changes.
void View2611(SettingsModel& model, bool hardware21)
{
    // The universal inputs page is hidden in this view.
    if (model.control(Ctl<"InputsPageControl">).caption == QStringLiteral("Универсальн. входы"))
        model.setCaption(Ctl<"InputsPageControl">, kAnalogInputsPage);
    // On these models analog inputs 3..5 and discrete inputs 6..7 stay disabled.
    for (int n = 3; n <= 5; ++n)
        SetEnabled(model, AnalogInput(n), false);
    for (int n = 6; n <= 7; ++n) {
        SetEnabled(model, DiscreteInput(n), false);
        // The function selection of inputs 6 and 7 goes back to entry 0 while they are disabled.
        model.setIndex(kUseDigInComboBox(n), 0);
    }
    SetFunctionList(model, 4, CountingInputFunctionList(), kCountingEntry1);
    SetFunctionList(model, 5, CountingInputFunctionList(), kCountingEntry2);
    // The RTK page and the second SIM follow `hardware21`, true when the hardware version contains
    // "2.1".
    model.setVisible(Ctl<"RTKTabSheet">, hardware21);
    model.setCaption(Ctl<"GnssPageControl">, QStringLiteral("Общие"));
    SetEnabled(model, Sim2(), hardware21);
    SetEnabled(model, {Ctl<"COM2GroupBox">}, false);
    // COM2 is disabled, so its device selection is cleared to no device and then applied.
    SelectPortDevice(model, Port::Com2, NoDevice());
    ApplyPortDevice(model, Port::Com2);
}

} // namespace

// The window caption gets the interactive or autonomous suffix. UpdateIdButtons is called after
// the flag is stored in the form state. Disconnecting applies the view of no terminal with empty
// hardware. The ScanCAN button is disabled in both cases.
void SetConfigurationView(SettingsModel& model, bool connected, const QString& captionBase)
{
    model.formState().connected = connected;
    UpdateIdButtons(model);
    if (connected) {
        model.setCaption(Ctl<"MainWindow">, captionBase + kInteractiveSuffix);
    } else {
        model.setCaption(Ctl<"MainWindow">, captionBase + kAutonomousSuffix);
        ApplyModelView(model, TerminalModel::None, {});
    }
    model.setEnabled(Ctl<"InfoPanel">, connected);
    model.setEnabled(Ctl<"ScanCANButton">, false);
}

// Worked example for a 2614: with hardware "2.0", `contains21` is false, so View2611 hides RTK and
// disables the second SIM; then the 2614 case shows RTK and enables the SIM because `begins2` is
// true. A 2611 with "2.0" keeps both off.
void ApplyModelView(SettingsModel& model, TerminalModel terminal, const QString& hardware)
{
    GeneralView(model);
    const bool contains21 = hardware.contains(QLatin1String("2.1"));
    const bool begins2 = hardware.startsWith(QLatin1String("2."));
    switch (terminal) {
    case TerminalModel::None:
    case TerminalModel::Other:
        // No terminal and other models keep the general view and only reset the inputs caption.
        model.setCaption(Ctl<"InputsPageControl">, kAnalogInputsPage);
        break;
    case TerminalModel::M2611:
        View2611(model, contains21);
        break;
    case TerminalModel::M2612:
        // The 2612 shows only the universal inputs page and turns off noise handling, output 4 and
        // the RTK page.
        model.setCaption(Ctl<"InputsPageControl">, QStringLiteral("Универсальн. входы"));
        model.setVisible(Ctl<"AnalogInputsTabSheet">, false);
        model.setVisible(Ctl<"DigitalInputsTabSheet">, false);
        model.setVisible(Ctl<"UniversalInputsTabSheet">, true);
        SetEnabled(model, {Ctl<"EnableDetectionNoiseCheckBox">, Ctl<"EnableNoiseReductionCheckBox">}, false);
        SetEnabled(model, Output4(), false);
        model.setVisible(Ctl<"RTKTabSheet">, false);
        break;
    case TerminalModel::M2614:
        View2611(model, contains21);
        // The 2614 overrides View2611: the RTK page is always visible, and the second SIM is
        // enabled for "2.1" or any version beginning with "2.".
        model.setVisible(Ctl<"RTKTabSheet">, true);
        SetEnabled(model, Sim2(), contains21 || begins2);
        break;
    }
}

// No terminal and other models keep both defaults (true). The 2611 and 2612 turn both off. The
// 2614 shows the RTK update and enables SD formatting only for hardware beginning with "2.".
ModelMenus ModelMenuView(TerminalModel terminal, const QString& hardware)
{
    switch (terminal) {
    case TerminalModel::None:
    case TerminalModel::Other:
        return {};
    case TerminalModel::M2611:
    case TerminalModel::M2612:
        return {false, false};
    case TerminalModel::M2614:
        return {hardware.startsWith(QLatin1String("2.")), true};
    }
    // Reached only for a value outside the listed enumerators; it gives the defaults.
    return {};
}

QString TerminalModelName(TerminalModel model)
{
    // A model with an empty type text is named "other".
    const QLatin1String type = TerminalModelType(model);
    return type.isEmpty() ? QStringLiteral("other") : QString(type);
}

std::optional<TerminalModel> TerminalModelByName(const QString& name)
{
    // Only the names written above: a misspelt one is refused, not taken for another model.
    const TerminalModel model = TerminalModelFromType(name);
    // A result of Other is kept only when the text is exactly the name TerminalModelName gives
    // Other. Any other text that maps to Other, such as a misspelt model, gives nullopt.
    if (model == TerminalModel::Other && name != TerminalModelName(TerminalModel::Other))
        return std::nullopt;
    return model;
}

} // namespace orbel::config
