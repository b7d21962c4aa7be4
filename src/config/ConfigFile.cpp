/*
 * Saves and loads the terminal's configuration image as .cfg files that the user chooses. Saving
 * builds the image from the model first and writes it through QSaveFile, so an existing file is
 * replaced only after a complete write and commit. Loading reads into the caller's image buffer,
 * checks it and only then decodes it into the model. Each failure shows one warning and returns
 * false, while a cancelled dialog returns false without a message.
 */
#include "config/ConfigFile.h"

#include "config/ConfigLog.h"
#include "config/SettingsModel.h"
#include "core/FileChooser.h"
#include "core/Prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace orbel::config {

QString ProposedConfigFileName(bool portOpen, const QString& safeDeviceType)
{
    // For example, a type text T gives "T_fileConf" while the port is open, and "fileConf"
    // otherwise.
    return portOpen ? safeDeviceType + QStringLiteral("_fileConf") : QStringLiteral("fileConf");
}

bool SaveConfigFile(const SettingsModel& model, ConfigImage& image, Prompts& prompts, FileChooser& files,
                    const QString& proposedName, CodecOptions options)
{
    if (!BuildConfigImage(model, image, prompts, options))
        return false;
    // The proposed name sits in the current directory with the .cfg suffix.
    const QString proposed = QDir::current().filePath(proposedName + QStringLiteral(".cfg"));
    QString path = files.saveFile(QStringLiteral("Сохранить в файл"), kConfigFileFilter, proposed);
    if (path.isEmpty())
        return false;
    // Only a name with no suffix gets ".cfg"; a name such as "a.b" keeps its own suffix.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".cfg");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(reinterpret_cast<const char*>(image.data()), qint64(image.size())) != qint64(image.size())
        || !file.commit()) {
        qCDebug(lcConfig) << "cannot save" << path << file.errorString();
        prompts.warning(kWarningTitle, QStringLiteral("Не могу сохранить файл!"));
        return false;
    }
    return true;
}

bool LoadConfigFile(SettingsModel& model, ConfigImage& image, Prompts& prompts, FileChooser& files,
                    CodecOptions options)
{
    const QString path = files.openFile(QStringLiteral("Открыть из файла"), kConfigFileFilter,
                                        QDir::currentPath());
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        prompts.warning(kWarningTitle, QStringLiteral("Не могу открыть файл!"));
        return false;
    }
    // A short file fills only the start of the image and leaves the rest as it was; only a
    // negative count is treated as a read failure, and the checks below judge the resulting mix.
    const qint64 read = file.read(reinterpret_cast<char*>(image.data()), qint64(image.size()));
    file.close();
    if (read < 0) {
        prompts.warning(kWarningTitle, QStringLiteral("Не могу открыть файл!"));
        return false;
    }
    // Any failed check leaves the model untouched, although the image buffer already holds the
    // file's bytes.
    switch (CheckConfigImage(image)) {
    case ImageCheck::BadSignature:
        prompts.warning(kWarningTitle, QStringLiteral("Неправильный файл конфигурации!"));
        return false;
    case ImageCheck::BadVersion:
        prompts.warning(kWarningTitle, VersionMismatchMessage(image));
        return false;
    case ImageCheck::BadCrc:
        prompts.warning(kWarningTitle, QStringLiteral("Ошибка CRC файла конфигурации!"));
        return false;
    case ImageCheck::Ok:
        break;
    }
    ApplyConfigImage(model, image, options);
    return true;
}

} // namespace orbel::config
