/*
 * Writes telemetry to a semicolon-separated file. start opens it with a byte order mark and a
 * header of entry keys, append adds the time and each entry's value, and writeLine puts every line
 * out with CR LF and flushes it. A failed write closes the file, so active() turns false and later
 * appends return false until start is called again.
 */
#include "eventlog/TelemetryCsvLog.h"

#include "eventlog/TelemetryJson.h"

#include <QDateTime>
#include <QStringList>

namespace orbel::eventlog {
namespace {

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
    stop();
    m_error.clear();
    m_lines = 0;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = QStringLiteral("Не удалось открыть файл %1 для записи!").arg(path);
        return false;
    }
    QStringList header{QStringLiteral("Время")};
    static const TelemetryView kStart;
    for (const TelemetryEntry& entry : TelemetryEntries(kStart))
        header << Cell(entry.key);
    if (m_file.write("\xEF\xBB\xBF") != 3 || !writeLine(header))
        return false;
    // The header is not counted, so lines() gives data lines only.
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
    const QByteArray line = cells.join(u';').toUtf8() + "\r\n";
    if (m_file.write(line) != line.size() || !m_file.flush()) {
        m_error = QStringLiteral("Ошибка записи в файл %1!").arg(m_file.fileName());
        m_file.close();
        return false;
    }
    ++m_lines;
    return true;
}

void TelemetryCsvLog::stop()
{
    if (m_file.isOpen())
        m_file.close();
}

} // namespace orbel::eventlog
