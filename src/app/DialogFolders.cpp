/*
 * Remembers, per file dialog, the folder of the last chosen file in an INI file, and moves later
 * proposals into that folder. With no INI path, proposal returns the proposed path unchanged and
 * remember does nothing.
 */
#include "app/DialogFolders.h"

#include "app/StateFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace orbel::app {
namespace {

// Example: "Открыть" and "*.csv" give "Dialogs/Открыть|*.csv". QSettings treats '/' and '\' in
// keys as separators, so both are turned into '_'.
QString Key(const QString& title, const QString& filter)
{
    QString name = title + QLatin1Char('|') + filter;
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    return QStringLiteral("Dialogs/") + name;
}

} // namespace

QString DialogFolders::proposal(const QString& title, const QString& filter, const QString& proposed) const
{
    if (m_iniPath.isEmpty())
        return proposed;
    const QSettings ini(m_iniPath, QSettings::IniFormat);
    const QString folder = ini.value(Key(title, filter)).toString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return proposed;
    const QFileInfo given(proposed);
    // Example: stored folder "C:/data" and proposed "conf.bin" give "C:/data/conf.bin"; an empty
    // or folder proposal gives "C:/data".
    if (proposed.isEmpty() || given.isDir())
        return folder;
    return QDir(folder).filePath(given.fileName());
}

void DialogFolders::remember(const QString& title, const QString& filter, const QString& chosen) const
{
    if (m_iniPath.isEmpty() || chosen.isEmpty())
        return;
    // The file's folder is stored, not the file itself.
    ChangeStateFile(m_iniPath,
                    [&](QSettings& ini) { ini.setValue(Key(title, filter), QFileInfo(chosen).absolutePath()); });
}

} // namespace orbel::app
