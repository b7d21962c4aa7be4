#pragma once

#include "core/TerminalModel.h"

namespace orbel {

// The link and the one-shot commands in progress on the connected terminal;
// all false at creation. Transfers are in the session's TransferState.
struct OperationFlags {
    bool firstIdentPending = false;
    bool linkReady = false;
    bool exchangeLogOn = false;
    bool balancePending = false;
    bool clearBasket1Pending = false;
    bool clearBasket2Pending = false;
    bool clearEventLogPending = false;
    bool rebootPending = false;
    bool gnssRestartPending = false;
    bool formatFlashPending = false;
    bool formatSdPending = false;
    // Set by the first identity after connecting.
    TerminalModel model = TerminalModel::None;
    bool portOpen = false;

    // Disconnect clears everything but portOpen.
    void clearAllButPort()
    {
        const bool open = portOpen;
        *this = OperationFlags{};
        portOpen = open;
    }
};

} // namespace orbel
