#include "link/PrivateTempFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <unistd.h>

namespace orbel {

QString PrivateTempFolder(QString* error)
{
    const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                             .filePath(QStringLiteral("orbelconf-%1").arg(::getuid()));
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
