#pragma once

#include "history/ConfigHistory.h"

#include "config/io/SettingsJson.h"

#include <QJsonArray>
#include <QStringList>

#include <optional>

namespace orbel {
namespace config {
class SettingsModel;
}

// A kept configuration decoded into the model, in the view of its terminal
// model. Empty on success, else what is wrong with the file (in the words
// of a file load).
QString DecodeHistoryEntry(const HistoryEntry& entry, config::SettingsModel& into);

// A kept configuration and what it changed.
struct HistoryRow {
    HistoryEntry entry;
    QString problem; // the file does not decode
    // The settings changed since the previous decodable one ("NAME: A -> B");
    // none for the first.
    std::optional<QStringList> changes;
};

// The rows of entries as listed, oldest first; settings named by `nameOf`.
QList<HistoryRow> DescribeHistory(const QList<HistoryEntry>& entries, const config::SettingNames& nameOf = {});

// [{"time": ISO 8601 UTC, "path", "model", "changes": [...] or null, "problem"?}, ...]
QJsonArray HistoryJson(const QList<HistoryRow>& rows);

} // namespace orbel
