#pragma once

#include "eventlog/EventLog.h"

#include <QString>

#include <optional>

namespace orbel::eventlog {

enum class LoadStatus { Loaded, CannotOpen, Cancelled };

struct LoadResult {
    LoadStatus status = LoadStatus::CannotOpen;
    std::optional<EventLog> log;
};

// Reads and decodes a whole event log file; the file's bytes are released before returning.
LoadResult LoadEventLogFile(const QString& path, const DecodeProgress& progress = {});

} // namespace orbel::eventlog
