#pragma once

#include "config/io/ImageCodec.h"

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
// `chosen`, when given, receives the file's path on success.
bool SaveConfigFile(const SettingsModel& model, ConfigImage& image, Prompts& prompts, FileChooser& files,
                    const QString& proposedName, TerminalModel terminal = TerminalModel::None, QString* chosen = nullptr);

// Reads a configuration file into the image (up to 4096 bytes, overwriting
// only what the file holds) and checks signature, version and CRC. Empty on
// success, else the message the load shows.
QString ReadConfigFileImage(const QString& path, ConfigImage& image);

// Reads the chosen file into the image (up to 4096 bytes, overwriting only
// what the file holds), checks signature, version and CRC, and decodes it
// into the model. False on cancel or any failure (reported).
// `chosen`, when given, receives the file's path on success.
bool LoadConfigFile(SettingsModel& model, ConfigImage& image, Prompts& prompts, FileChooser& files,
                    TerminalModel terminal = TerminalModel::None, QString* chosen = nullptr);

} // namespace orbel::config
