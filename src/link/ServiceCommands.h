#pragma once

#include "link/OperationFlags.h"
#include "link/TerminalSession.h"

#include <QString>

#include <cstdint>

namespace orbel {

// One row of the service command table: the bit of 04 00 ff, the question
// asked first and the flag that waits for the acknowledgement.
struct ServiceCommandInfo {
    ServiceCommand command;
    std::uint8_t bit;
    const char* question;
    bool OperationFlags::*pending;
};

const ServiceCommandInfo& ServiceCommandRow(ServiceCommand command);

} // namespace orbel
