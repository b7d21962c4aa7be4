/*
 * Drives the terminal's text log stream: startLog and stopLog send the start or stop request
 * through the Send callback and set the shared exchangeLogOn flag. The route for 0x91 checks that
 * flag before handing a reply's text to addLogText. Pieces are trimmed, stored as entries and
 * counted, and every change emits changed for the window.
 */
#include "link/ExchangeLog.h"

#include "core/SaveFile.h"
#include "link/LinkLog.h"
#include "link/ReplyDispatch.h"
#include "link/Requests.h"
#include "link/TerminalText.h"

#include <QStringEncoder>

namespace orbel {
namespace {

const QByteArray kStartRequest = TextLogStartRequest();
const QByteArray kStopRequest = QueryRequest(kReplyLogText, kQueryStop);

bool IsBlankOrControl(QChar c)
{
    // Treats the space and every code point below it as trim material, so "\r\n OK \t" trims to
    // "OK".
    return c.unicode() <= 0x20;
}

QString TrimBlanksAndControls(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlankOrControl(text[begin]))
        ++begin;
    while (end > begin && IsBlankOrControl(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

ExchangeLog::ExchangeLog(OperationFlags& flags, Send send, QObject* parent)
    : QObject(parent)
    , m_flags(flags)
    , m_send(std::move(send))
{
}

void ExchangeLog::attach(ReplyDispatch& dispatch)
{
    dispatch.addRoute(0x91, [this, &dispatch] {
        // Replies that arrive while the flag is off, such as after stopLog, are ignored.
        if (!m_flags.exchangeLogOn)
            return;
        const ReplyRecord& record = dispatch.record();
        addLogText(record.logText.data(), std::size_t(record.logTextLength));
    });
}

void ExchangeLog::windowShown()
{
    m_byteCount = 0;
    startLog();
}

void ExchangeLog::windowClosed()
{
    if (m_streaming)
        stopLog();
    m_entries.clear();
    emit changed();
}

void ExchangeLog::toggle()
{
    if (m_streaming)
        stopLog();
    else
        startLog();
}

void ExchangeLog::startLog()
{
    m_flags.exchangeLogOn = true;
    m_streaming = true;
    m_send(kStartRequest);
    emit changed();
}

void ExchangeLog::stopLog()
{
    m_flags.exchangeLogOn = false;
    m_streaming = false;
    m_send(kStopRequest);
    emit changed();
}

void ExchangeLog::clear()
{
    m_byteCount = 0;
    m_entries.clear();
    emit changed();
}

void ExchangeLog::addLogText(const std::uint8_t* data, std::size_t length)
{
    qCDebug(lcLink) << "size data log =" << length;
    // At the bound this piece is not added: the list and the count are emptied instead, and the
    // next piece starts the new list.
    if (m_entries.size() >= kMaxEntries) {
        m_entries.clear();
        m_byteCount = 0;
    } else {
        m_entries << TrimBlanksAndControls(TerminalText(data, length));
        m_byteCount += length;
    }
    emit changed();
}

QString ExchangeLog::buttonText() const
{
    return m_streaming ? QStringLiteral("Остановить LOG") : QStringLiteral("Запустить LOG");
}

QString ExchangeLog::statusText() const
{
    return QStringLiteral("Получено: ") + QString::number(m_byteCount) + QStringLiteral(" B");
}

QString ExchangeLog::proposedFileName(const QDateTime& now)
{
    // "H" gives hours without a leading zero; only the colons are replaced, and the dots of the
    // date stay.
    return QStringLiteral("Log_data__") + now.toString(QStringLiteral("dd.MM.yyyy H:mm:ss")).replace(':', '.');
}

bool ExchangeLog::save(const QString& path, QString* error) const
{
    // Every entry, the last one included, ends with CRLF.
    QStringEncoder encode("windows-1251");
    QByteArray bytes;
    for (const QString& entry : m_entries) {
        bytes += encode(entry);
        bytes += "\r\n";
    }
    return SaveWhole(path, bytes, error);
}

} // namespace orbel
