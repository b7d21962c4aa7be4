#pragma once

#include "eventlog/EventLog.h"
#include "eventlog/EventLogPieces.h"
#include "eventlog/EventRecord.h"

#include <QString>

#include <cstddef>
#include <functional>

class QIODevice;

namespace orbel::eventlog {

enum class TrackFormat { Gpx, GeoJson };

// What a track export took and left out of the records.
struct TrackCounts {
    std::size_t points = 0;
    std::size_t noFix = 0;    // fix status OLD or unknown
    std::size_t offGlobe = 0; // latitude past ±90° or longitude past ±180°
};

// A record's position is a point of the track: a fix (3D, diff, DR, RTK) on the globe.
enum class TrackPoint { Taken, NoFix, OffGlobe };
TrackPoint ClassifyTrackPoint(const EventFixedFields& f);

// ReadFailed: the records could not be read to their end (the file changed,
// or the user cancelled).
enum class TrackResult { Written, Empty, ReadFailed, WriteFailed };

// Hands every record to `take` in order until it returns false; false when
// the records could not be read to their end. The track reads them three times.
using TrackRecords = std::function<bool(const std::function<bool(const EventFixedFields&)>& take)>;
// The first `records` records of a file, read a piece at a time.
TrackRecords FileTrackRecords(EventLogPieces& file, std::size_t records);
// The records of a log in memory; `cancelled` is asked between records.
TrackRecords LogTrackRecords(const EventLog& log, std::function<bool()> cancelled = {});

// GPX 1.1 (track points with elevation and time, speed and course in the
// Garmin TrackPointExtension) or a GeoJSON FeatureCollection (the route as a
// LineString, then every point as a Point with the record's fields). Empty:
// no record gives a point, and nothing should be kept.
TrackResult WriteTrack(const TrackRecords& records, TrackFormat format, QIODevice& out, TrackCounts& counts);

// The same into `path` through the checked save: nothing is left under the
// name unless the whole track was written; a failure's reason goes to `error`.
TrackResult ExportTrack(const TrackRecords& records, TrackFormat format, const QString& path, TrackCounts& counts,
                        QString* error = nullptr);

} // namespace orbel::eventlog
