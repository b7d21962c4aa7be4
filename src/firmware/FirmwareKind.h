#pragma once

#include "link/Requests.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>

namespace orbel {

// What a firmware file is for; the value is the file type of its write chunks.
enum class FirmwareKind : std::uint8_t {
    Terminal = kFileFirmwareTerminal,
    Gnss = kFileFirmwareGnss,
    Rtk = kFileFirmwareRtk,
};

struct FirmwareKindInfo {
    FirmwareKind kind;
    const char* commandName;  // orbelconf-cli --kind
    const char* menuName;     // object name of the main window's menu item
    const char* menuCaption;
    const char* panelCaption;
    const char* fileFilter;   // open dialog filter
    bool headerForBin;        // a ".bin" file travels behind the 8-byte header
};

const FirmwareKindInfo& KindInfo(FirmwareKind kind);
// The kinds in menu order.
std::span<const FirmwareKindInfo> FirmwareKinds();
std::optional<FirmwareKind> FirmwareKindByCommandName(const QString& name);

} // namespace orbel
