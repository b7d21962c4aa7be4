#pragma once

#include "core/SaveFile.h"
#include "telemetry/TelemetryView.h"

#include <QString>

class QDateTime;

namespace orbel::telemetry {

// "Записать в CSV": every live state as one line of texts with the PC's time,
// until stopped. Each line goes to the disk as it comes, into "NAME.part",
// which takes the file's name when the log stops; a crash leaves every line
// written in the part, and a failed write ends the log, keeps the part and
// says where. UTF-8 with a byte order mark (the texts carry "°" and "²"), ";" between
// cells, CR LF; the columns are the JSON keys with their captions at start.
class TelemetryCsvLog {
public:
    // Creates or replaces the file and writes the header line; false with the
    // reason in error() when the file cannot be written.
    bool start(const QString& path);
    bool append(const QDateTime& at, const TelemetryView& view);
    // False, with the reason in error(), when the log cannot take its name.
    bool stop();

    bool active() const { return m_file.isOpen(); }
    QString path() const { return m_file.target(); }
    int lines() const { return m_lines; }
    QString error() const { return m_error; }

private:
    bool writeLine(const QStringList& cells);
    bool fail();

    SaveStream m_file;
    int m_lines = 0;
    QString m_error;
};

} // namespace orbel::telemetry
