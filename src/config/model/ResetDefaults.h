#pragma once

#include "config/model/ModelViews.h"

#include <QString>

namespace orbel::config {

class SettingsForm;

inline const QString kResetQuestion = QStringLiteral("Сбросить значение параметров во вкладках по умолчанию?");

// "Значения по умолчанию": asks, then resets. False when the user said no.
bool DefaultButtonClick(SettingsForm& form, TerminalModel terminal, const QString& hardware);

// Every setting of the configuration tabs back to its default, each set
// through its control so that the change and view rules run.
void ResetToDefaults(SettingsForm& form, TerminalModel terminal, const QString& hardware);

} // namespace orbel::config
