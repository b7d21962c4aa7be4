#include "link/PrivateTempFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <unistd.h>

namespace orbel {

QString PrivateTempFolder(QString* error)
{
    const QString temp = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    // A temporary folder that does not exist reads as empty: never fall back
    // to the current directory.
    if (temp.isEmpty()) {
        if (error)
            *error = QStringLiteral("Нет доступа к временной папке");
        return {};
    }
    const QString path = QDir(temp).filePath(QStringLiteral("orbelconf-%1").arg(::getuid()));
    // Setting the permissions fails on a folder someone else made first.
    if (!QDir().mkpath(path)
        || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        if (error)
            *error = QStringLiteral("Нет доступа к папке ") + path;
        return {};
    }
    return path;
}

} // namespace orbel
