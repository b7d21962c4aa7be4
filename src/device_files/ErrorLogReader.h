#pragma once

#include "device_files/ErrorLog.h"

#include <QList>
#include <QObject>
#include <QString>

namespace orbel {
class TerminalSession;
}

namespace orbel::devicefiles {

// Requests the terminal's error log and decodes the received copy into
// annotated lines. Decoding runs on a worker thread, so a log of megabytes
// never stalls the window.
class ErrorLogReader : public QObject {
    Q_OBJECT
public:
    explicit ErrorLogReader(TerminalSession& session, QObject* parent = nullptr);

    // "Журнал ошибок" and the error log window's "Запрос".
    void request();
    bool waiting() const { return m_waiting; }

    // Reads the received copy (up to a zero byte), writes "raw_data" beside
    // it and annotates its lines. A missing file gives no lines.
    static QList<ErrorLogEntry> DecodeFile(const QString& path);

signals:
    // The last chunk arrived and the log is decoded: show these lines.
    void logDecoded(const QList<orbel::devicefiles::ErrorLogEntry>& entries);
    // The transfer ended without the last chunk (the session has shown its
    // time-out message if nothing arrived at all).
    void requestFailed();

private:
    void decode(const QString& path);

    TerminalSession& m_session;
    bool m_waiting = false;
};

} // namespace orbel::devicefiles
