#pragma once

#include "history/ConfigHistory.h"

#include <QObject>

namespace orbel {

class TerminalSession;

// The history key of the session's terminal (its IMEI).
QString SessionHistoryKey(const TerminalSession& session);
// Keeps an image read now from the session's terminal, with its model.
// Returns the file, or empty with the reason in `error`.
QString KeepSessionImage(const ConfigHistory& history, const TerminalSession& session, const QByteArray& image,
                         QString* error);
// The same, a failure told as the session's notice (the read has succeeded).
QString KeepSessionImageOrNotify(const ConfigHistory& history, TerminalSession& session, const QByteArray& image);

// Keeps every configuration the session reads into the pages (or a command
// reads into a file) in the history of its terminal. A failure to keep one is
// a notice: the read itself has succeeded.
class ConfigHistoryKeeper : public QObject {
    Q_OBJECT
public:
    explicit ConfigHistoryKeeper(TerminalSession& session, ConfigHistory history = ConfigHistory(),
                                 QObject* parent = nullptr);

    const ConfigHistory& history() const { return m_history; }
    void setHistory(const ConfigHistory& history) { m_history = history; }
    // Keeps an image just read from the session's terminal (reads that do
    // not go to the pages: a check after a write).
    void keep(const QByteArray& image);

signals:
    void kept(const QString& path);

private:

    TerminalSession& m_session;
    ConfigHistory m_history;
};

} // namespace orbel
