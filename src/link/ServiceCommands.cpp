#include "link/ServiceCommands.h"

#include "core/Prompts.h"
#include "link/ReplyDispatch.h"

#include <array>

namespace orbel {

namespace {

const std::array<ServiceCommandInfo, 6> kServiceCommands = {{
    {ServiceCommand::FormatFlash, 0x01, "Форматировать flash память?", &OperationFlags::formatFlashPending},
    {ServiceCommand::RestartGnss, 0x02, "Перезапустить модуль GNSS?", &OperationFlags::gnssRestartPending},
    {ServiceCommand::RestartTerminal, 0x04, "Перезапустить устройство?", &OperationFlags::rebootPending},
    {ServiceCommand::ClearEventLog, 0x08, "Очистить журнал событий?", &OperationFlags::clearEventLogPending},
    {ServiceCommand::ClearBasket1, 0x10, "Очистить корзину сервера №1?", &OperationFlags::clearBasket1Pending},
    {ServiceCommand::FormatSdCard, 0x40, "Форматировать SD Card?", &OperationFlags::formatSdPending},
}};

} // namespace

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
    if (confirmed)
        m_flags.*row.pending = true;
    sendPacket({0x04, 0x00, confirmed ? row.bit : std::uint8_t(0)});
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
    m_flags.balancePending = true;
    sendPacket({0x01, 0x87, 0x01, 0x00, 0x00});
}

void TerminalSession::requestKeyId(int target)
{
    m_dispatch->setIdTarget(target);
    sendPacket({0x01, 0x86, 0x01, 0x00, 0x00});
}

void TerminalSession::requestCanScan()
{
    sendPacket({0x09});
}

} // namespace orbel
