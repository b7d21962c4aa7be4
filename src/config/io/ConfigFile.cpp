/*
 * Moves the configuration image between the model and a .cfg file that the user picks. Saving
 * first builds the image from the model, then asks for a path and writes the whole buffer. Loading
 * asks for a path, reads and checks the image, and only then decodes it into the model. The
 * caller's image buffer is written during the read, so after a failed check it still holds the
 * bytes that were read from the file.
 */
#include "config/io/ConfigFile.h"

#include "config/io/ConfigLog.h"
#include "config/model/SettingsModel.h"
#include "core/FileChooser.h"
#include "core/Prompts.h"
#include "core/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orbel::config {

QString ProposedConfigFileName(bool portOpen, const QString& safeDeviceType)
{
    return portOpen ? safeDeviceType + QStringLiteral("_fileConf") : QStringLiteral("fileConf");
}

bool SaveConfigFile(const SettingsModel& model, ConfigImage& image, Prompts& prompts, FileChooser& files,
                    const QString& proposedName, TerminalModel terminal, QString* chosen)
{
    // BuildConfigImage has already warned the user on failure, so no second prompt is shown here.
    if (!BuildConfigImage(model, image, prompts, terminal))
        return false;
    // The proposal sits in the current working directory: "fileConf" becomes "<cwd>/fileConf.cfg".
    const QString proposed = QDir::current().filePath(proposedName + QStringLiteral(".cfg"));
    QString path = files.saveFile(QStringLiteral("Сохранить в файл"), kConfigFileFilter, proposed);
    if (path.isEmpty())
        return false;
    // A name typed without an extension gets ".cfg". A name with any other suffix is kept as
    // typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".cfg");
    QString error;
    // On failure the reason is logged and shown, and `chosen` is left untouched.
    if (!SaveWhole(path, QByteArrayView(image.data(), qsizetype(image.size())), &error)) {
        qCDebug(lcConfig) << "cannot save" << path << error;
        prompts.warning(kWarningTitle, CannotSaveText(path, error));
        return false;
    }
    if (chosen)
        *chosen = path;
    return true;
}

QString ReadConfigFileImage(const QString& path, ConfigImage& image)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Не могу открыть файл!");
    // Reads at most image.size() bytes straight into the buffer. A shorter file is not an error:
    // bytes past its end keep whatever the buffer held.
    const qint64 read = file.read(reinterpret_cast<char*>(image.data()), qint64(image.size()));
    file.close();
    if (read < 0)
        return QStringLiteral("Не могу открыть файл!");
    // The check runs on the full 4096-byte buffer, so the CRC is always taken over bytes 0..4093,
    // whatever the file's length.
    switch (CheckConfigImage(image)) {
    case ImageCheck::BadSignature:
        return QStringLiteral("Неправильный файл конфигурации!");
    case ImageCheck::BadVersion:
        return VersionMismatchMessage(image);
    case ImageCheck::BadCrc:
        return QStringLiteral("Ошибка CRC файла конфигурации!");
    case ImageCheck::Ok:
        break;
    }
    return {};
}

bool LoadConfigFile(SettingsModel& model, ConfigImage& image, Prompts& prompts, FileChooser& files,
                    TerminalModel terminal, QString* chosen)
{
    const QString path = files.openFile(QStringLiteral("Открыть из файла"), kConfigFileFilter,
                                        QDir::currentPath());
    if (path.isEmpty())
        return false;
    if (const QString problem = ReadConfigFileImage(path, image); !problem.isEmpty()) {
        prompts.warning(kWarningTitle, problem);
        return false;
    }
    // Runs only after signature, version and CRC have all passed.
    ApplyConfigImage(model, image, terminal);
    if (chosen)
        *chosen = path;
    return true;
}

} // namespace orbel::config
