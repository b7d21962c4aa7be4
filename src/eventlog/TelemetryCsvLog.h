#pragma once

#include "eventlog/TelemetryView.h"

#include <QFile>
#include <QString>

class QDateTime;

namespace orbel::eventlog {

// "Записать в CSV": every live state as one line of texts with the PC's time,
// until stopped. Each line is written and flushed as it comes, so a crash
// loses at most the line being written; a failed write ends the log and says
// so. UTF-8 with a byte order mark (the texts carry "°" and "²"), ";" between
// cells, CR LF; the columns are the JSON keys with their captions at start.
class TelemetryCsvLog {
public:
    // Creates or replaces the file and writes the header line; false with the
    // reason in error() when the file cannot be written.
    bool start(const QString& path);
    bool append(const QDateTime& at, const TelemetryView& view);
    void stop();

    bool active() const { return m_file.isOpen(); }
    QString path() const { return m_file.fileName(); }
    int lines() const { return m_lines; }
    QString error() const { return m_error; }

private:
    bool writeLine(const QStringList& cells);

    QFile m_file;
    int m_lines = 0;
    QString m_error;
};

} // namespace orbel::eventlog
