#pragma once

#include "config/ConfigImage.h"

#include <QString>

namespace orbel {
class Prompts;
}

namespace orbel::config {

class SettingsModel;

// The model that the encoding of some fields depends on.
struct CodecOptions {
    bool model2612 = false;
};

inline const QString kBuildErrorTitle = QStringLiteral("Сохранение файла конфигурации");
inline const QString kBuildErrorText =
    QStringLiteral("Ошибка! Введены некорректные данные. Не удалось сохранить файл конфигурации...");

// Encodes the model into the image. Returns the name of the control whose
// value could not be converted, or an empty string on success. On failure the
// image holds the fields written before it and a zero CRC.
QString EncodeConfigImage(const SettingsModel& model, ConfigImage& image, CodecOptions options = {});

// EncodeConfigImage that reports a failure to the user.
bool BuildConfigImage(const SettingsModel& model, ConfigImage& image, Prompts& prompts, CodecOptions options = {});

// Decodes a checked image into the model.
void ApplyConfigImage(SettingsModel& model, const ConfigImage& image, CodecOptions options = {});

} // namespace orbel::config
