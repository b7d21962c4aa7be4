#pragma once

#include "config/CanTable.h"

#include <QByteArray>
#include <QStringList>

#include <vector>

namespace orbel::config {
class SettingsModel;
}

namespace orbel::can {

inline constexpr int kSnapshotFrames = 50;

// The frames of a scan reply (after its code byte: count, then 12 bytes per
// frame). At most 50 frames are kept, and only those the payload holds whole.
std::vector<config::CanFrame> ParseScanReply(const QByteArray& payload);

// The memo lines of a finished scan: one per frame, then "Сканирование завершено".
QStringList ScanMemoLines(const std::vector<config::CanFrame>& frames);

// A scan reply arrived: it becomes the snapshot, and the CAN tab shows it by
// its filter mode (identifier choices and row values, FMS values or the
// navigation read-out).
void ScanCompleted(config::SettingsModel& model, const std::vector<config::CanFrame>& frames);

} // namespace orbel::can
