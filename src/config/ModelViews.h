#pragma once

#include "config/ImageCodec.h"

#include <QString>

#include <optional>

namespace orbel::config {

class SettingsModel;

enum class TerminalModel { None, Other, M2611, M2612, M2614 };

// "2611", "2612", "2614" or "other" (no terminal counts as another model).
QString TerminalModelName(TerminalModel model);
// The model of such a name; empty for any other text.
std::optional<TerminalModel> TerminalModelByName(const QString& name);
// Whether the model stores the fields that only 2612 encodes its own way.
inline CodecOptions CodecOptionsOf(TerminalModel model) { return CodecOptions{model == TerminalModel::M2612}; }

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
