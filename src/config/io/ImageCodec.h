#pragma once

#include "config/io/ConfigImage.h"
#include "core/TerminalModel.h"

#include <QString>
#include <QStringList>

namespace orbel {
class Prompts;
}

namespace orbel::config {

class SettingsModel;

inline const QString kBuildErrorTitle = QStringLiteral("Сохранение файла конфигурации");
inline const QString kBuildErrorText =
    QStringLiteral("Ошибка! Введены некорректные данные. Не удалось сохранить файл конфигурации...");

// `terminal` is the model whose encoding of a few fields (2612) applies.

// Encodes the model into the image. Returns the name of the control whose
// value could not be converted, or an empty string on success. On failure the
// image holds the fields written before it and a zero CRC.
QString EncodeConfigImage(const SettingsModel& model, ConfigImage& image, TerminalModel terminal = TerminalModel::None);

// Encodes every value that converts, as far as it converts, and names the
// ones that do not: what the image would hold of a form with a bad value.
ConfigImage EncodeWhatConverts(const SettingsModel& model, TerminalModel terminal, QStringList* unconverted);

// EncodeConfigImage that reports a failure to the user.
bool BuildConfigImage(const SettingsModel& model, ConfigImage& image, Prompts& prompts, TerminalModel terminal = TerminalModel::None);

// Decodes a checked image into the model.
void ApplyConfigImage(SettingsModel& model, const ConfigImage& image, TerminalModel terminal = TerminalModel::None);

} // namespace orbel::config
