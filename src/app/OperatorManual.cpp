/*
 * Renders the operator's manual, an HTML page kept in the program's Qt resources, into an A4 PDF
 * named OrbelConf.pdf in the given folder, and returns that PDF's path. The resource is opened
 * before the folder is checked, and the file itself is written through SaveThrough, which gets the
 * writer callback and the error slot.
 */
#include "app/OperatorManual.h"

#include "core/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

static void initManualResources()
{
    Q_INIT_RESOURCE(app);
}

namespace orbel::app {

QString writeOperatorManual(const QString& folder, QString* error)
{
    initManualResources();
    QFile source(QStringLiteral(":/manual/OrbelConf.html"));
    if (!source.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Руководство не найдено.");
        return {};
    }
    // An empty folder returns nothing without writing *error, so a reason the caller already put
    // there (openOperatorManual passes the same string to tempFolder) is the one reported.
    if (folder.isEmpty())
        return {};
    const QString path = QDir(folder).filePath(QStringLiteral("OrbelConf.pdf"));
    const bool saved = SaveThrough(
        path,
        [&](QIODevice& file) {
            QPdfWriter pdf(&file);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            pdf.setTitle(QStringLiteral("Руководство оператора"));
            QTextDocument doc;
            doc.setHtml(QString::fromUtf8(source.readAll()));
            doc.print(&pdf);
            return true;
        },
        error);
    return saved ? path : QString();
}

} // namespace orbel::app
