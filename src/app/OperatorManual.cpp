#include "app/OperatorManual.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextDocument>

#include <unistd.h>

static void initManualResources()
{
    Q_INIT_RESOURCE(app);
}

namespace orbel::app {

namespace {

// Other users of the machine must not be able to swap the file we open.
QString privateTempFolder(QString* error)
{
    const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                             .filePath(QStringLiteral("orbelconf-%1").arg(::getuid()));
    if (!QDir().mkpath(path)
        || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        *error = QStringLiteral("Нет доступа к папке ") + path;
        return {};
    }
    return path;
}

} // namespace

QString writeOperatorManual(QString* error)
{
    initManualResources();
    QFile source(QStringLiteral(":/manual/OrbelConf.html"));
    if (!source.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Руководство не найдено.");
        return {};
    }
    const QString folder = privateTempFolder(error);
    if (folder.isEmpty())
        return {};
    const QString path = QDir(folder).filePath(QStringLiteral("OrbelConf.pdf"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return {};
    }
    {
        QPdfWriter pdf(&file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setTitle(QStringLiteral("Руководство оператора"));
        QTextDocument doc;
        doc.setHtml(QString::fromUtf8(source.readAll()));
        doc.print(&pdf);
    }
    if (!file.commit()) {
        *error = file.errorString();
        return {};
    }
    return path;
}

} // namespace orbel::app
