#pragma once

#include "core/TerminalModel.h"

#include <QString>

#include <optional>

namespace orbel::config {

class SettingsModel;

// "2611", "2612", "2614" or "other" (no terminal counts as another model).
QString TerminalModelName(TerminalModel model);
// The model of such a name; empty for any other text.
std::optional<TerminalModel> TerminalModelByName(const QString& name);

// The interactive (connected) or autonomous view of the form.
void SetConfigurationView(SettingsModel& model, bool connected, const QString& captionBase);
// The pages, fields and lists of the connected model; the general view for
// another model and for no terminal. `hardware` is the identity's hardware version.
void ApplyModelView(SettingsModel& model, TerminalModel terminal, const QString& hardware);
// The menu items a model view switches: "Форматировать SD Card" and
// "обновление ПО модуля RTK".
struct ModelMenus {
    bool formatSdCardEnabled = true;
    bool rtkUpdateVisible = true;
};
ModelMenus ModelMenuView(TerminalModel terminal, const QString& hardware);

inline const QString kInteractiveSuffix = QStringLiteral(" - Интерактивный режим работы");
inline const QString kAutonomousSuffix = QStringLiteral(" - Автономный режим работы");

} // namespace orbel::config
