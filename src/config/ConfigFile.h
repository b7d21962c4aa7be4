#pragma once

#include "config/ImageCodec.h"

#include <QString>

namespace orbel {
class FileChooser;
class Prompts;
}

namespace orbel::config {

class SettingsModel;

inline const QString kConfigFileFilter = QStringLiteral("файл конфигурации (*.cfg)");

// "<type>_fileConf" while the terminal's port is open, else "fileConf". The
// type text comes from the terminal: the caller passes it reduced to safe
// file name characters.
QString ProposedConfigFileName(bool portOpen, const QString& safeDeviceType);

// Builds the image and saves it where the user chooses, replacing the file
// only once all 4096 bytes are written. False when the build failed, the user
// cancelled or the file could not be written (reported).
bool SaveConfigFile(const SettingsModel& model, ConfigImage& image, Prompts& prompts, FileChooser& files,
                    const QString& proposedName, CodecOptions options = {});

// Reads the chosen file into the image (up to 4096 bytes, overwriting only
// what the file holds), checks signature, version and CRC, and decodes it
// into the model. False on cancel or any failure (reported).
bool LoadConfigFile(SettingsModel& model, ConfigImage& image, Prompts& prompts, FileChooser& files,
                    CodecOptions options = {});

} // namespace orbel::config
