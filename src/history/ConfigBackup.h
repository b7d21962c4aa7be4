#pragma once

#include "history/ConfigHistory.h"

#include <QByteArray>
#include <QObject>
#include <QString>

namespace orbel {

class Prompts;
class TerminalSession;

// The terminal's configuration kept before a firmware update: read from the
// terminal (without touching the pages), kept in the terminal's configuration
// history, and after the restart read again (that read kept too), compared
// with the copy, offering to write the copy back when they differ.
class ConfigBackup : public QObject {
    Q_OBJECT
public:
    ConfigBackup(TerminalSession& session, Prompts& prompts, QObject* parent = nullptr);

    void setHistory(const ConfigHistory& history) { m_history = history; }
    const ConfigHistory& history() const { return m_history; }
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
    ConfigHistory m_history;
    QString m_path;
    QByteArray m_image;
    Step m_step = Step::Idle;
};

} // namespace orbel
