/*
 * Writes the telemetry CSV through a SaveStream. start() commits any earlier log, opens the file,
 * and writes a byte order mark and a header. append() adds one line per view with a timestamp, and
 * stop() commits the file. Any failed write goes through fail(), which records the message, naming
 * the kept part when there is one.
 */
#include "telemetry/TelemetryCsvLog.h"

#include "telemetry/TelemetryJson.h"

#include <QDateTime>
#include <QStringList>

namespace orbel::telemetry {
namespace {

// Booleans become the Russian "yes"/"no". A text containing ";", a quote, CR or LF is quoted with
// its inner quotes doubled, so a"b;c becomes "a""b;c".
QString Cell(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool() ? QStringLiteral("да") : QStringLiteral("нет");
    QString text = value.toString();
    if (text.contains(u';') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r'))
        text = u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return text;
}

} // namespace

bool TelemetryCsvLog::start(const QString& path)
{
    // Finishes a log still running before the file is replaced.
    stop();
    m_error.clear();
    m_lines = 0;
    if (!m_file.open(path)) {
        m_error = QStringLiteral("Не удалось открыть файл %1 для записи!").arg(path);
        return false;
    }
    QStringList header{QStringLiteral("Время")};
    // The header's keys come from a default view, so the columns do not depend on the values at
    // the moment the log starts.
    static const TelemetryView kStart;
    for (const TelemetryEntry& entry : TelemetryEntries(kStart))
        header << Cell(entry.key);
    if (!m_file.append("\xEF\xBB\xBF"))
        return fail();
    if (!writeLine(header))
        return false;
    // The header line is not counted in lines().
    m_lines = 0;
    return true;
}

bool TelemetryCsvLog::append(const QDateTime& at, const TelemetryView& view)
{
    if (!active())
        return false;
    QStringList cells{at.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))};
    for (const TelemetryEntry& entry : TelemetryEntries(view))
        cells << Cell(entry.value);
    return writeLine(cells);
}

bool TelemetryCsvLog::writeLine(const QStringList& cells)
{
    if (!m_file.append(cells.join(u';').toUtf8() + "\r\n"))
        return fail();
    ++m_lines;
    return true;
}

bool TelemetryCsvLog::fail()
{
    m_error = QStringLiteral("Ошибка записи в файл %1!").arg(m_file.target());
    if (const QString part = m_file.keepPart(); !part.isEmpty())
        m_error += u' ' + PartKeptText(part);
    return false;
}

bool TelemetryCsvLog::stop()
{
    // Short-circuit chain: true when nothing is open or the commit succeeds; otherwise fail()
    // records the error and returns false.
    return !m_file.isOpen() || m_file.commit() || fail();
}

} // namespace orbel::telemetry
