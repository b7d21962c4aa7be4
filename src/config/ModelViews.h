#pragma once

#include <QString>

namespace orbel::config {

class SettingsModel;

enum class TerminalModel { None, Other, M2611, M2612, M2614 };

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
