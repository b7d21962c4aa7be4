#pragma once

#include <QString>

namespace orbel::app {

// The last folder of each file dialog (by title and filter), kept in an INI
// file: a dialog opens where the user last took or left a file with it.
class DialogFolders {
public:
    explicit DialogFolders(QString iniPath = {})
        : m_iniPath(std::move(iniPath))
    {
    }

    void setIniPath(const QString& path) { m_iniPath = path; }
    // The proposed path moved into the dialog's last folder (its file name
    // kept); the proposed path as it is before the dialog was used, or when
    // that folder is gone.
    QString proposal(const QString& title, const QString& filter, const QString& proposed) const;
    // The folder of the chosen file, for the next time (nothing for a cancel).
    void remember(const QString& title, const QString& filter, const QString& chosen) const;

private:
    QString m_iniPath;
};

} // namespace orbel::app
