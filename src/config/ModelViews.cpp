/*
 * Switches the settings form between terminal models and connection states. ApplyModelView first
 * resets the form to the general view and then disables, hides or relabels controls for the chosen
 * model, so a later call with another model leaves nothing of the earlier one.
 * SetConfigurationView records the connection in the form state, sets the seven ID buttons and the
 * window caption, and on disconnect falls back to the general view. ModelMenuView,
 * TerminalModelName and TerminalModelByName map a model to its menu flags and its name and back.
 */
#include "config/ModelViews.h"

#include "config/FormState.h"
#include "config/FormViewRules.h"
#include "config/FunctionCodes.h"
#include "config/Numbered.h"
#include "config/SerialPorts.h"
#include "config/SettingsModel.h"

#include <QStringList>

namespace orbel::config {
namespace {

// Names the model lacks are skipped, so the lists below may name controls that a given form does
// not have.
void SetEnabled(SettingsModel& model, const QStringList& names, bool enabled)
{
    for (const QString& name : names)
        if (model.contains(name))
            model.setEnabled(name, enabled);
}

// The controls of analog input n, which are enabled or disabled together.
QStringList AnalogInput(int n)
{
    return {N("AnalogInCheckBox", n), N("LowerLimitSignalEdit", n), N("UpperLimitSignalEdit", n),
            N("LimitValueSignalChangesEdit", n), N("AveragingIntervalEdit", n), N("UseAnalogInputComboBox", n)};
}

QStringList DiscreteInput(int n)
{
    return {N("DigitalInCheckBox", n), N("UseDigInComboBox", n), N("ControlSecurityDigIn", n) + "CheckBox",
            N("ActiveStateDigInLabel", n), N("ControlRestoreStateDigInCheckBox", n), N("TimeActiveSignalDigInEdit", n)};
}

QStringList Output4()
{
    return {"UseDigOutCheckBox4", "ActiveStateDigOutLabel4", "TimeActiveStateDigOutEdit4", "UseDigOutComboBox4"};
}

QStringList Sim2() { return {"SIM2GroupBox", "PIN2CodeMaskEdit"}; }

// The items are set before the index, so the index selects an entry in the new list.
void SetFunctionList(SettingsModel& model, int input, const QStringList& items, int index)
{
    const QString name = N("UseDigInComboBox", input);
    model.setItems(name, items);
    model.setIndex(name, index);
}

// Restores every control that the model views change, so each view can start from this state.
void GeneralView(SettingsModel& model)
{
    model.setCaption("InputsPageControl", QStringLiteral("Аналоговые входы"));
    model.setVisible("AnalogInputsTabSheet", true);
    model.setVisible("DigitalInputsTabSheet", true);
    model.setVisible("UniversalInputsTabSheet", false);
    SetEnabled(model, {"EnableDetectionNoiseCheckBox", "EnableNoiseReductionCheckBox"}, true);
    for (int n = 3; n <= 5; ++n)
        SetEnabled(model, AnalogInput(n), true);
    for (int n = 6; n <= 7; ++n)
        SetEnabled(model, DiscreteInput(n), true);
    // Inputs 6 and 7 get the full list with the counting entries preselected, while inputs 4 and 5
    // get the general list at its first entry.
    SetFunctionList(model, 6, FullInputFunctionList(), kCountingEntry1);
    SetFunctionList(model, 7, FullInputFunctionList(), kCountingEntry2);
    SetFunctionList(model, 4, GeneralInputFunctionList(), 0);
    SetFunctionList(model, 5, GeneralInputFunctionList(), 0);
    SetEnabled(model, Output4(), true);
    model.setVisible("RTKTabSheet", true);
    model.setCaption("GnssPageControl", QStringLiteral("Общие"));
    SetEnabled(model, Sim2(), true);
    SetEnabled(model, {"COM2GroupBox", "ProtokolComboBox"}, true);
}

// 2611, and 2614 before its own changes.
void View2611(SettingsModel& model, bool hardware21)
{
    for (int n = 3; n <= 5; ++n)
        SetEnabled(model, AnalogInput(n), false);
    // Inputs 6 and 7 are disabled and reset to their first entry, and counting moves to inputs 4
    // and 5.
    for (int n = 6; n <= 7; ++n) {
        SetEnabled(model, DiscreteInput(n), false);
        model.setIndex(N("UseDigInComboBox", n), 0);
    }
    SetFunctionList(model, 4, CountingInputFunctionList(), kCountingEntry1);
    SetFunctionList(model, 5, CountingInputFunctionList(), kCountingEntry2);
    // hardware21 is true when the hardware text contains "2.1", as in "2.1.3".
    model.setVisible("RTKTabSheet", hardware21);
    model.setCaption("GnssPageControl", QStringLiteral("Общие"));
    SetEnabled(model, Sim2(), hardware21);
    SetEnabled(model, {"COM2GroupBox"}, false);
    // With COM2 disabled, its device is cleared and the port rules run again so that the controls
    // depending on COM2 follow.
    SelectPortDevice(model, Port::Com2, NoDevice());
    ApplyPortDevice(model, Port::Com2);
}

} // namespace

void SetConfigurationView(SettingsModel& model, bool connected, const QString& captionBase)
{
    model.formState().connected = connected;
    // The connection is stored first. ID buttons 1 to 4 follow the key group tick, and buttons 5
    // to 7 follow whether sensor panels 1 to 3 are enabled.
    if (connected) {
        const bool keys = model.checked("iButtonGroupBox");
        for (int b = 1; b <= 4; ++b)
            model.setEnabled(N("IDSensorButton", b), keys);
        for (int s = 1; s <= 3; ++s)
            model.setEnabled(N("IDSensorButton", s + 4), model.control(N("SensorPanel", s)).enabled);
        model.setCaption("MainWindow", captionBase + kInteractiveSuffix);
    } else {
        for (int b = 1; b <= 7; ++b)
            model.setEnabled(N("IDSensorButton", b), false);
        model.setCaption("MainWindow", captionBase + kAutonomousSuffix);
        // On disconnect the form returns to the general view with no model.
        ApplyModelView(model, TerminalModel::None, {});
    }
    model.setEnabled("InfoPanel", connected);
    // The CAN scan button is disabled in both states.
    model.setEnabled("ScanCANButton", false);
}

void ApplyModelView(SettingsModel& model, TerminalModel terminal, const QString& hardware)
{
    GeneralView(model);
    const bool contains21 = hardware.contains(QLatin1String("2.1"));
    const bool begins2 = hardware.startsWith(QLatin1String("2."));
    switch (terminal) {
    case TerminalModel::None:
    case TerminalModel::Other:
        break;
    case TerminalModel::M2611:
        View2611(model, contains21);
        break;
    case TerminalModel::M2612:
        model.setCaption("InputsPageControl", QStringLiteral("Универсальн. входы"));
        model.setVisible("AnalogInputsTabSheet", false);
        model.setVisible("DigitalInputsTabSheet", false);
        model.setVisible("UniversalInputsTabSheet", true);
        SetEnabled(model, {"EnableDetectionNoiseCheckBox", "EnableNoiseReductionCheckBox"}, false);
        SetEnabled(model, Output4(), false);
        model.setVisible("RTKTabSheet", false);
        break;
    // For hardware "2.0", contains21 is false and begins2 is true, so SIM2 is enabled again after
    // View2611 disabled it, and the RTK tab is shown whatever the hardware.
    case TerminalModel::M2614:
        View2611(model, contains21);
        model.setVisible("RTKTabSheet", true);
        SetEnabled(model, Sim2(), contains21 || begins2);
        break;
    }
}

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
        // The first flag is true only for a 2614 whose hardware starts with "2.".
        return {hardware.startsWith(QLatin1String("2.")), true};
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}

QString TerminalModelName(TerminalModel model)
{
    switch (model) {
    case TerminalModel::M2611:
        return QStringLiteral("2611");
    case TerminalModel::M2612:
        return QStringLiteral("2612");
    case TerminalModel::M2614:
        return QStringLiteral("2614");
    case TerminalModel::None:
    case TerminalModel::Other:
        break;
    }
    // None and Other both give "other".
    return QStringLiteral("other");
}

std::optional<TerminalModel> TerminalModelByName(const QString& name)
{
    // None is not searched, so "other" maps to Other, and any name not listed gives nullopt.
    for (const TerminalModel model : {TerminalModel::M2611, TerminalModel::M2612, TerminalModel::M2614, TerminalModel::Other})
        if (name == TerminalModelName(model))
            return model;
    return std::nullopt;
}

} // namespace orbel::config
