#pragma once

#include "config/sections/CanTable.h"
#include "link/ReplyRecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>

#include <vector>

namespace orbel::config {
class SettingsModel;
}

namespace orbel::can {

inline const QString kScanMemo = QStringLiteral("CANMemo");
inline const QString kSaveScanButton = QStringLiteral("SaveCANScanButton");

// The frames of the last scan reply the reply record filed.
std::vector<config::CanFrame> SnapshotFrames(const ReplyRecord& record);

// A scan is requested: the memo is cleared and shows "Запрос...".
void ScanStarted(config::SettingsModel& model);

// A frame's eight data bytes as the memo and the JSON show them: "0A 0B ... 11".
QString FrameDataText(const config::FrameData& data);

// The memo lines of a finished scan: one per frame (identifier, data bytes,
// then its J1939 priority, PGN and source address), then "Сканирование завершено".
QStringList ScanMemoLines(const std::vector<config::CanFrame>& frames);

// The scan as CSV: "time;id;data" then one line per frame, all stamped with
// the time the scan arrived (ISO 8601, UTC).
QByteArray ScanCsv(const std::vector<config::CanFrame>& frames, const QDateTime& scannedAt);

// A scan reply arrived: it becomes the snapshot, its lines go to the memo,
// "Сохранить скан" is enabled, and the CAN tab shows it by its filter mode
// (identifier choices and row values, FMS values or the navigation read-out).
void ScanCompleted(config::SettingsModel& model, const std::vector<config::CanFrame>& frames);

} // namespace orbel::can
