#pragma once

#include "eventlog/EventLog.h"

#include <QLine>
#include <QPoint>
#include <QPointF>
#include <QSize>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orbel::eventlog {

// The records of a log that are points of its track (the rule of the track
// export), projected once: Web Mercator in radians, x east, y north.
struct TrackPoints {
    std::vector<double> x;
    std::vector<double> y;
    std::vector<std::uint32_t> record; // index of the record in the log
    std::vector<std::uint16_t> speed;  // km/h
    std::vector<std::uint8_t> event;
    std::size_t noFix = 0;
    std::size_t offGlobe = 0;

    std::size_t size() const { return x.size(); }
    bool empty() const { return x.empty(); }
};

TrackPoints BuildTrackPoints(const EventLog& log);

// A projected rectangle: x to the east, y to the north.
struct TrackBounds {
    double minX = 0;
    double minY = 0;
    double maxX = 0;
    double maxY = 0;
};
std::optional<TrackBounds> Bounds(const TrackPoints& points);

// What part of the projected plane a canvas of `size` pixels shows: the plane
// point at its centre and the pixels per projected unit.
struct TrackViewport {
    double centreX = 0;
    double centreY = 0;
    double scale = 1;
    QSize size;

    QPointF toScreen(double x, double y) const;
    QPointF toPlane(QPointF pixel) const;
};

// The whole track in the canvas, with a margin of `margin` pixels on each side.
TrackViewport FitTrack(const TrackBounds& bounds, QSize size, int margin = 16);
// Zooms by `factor` (above 1: closer) keeping the plane point under `pixel` where it is.
TrackViewport ZoomTrack(const TrackViewport& view, double factor, QPointF pixel);
// Moves the picture by `pixels` (a drag).
TrackViewport PanTrack(const TrackViewport& view, QPointF pixels);

// The point drawn nearest to `pixel` within `maxPixels`, as an index into the points.
std::optional<std::size_t> NearestTrackPoint(const TrackPoints& points, const TrackViewport& view, QPointF pixel,
                                             double maxPixels);

// Speed bands of the line's colour, from standing to fast.
inline constexpr std::size_t kSpeedBands = 6;
std::size_t SpeedBand(std::uint16_t kmh);

// What a frame draws: only what a pixel can show. A point in the pixel of the
// last one drawn adds nothing; a step of up to two pixels between pixels
// already painted adds nothing; a segment wholly beside the canvas is not drawn. Event
// markers (a record whose event differs from the previous point's) are kept
// one per cell of `markerCell` pixels.
struct TrackFrame {
    std::array<std::vector<QLine>, kSpeedBands> lines;
    std::vector<QPoint> markers;
    std::vector<std::uint8_t> markerEvents;
    std::size_t segments() const;
};
TrackFrame BuildTrackFrame(const TrackPoints& points, const TrackViewport& view, int markerCell = 6);

// A run of consecutive points and the plane box around them and the point
// before them, so a frame can pass over a run wholly out of sight.
struct TrackChunk {
    std::size_t begin = 0;
    std::size_t end = 0;
    TrackBounds box;
};

// The line at one level of detail: points kept only where they are at least
// `spacing` from the point kept before along either axis, so at a scale of
// 1 / spacing pixels per unit consecutive points are a pixel or more apart.
struct TrackLevel {
    double spacing = 0;
    std::vector<double> x;
    std::vector<double> y;
    std::vector<std::uint16_t> speed; // the fastest of the points since the one kept before
    std::vector<TrackChunk> chunks;

    std::size_t size() const { return x.size(); }
};

// A line a frame walks, seen where its arrays are kept: a level, or every point.
struct TrackLine {
    double spacing = 0;
    std::span<const double> x;
    std::span<const double> y;
    std::span<const std::uint16_t> speed;
    std::span<const TrackChunk> chunks;

    std::size_t size() const { return x.size(); }
};

// The points where the event changes: the markers' candidates.
struct TrackEventChanges {
    std::vector<double> x;
    std::vector<double> y;
    std::vector<std::uint8_t> event;
};

// Built once for a track: the points themselves (the finest line, and what a
// click picks from), their runs, the coarser levels from the coarsest, and
// where the event changes. The points are held once, not copied into a level.
struct TrackDetail {
    TrackPoints points;
    std::vector<TrackChunk> chunks;
    std::vector<TrackLevel> levels;
    TrackEventChanges changes;
};
TrackDetail BuildTrackDetail(TrackPoints points);

// The coarsest line whose kept points are no more than a pixel apart at `scale`.
TrackLine LevelFor(const TrackDetail& detail, double scale);

// The same frame as from all the points, walking only the level for the
// view's scale and only its runs in sight.
TrackFrame BuildTrackFrame(const TrackDetail& detail, const TrackViewport& view, int markerCell = 6);

} // namespace orbel::eventlog
