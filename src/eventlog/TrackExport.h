#pragma once

#include "eventlog/EventLogPieces.h"
#include "eventlog/EventRecord.h"

#include <QString>

#include <cstddef>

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

enum class TrackResult { Written, Empty, ReadFailed, WriteFailed };

// GPX 1.1 (track points with elevation and time, speed and course in the
// Garmin TrackPointExtension) or a GeoJSON FeatureCollection (the route as a
// LineString, then every point as a Point with the record's fields), of the
// first `records` records of a file read a piece at a time. Empty: no record
// gives a point, and nothing should be kept.
TrackResult WriteTrack(EventLogPieces& file, std::size_t records, TrackFormat format, QIODevice& out,
                       TrackCounts& counts);

// The same into `path` through the checked save: nothing is left under the
// name unless the whole track was written; a failure's reason goes to `error`.
TrackResult ExportTrack(EventLogPieces& file, std::size_t records, TrackFormat format, const QString& path,
                        TrackCounts& counts, QString* error = nullptr);

} // namespace orbel::eventlog
