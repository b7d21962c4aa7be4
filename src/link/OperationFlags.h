#pragma once

#include "core/TerminalModel.h"

namespace orbel {

// What is in progress on the connected terminal; all false at creation.
struct OperationFlags {
    bool firstIdentPending = false;
    bool linkReady = false;
    bool configReadPending = false;
    bool configWritePending = false;
    bool transferRunning = false;
    bool errorLogReadPending = false;
    bool exchangeLogOn = false;
    bool eventLogReadPending = false;
    bool imageReadPending = false;
    bool accelProfileReadPending = false;
    bool rawReadPending = false;
    bool firmwareUpdateRunning = false;
    bool balancePending = false;
    bool ephemerisReadPending = false;
    bool fuelLimitsTransferRunning = false;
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
