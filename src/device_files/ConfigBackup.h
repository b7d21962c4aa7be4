#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace orbel {

class Prompts;
class TerminalSession;

// The terminal's configuration kept before a firmware update: read from the
// terminal (without touching the pages), saved as "<IMEI>_<time>.cfg" in the
// backup folder, and after the restart compared with what the terminal then
// holds, offering to write the copy back when they differ.
class ConfigBackup : public QObject {
    Q_OBJECT
public:
    ConfigBackup(TerminalSession& session, Prompts& prompts, QObject* parent = nullptr);

    // "orbelconf/backups" in the user's data folder by default.
    void setFolder(const QString& folder) { m_folder = folder; }
    QString folder() const { return m_folder; }
    // The file of the last backup (empty before one was saved).
    QString path() const { return m_path; }
    QByteArray image() const { return m_image; }

    // Reads and saves the configuration; saved() follows.
    void save();
    // Reads the configuration again, compares, offers the write-back;
    // verified() follows (true: the terminal holds the saved configuration).
    void verify();
    bool busy() const { return m_step != Step::Idle; }

signals:
    void saved(bool ok);
    void verified(bool same);

private:
    enum class Step { Idle, Saving, Verifying, Restoring };

    void onReadFinished(bool ok);
    void onWriteFinished(bool ok);
    void onRestartFollowed(bool back);
    bool writeFile();
    void endVerify(bool same);

    TerminalSession& m_session;
    Prompts& m_prompts;
    QString m_folder;
    QString m_path;
    QByteArray m_image;
    Step m_step = Step::Idle;
};

} // namespace orbel
