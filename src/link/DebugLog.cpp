#include "link/DebugLog.h"

namespace orbel {

DebugLog::DebugLog(QObject* parent)
    : QObject(parent)
{
}

void DebugLog::addLine(const QString& line)
{
    if (m_lines.size() >= kMaxLines)
        m_lines.removeFirst();
    m_lines << line;
    emit lineAdded(line);
}

void DebugLog::clear()
{
    m_lines.clear();
    emit cleared();
}

QString SendDebugLine(const QByteArray& payload)
{
    const auto hex = [&](qsizetype i) {
        return i < payload.size() ? QString::number(std::uint8_t(payload[i]), 16).toUpper() : QStringLiteral("-");
    };
    return QStringLiteral("Send (id 0x") + hex(0) + QStringLiteral("  request 0x") + hex(1) + QStringLiteral("  cmd 0x")
        + hex(2) + QLatin1Char(')');
}

} // namespace orbel
