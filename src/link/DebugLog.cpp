/*
 * Keeps the debug window's lines in a bounded deque, each with the time it was added, and renders
 * them stamped, filtered or saved; addLine and clear signal every change so a shown window can
 * follow. SendDebugLine formats the first three bytes of a request for that log.
 */
#include "link/DebugLog.h"

#include "core/SaveFile.h"

namespace orbel {

QString DebugLog::Entry::stamped() const
{
    return time.toString(QStringLiteral("hh:mm:ss.zzz")) + QStringLiteral("  ") + text;
}

DebugLog::DebugLog(QObject* parent)
    : QObject(parent)
{
}

void DebugLog::addLine(const QString& line)
{
    // Dropping the oldest before appending keeps the deque at kMaxLines entries at most.
    if (qsizetype(m_entries.size()) >= kMaxLines)
        m_entries.pop_front();
    m_entries.push_back({QDateTime::currentDateTime(), line});
    emit lineAdded(m_entries.back());
}

void DebugLog::clear()
{
    m_entries.clear();
    emit cleared();
}

QStringList DebugLog::lines() const
{
    QStringList texts;
    texts.reserve(qsizetype(m_entries.size()));
    for (const Entry& e : m_entries)
        texts << e.text;
    return texts;
}

QStringList DebugLog::stampedLines(const QString& filter) const
{
    QStringList shown;
    for (const Entry& e : m_entries) {
        if (filter.isEmpty() || e.text.contains(filter, Qt::CaseInsensitive))
            shown << e.stamped();
    }
    return shown;
}

bool DebugLog::save(const QString& path, const QString& filter) const
{
    QByteArray bytes;
    for (const QString& line : stampedLines(filter))
        bytes += line.toUtf8() + '\n';
    return SaveWhole(path, bytes);
}

QString SendDebugLine(const QByteArray& payload)
{
    const auto hex = [&](qsizetype i) {
        // Bytes print in upper-case hex without a leading zero, so 0x0A shows as "A"; a two-byte
        // payload shows "-" for cmd.
        return i < payload.size() ? QString::number(std::uint8_t(payload[i]), 16).toUpper() : QStringLiteral("-");
    };
    return QStringLiteral("Send (id 0x") + hex(0) + QStringLiteral("  request 0x") + hex(1) + QStringLiteral("  cmd 0x")
        + hex(2) + QLatin1Char(')');
}

} // namespace orbel
