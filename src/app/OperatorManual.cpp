#include "app/OperatorManual.h"

#include "link/PrivateTempFolder.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

static void initManualResources()
{
    Q_INIT_RESOURCE(app);
}

namespace orbel::app {

QString writeOperatorManual(QString* error)
{
    initManualResources();
    QFile source(QStringLiteral(":/manual/OrbelConf.html"));
    if (!source.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Руководство не найдено.");
        return {};
    }
    const QString folder = PrivateTempFolder(error);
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
