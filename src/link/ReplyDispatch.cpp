/*
 * Feeds received bytes to the packet parser and acts on each reply code it returns.
 * Acknowledgements, key ids, balance and file chunks get built-in handling first; then the routes
 * added for that code run in the order they were added. A file-write acknowledgement wakes the
 * chunk callback of each running transfer or reports a refusal; a service acknowledgement reports
 * the pending one-shot commands in OperationFlags. receive queues blocks, so a route that feeds
 * more data in is worked off after the current byte.
 */
#include "link/ReplyDispatch.h"

#include "link/Requests.h"
#include "link/TerminalText.h"

namespace orbel {
namespace {

void Run(const ReplyDispatch::Action& action)
{
    // An unset callback is skipped.
    if (action)
        action();
}

} // namespace

ReplyDispatch::ReplyDispatch(OperationFlags& flags, const TransferState& transfers, QObject* parent)
    : QObject(parent)
    , m_flags(flags)
    , m_transfers(transfers)
{
}

void ReplyDispatch::addRoute(std::uint8_t code, Action route)
{
    m_routes[code].push_back(std::move(route));
}

void ReplyDispatch::receiveByte(std::uint8_t byte)
{
    // Called for every byte, before parsing, whether or not it ends a packet.
    Run(m_callbacks.byteReceived);
    const int code = m_parser.parseByte(byte);
    // The parser returns 0 for bytes that complete no packet and for empty payloads.
    if (code != 0)
        route(code);
}

void ReplyDispatch::receive(const QByteArray& block)
{
    m_backlog.append(block);
    // A nested call from a route only queues its bytes; the outer loop reaches them because it
    // reads the size on each turn.
    if (m_receiving)
        return;
    m_receiving = true;
    // By index: routes may append to the backlog while it is worked off.
    for (qsizetype i = 0; i < m_backlog.size(); ++i)
        receiveByte(static_cast<std::uint8_t>(m_backlog.at(i)));
    m_backlog.clear();
    m_receiving = false;
}

void ReplyDispatch::route(int code)
{
    switch (code) {
    case kReplyAck: handleAck(); break;
    case kReplyFileChunk: emit debugLine(QStringLiteral("packet id 0x82")); break;
    case kReplyKeyId: handleKeyId(); break;
    case kReplyBalance: handleBalance(); break;
    default: break;
    }
    // By index: a route may add routes or send requests while it runs.
    auto& routes = m_routes[std::size_t(code)];
    for (std::size_t i = 0; i < routes.size(); ++i)
        Run(routes[i]);
}

void ReplyDispatch::handleAck()
{
    // ack[0] is the request group acknowledged, ack[1] its result.
    const std::uint8_t group = m_record.ack[0];
    const std::uint8_t result = m_record.ack[1];
    if (group == kRequestFileWrite) {
        switch (result) {
        // Each running transfer's callback fires, so more than one would if more than one ran.
        case 0:
            if (m_transfers.running(Transfer::Firmware))
                Run(m_callbacks.firmwareChunkAccepted);
            if (m_transfers.running(Transfer::ConfigWrite))
                Run(m_callbacks.configChunkAccepted);
            if (m_transfers.running(Transfer::FuelLimits))
                Run(m_callbacks.fuelLimitsChunkAccepted);
            break;
        case 1:
            emit message(QStringLiteral("некорректные входящие данные"));
            // A refusal marks the link ready again without touching the transfer.
            m_flags.linkReady = true;
            break;
        case 2:
            emit message(QStringLiteral("недостаточно места для записи файла"));
            m_flags.linkReady = true;
            break;
        case 4:
            // During a firmware upload, result 4 goes to the firmware callback instead of the
            // message list.
            if (m_transfers.running(Transfer::Firmware)) {
                Run(m_callbacks.firmwareSignal);
                break;
            }
            // Outside a firmware upload 4 is a refusal like any other.
            emit message(QStringLiteral("устройство отклонило запрос (код %1)").arg(result));
            m_flags.linkReady = true;
            break;
        case 5:
            // The session ends the write (every refused chunk does).
            if (m_transfers.running(Transfer::ConfigWrite)) {
                emit notice(Notice::warning(QStringLiteral("Неправильная версия файла конфигурации!")));
                m_flags.linkReady = true;
            }
            break;
        default:
            // A refusal without a text of its own is still a refusal: say so
            // at once rather than wait for the transfer's time-out.
            emit message(QStringLiteral("устройство отклонило запрос (код %1)").arg(result));
            m_flags.linkReady = true;
            break;
        }
        return;
    }
    // Acknowledgements of any other group need no built-in handling.
    if (group != kRequestService)
        return;
    if (result == 0) {
        struct Report {
            bool OperationFlags::*pending;
            int bit;
            const char* text;
        };
        static constexpr Report kReports[] = {
            {&OperationFlags::clearBasket1Pending, kServiceClearBasket1, "Корзина сервера №1 очищена!"},
            {&OperationFlags::clearBasket2Pending, kServiceClearBasket2, "Корзина сервера №2 очищена!"},
            {&OperationFlags::clearEventLogPending, kServiceClearEventLog, "Журнал событий очищен!"},
            {&OperationFlags::formatFlashPending, kServiceFormatFlash, "Flash отформатирована!"},
            {&OperationFlags::formatSdPending, kServiceFormatSdCard, "SD Card отформатирована!"},
        };
        // One successful acknowledgement reports and clears every pending command at once, in this
        // table's order.
        for (const Report& report : kReports) {
            if (m_flags.*report.pending) {
                const QString text = QString::fromUtf8(report.text);
                emit notice(Notice::information(kWarningTitle, text));
                m_flags.*report.pending = false;
                emit serviceCommandReported(report.bit, true, text);
            }
        }
    } else if (result == 4 && m_flags.formatFlashPending) {
        const QString text = QStringLiteral("Ошибка форматирования");
        emit notice(Notice::warning(text));
        m_flags.formatFlashPending = false;
        emit serviceCommandReported(kServiceFormatFlash, false, text);
    }
    // Emitted for each service acknowledgement, whatever was reported above.
    emit serviceAcknowledged(result);
}

void ReplyDispatch::handleKeyId()
{
    // The target is used once: a second reply, or one nobody asked for, is dropped.
    const int target = m_idTarget;
    m_idTarget = 0;
    if (target != 0)
        emit keyIdReceived(target, KeyIdText(m_record));
}

void ReplyDispatch::handleBalance()
{
    // Balance replies nobody asked for are ignored.
    if (!m_flags.balancePending)
        return;
    m_flags.balancePending = false;
    // The polling goes on while the answer is shown, so the link stays up.
    const QString text = BalanceText(m_record);
    emit notice(Notice::information(QStringLiteral("Баланс!"), text));
    emit balanceReceived(text);
}

QString KeyIdText(const ReplyRecord& record)
{
    QString text;
    text.reserve(16);
    // Bytes in reverse order as two upper-case hex digits each: keyId bytes 0x01, 0xAB give
    // "AB01".
    for (auto it = record.keyId.rbegin(); it != record.keyId.rend(); ++it)
        text += QStringLiteral("%1").arg(*it, 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

QString BalanceText(const ReplyRecord& record)
{
    return TerminalText(record.balanceText.data(), record.balanceText.size());
}

} // namespace orbel
