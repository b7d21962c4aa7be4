/*
 * Keeps the fixed table of firmware kinds, their command names and their texts in menu order, and
 * looks entries up by kind or by command-line name.
 */
#include "firmware/FirmwareKind.h"

namespace orbel {
namespace {

constexpr FirmwareKindInfo kKinds[] = {
    {FirmwareKind::Terminal, "terminal", "UpdateTerminalItem", "обновление ПО терминала", "Обновление ПО терминала",
     "firmware file (*.bin *.tfw)", true},
    {FirmwareKind::Gnss, "gnss", "UpdateGnssItem", "обновление ПО модуля GNSS", "Обновление ПО модуля GNSS",
     "firmware file (*.bin *.nvp)", true},
    {FirmwareKind::Rtk, "rtk", "UpdateRtkItem", "обновление ПО модуля RTK", "Обновление ПО модуля RTK",
     "firmware file (*.bin *.img)", false},
};

} // namespace

const FirmwareKindInfo& KindInfo(FirmwareKind kind)
{
    for (const FirmwareKindInfo& info : kKinds) {
        if (info.kind == kind)
            return info;
    }
    // A kind value not in the table falls back to the first entry, the terminal.
    return kKinds[0];
}

std::span<const FirmwareKindInfo> FirmwareKinds()
{
    return kKinds;
}

std::optional<FirmwareKind> FirmwareKindByCommandName(const QString& name)
{
    for (const FirmwareKindInfo& info : kKinds) {
        // Matching is exact and case-sensitive. An unknown name gives nullopt.
        if (name == QLatin1String(info.commandName))
            return info.kind;
    }
    return std::nullopt;
}

} // namespace orbel
