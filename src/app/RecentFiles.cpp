/*
 * Keeps a newest-first list of absolute file paths under one INI key. Each call reads the list
 * fresh from the file and writes changes through ChangeStateFile, so nothing is cached between
 * calls.
 */
#include "app/RecentFiles.h"

#include "app/StateFiles.h"

#include <QFileInfo>
#include <QSettings>

namespace orbel::app {

RecentFiles::RecentFiles(QString iniPath, QString key, int limit)
    : m_iniPath(std::move(iniPath))
    , m_key(std::move(key))
    , m_limit(limit)
{
}

QStringList RecentFiles::paths() const
{
    const QSettings ini(m_iniPath, QSettings::IniFormat);
    return ini.value(m_key).toStringList();
}

void RecentFiles::add(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList list = paths();
    list.removeAll(absolute);
    list.prepend(absolute);
    // With limit 3, list [b, a, c] and add(a) gives [a, b, c]; add(d) then gives [d, a, b] and
    // drops c.
    store(list.mid(0, m_limit));
}

void RecentFiles::remove(const QString& path)
{
    QStringList list = paths();
    list.removeAll(QFileInfo(path).absoluteFilePath());
    store(list);
}

void RecentFiles::clear()
{
    store({});
}

void RecentFiles::store(const QStringList& paths)
{
    ChangeStateFile(m_iniPath, [&](QSettings& ini) { ini.setValue(m_key, paths); });
}

} // namespace orbel::app
