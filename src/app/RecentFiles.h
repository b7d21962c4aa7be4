#pragma once

#include <QString>
#include <QStringList>

namespace orbel::app {

// The files last opened or saved of one kind, newest first, kept in an INI
// file under a key.
class RecentFiles {
public:
    RecentFiles(QString iniPath, QString key, int limit = 8);

    QStringList paths() const;
    // To the front (once), the oldest beyond the limit dropped.
    void add(const QString& path);
    void remove(const QString& path);
    void clear();

private:
    void store(const QStringList& paths);

    QString m_iniPath;
    QString m_key;
    int m_limit;
};

} // namespace orbel::app
