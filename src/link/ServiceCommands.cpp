/*
 * Implements the session's service commands from a table that pairs each command with its bit of
 * the 04 00 request, its confirmation question and the OperationFlags member marking it pending.
 * Each command looks up its row, asks the user, sets the pending flag when confirmed and sends the
 * request. Balance, key identifier and CAN scan requests go out as single queries.
 */
#include "link/ServiceCommands.h"

#include "core/Prompts.h"
#include "link/ReplyDispatch.h"
#include "link/Requests.h"

#include <array>

namespace orbel {

namespace {

const std::array<ServiceCommandInfo, 6> kServiceCommands = {{
    {ServiceCommand::FormatFlash, kServiceFormatFlash, "Форматировать flash память?", &OperationFlags::formatFlashPending},
    {ServiceCommand::RestartGnss, kServiceRestartGnss, "Перезапустить модуль GNSS?", &OperationFlags::gnssRestartPending},
    {ServiceCommand::RestartTerminal, kServiceRestart, "Перезапустить устройство?", &OperationFlags::rebootPending},
    {ServiceCommand::ClearEventLog, kServiceClearEventLog, "Очистить журнал событий?", &OperationFlags::clearEventLogPending},
    {ServiceCommand::ClearBasket1, kServiceClearBasket1, "Очистить корзину сервера №1?", &OperationFlags::clearBasket1Pending},
    {ServiceCommand::FormatSdCard, kServiceFormatSdCard, "Форматировать SD Card?", &OperationFlags::formatSdPending},
}};

} // namespace

// A command with no row in the table gets the first row.
const ServiceCommandInfo& ServiceCommandRow(ServiceCommand command)
{
    for (const auto& row : kServiceCommands) {
        if (row.command == command)
            return row;
    }
    return kServiceCommands.front();
}

void TerminalSession::serviceCommand(ServiceCommand command)
{
    // A declined command still goes out, with no bit set.
    sendServiceCommand(command, confirmServiceCommand(command));
}

bool TerminalSession::confirmServiceCommand(ServiceCommand command)
{
    return m_prompts.question(kWarningTitle, QString::fromUtf8(ServiceCommandRow(command).question));
}

void TerminalSession::sendServiceCommand(ServiceCommand command, bool confirmed)
{
    const ServiceCommandInfo& row = ServiceCommandRow(command);
    // The flag is set before the request goes out, so it is already pending when the 80 04
    // acknowledgement arrives.
    if (confirmed)
        m_flags.*row.pending = true;
    sendPacket({kRequestService, 0x00, confirmed ? row.bit : std::uint8_t(0)});
    // The terminal goes silent while it restarts: follow it back as after a
    // configuration write rather than drop the connection.
    if (command == ServiceCommand::RestartTerminal && confirmed)
        followWriteRestart();
}

bool TerminalSession::serviceCommandPending(ServiceCommand command) const
{
    return m_flags.*ServiceCommandRow(command).pending;
}

void TerminalSession::requestBalance()
{
    addMessage(QStringLiteral("запрос лицевого счета"));
    m_balanceTicks = 0;
    // While this flag is set, the dispatch passes the 0x87 answer on as balanceReceived.
    m_flags.balancePending = true;
    sendPacket(QueryRequest(kReplyBalance));
}

void TerminalSession::requestKeyId(int target)
{
    // The target is stored before the query, so the 0x86 reply goes to that edit, or to the text
    // alone for kKeyIdTextOnly.
    m_dispatch->setIdTarget(target);
    sendPacket(QueryRequest(kReplyKeyId));
}

void TerminalSession::requestCanScan()
{
    // The single byte 09 is answered by a 0x93 reply, filed by CopyCanScan.
    sendPacket({kRequestCanScan});
}

} // namespace orbel
