/*
 * Projects the fixed fields of an event log into Web Mercator track points, then turns them into
 * one viewport's drawing list: pixel lines grouped by speed band, plus event markers thinned to
 * one per cell. BuildTrackPoints does the projection once. FitTrack, ZoomTrack and PanTrack derive
 * viewports whose toScreen and toPlane invert each other. BuildTrackDetail precomputes 256-point
 * runs with boxes, the event changes and a ladder of thinned levels, coarsest first, from which
 * LevelFor picks by scale. BuildFrame walks only the runs in sight through FrameWalk, which drops
 * points that cannot change a pixel, and AddMarkers then places the markers.
 */
#include "eventlog/TrackGeometry.h"

#include "eventlog/TrackExport.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orbel::eventlog {

namespace {

// Web Mercator ends where its y runs off to infinity.
constexpr double kMaxLatitude = 85.05112878;
// Fitting and zooming both clamp the scale, in pixels per projected unit, into this range, which
// keeps toPlane's division by the scale away from zero.
constexpr double kMinScale = 1e-3;
constexpr double kMaxScale = 1e12;

// Degrees times 1e7 become radians. For longitude this is already the Mercator x, so 180 degrees
// (1,800,000,000, within int32) lands at x = pi.
double Radians(std::int32_t e7) { return double(e7) * 1e-7 * std::numbers::pi / 180; }

double MercatorY(std::int32_t latitudeE7)
{
    // Clamping before the tan keeps the poles finite: at the limit latitude y comes out close to
    // pi, matching the range of x. Latitude 0 gives ln(tan(pi/4)) = 0.
    const double lat = std::clamp(double(latitudeE7) * 1e-7, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180;
    return std::log(std::tan(std::numbers::pi / 4 + lat / 2));
}

// Outcode bits, one for each edge the point lies beyond. Inside is 0 only when 0 <= x < w and 0 <=
// y < h, and two codes that share a bit put both ends beyond the same edge.
enum Side : unsigned { Inside = 0, Left = 1, Right = 2, Above = 4, Below = 8 };

unsigned SideOf(double x, double y, double w, double h)
{
    return (x < 0 ? Left : x >= w ? Right : Inside) | (y < 0 ? Above : y >= h ? Below : Inside);
}

// Cuts the segment to the rectangle [lo, hiX] x [lo, hiY] (Liang-Barsky);
// false when none of it is inside.
bool Clip(double& x0, double& y0, double& x1, double& y1, double lo, double hiX, double hiY)
{
    // Example: the segment from (-10, 5) to (10, 5) with lo = -1 and hiX = 5. The left edge gives
    // t = -9 / -20 = 0.45 for t0 and the right edge gives t = 15 / 20 = 0.75 for t1, so the
    // segment becomes (-1, 5) to (5, 5).
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    double t0 = 0;
    double t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - lo, hiX - x0, y0 - lo, hiY - y0};
    for (int k = 0; k < 4; ++k) {
        // A p of zero means the segment runs parallel to this edge. It is then either wholly on
        // the inner side (q >= 0), where this edge sets no limit, or wholly outside.
        if (p[k] == 0) {
            if (q[k] < 0)
                return false;
            continue;
        }
        const double t = q[k] / p[k];
        // A negative p means the line enters across this edge, so t raises the start; a positive p
        // means it leaves, so t lowers the end.
        if (p[k] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // The far end is worked out from the untouched x0 and y0 before they move to the near end;
    // moving them first would shift the far end as well.
    const double ex = x0 + t1 * dx;
    const double ey = y0 + t1 * dy;
    x0 += t0 * dx;
    y0 += t0 * dy;
    x1 = ex;
    y1 = ey;
    return true;
}

} // namespace

// Records that ClassifyTrackPoint rejects are only counted. Each taken record appends to all five
// arrays together, so index i names the same point in every array, and record maps it back into
// the log.
TrackPoints BuildTrackPoints(const EventLog& log)
{
    TrackPoints points;
    for (std::size_t i = 0; i < log.size(); ++i) {
        const EventFixedFields& f = log.fixed(i);
        switch (ClassifyTrackPoint(f)) {
        case TrackPoint::NoFix:
            ++points.noFix;
            continue;
        case TrackPoint::OffGlobe:
            ++points.offGlobe;
            continue;
        case TrackPoint::Taken:
            break;
        }
        points.x.push_back(Radians(f.longitude));
        points.y.push_back(MercatorY(f.latitude));
        points.record.push_back(std::uint32_t(i));
        points.speed.push_back(f.speed);
        points.event.push_back(f.event);
    }
    return points;
}

std::optional<TrackBounds> Bounds(const TrackPoints& points)
{
    if (points.empty())
        return std::nullopt;
    const auto [minX, maxX] = std::minmax_element(points.x.begin(), points.x.end());
    const auto [minY, maxY] = std::minmax_element(points.y.begin(), points.y.end());
    return TrackBounds{*minX, *minY, *maxX, *maxY};
}

// Screen y grows downwards while plane y grows north, hence the minus. toPlane solves the same two
// equations for the plane point, so the two round-trip.
QPointF TrackViewport::toScreen(double x, double y) const
{
    return {size.width() / 2.0 + (x - centreX) * scale, size.height() / 2.0 - (y - centreY) * scale};
}

QPointF TrackViewport::toPlane(QPointF pixel) const
{
    return {centreX + (pixel.x() - size.width() / 2.0) / scale, centreY - (pixel.y() - size.height() / 2.0) / scale};
}

// Example: a span of 0.01 by 0.005 on an 800 x 600 canvas with margin 16 leaves 768 x 568 pixels.
// That gives 768 / 0.01 = 76800 and 568 / 0.005 = 113600, and the smaller, 76800, is taken so both
// axes fit.
TrackViewport FitTrack(const TrackBounds& bounds, QSize size, int margin)
{
    // A track of one place still gets a scale: some ten metres across.
    constexpr double kMinSpan = 2e-6;
    const double spanX = std::max(bounds.maxX - bounds.minX, kMinSpan);
    const double spanY = std::max(bounds.maxY - bounds.minY, kMinSpan);
    // A canvas narrower than twice the margin still divides by at least one pixel.
    const double w = std::max(1, size.width() - 2 * margin);
    const double h = std::max(1, size.height() - 2 * margin);
    return {(bounds.minX + bounds.maxX) / 2, (bounds.minY + bounds.maxY) / 2,
            std::clamp(std::min(w / spanX, h / spanY), kMinScale, kMaxScale), size};
}

TrackViewport ZoomTrack(const TrackViewport& view, double factor, QPointF pixel)
{
    const QPointF anchor = view.toPlane(pixel);
    TrackViewport zoomed = view;
    zoomed.scale = std::clamp(view.scale * factor, kMinScale, kMaxScale);
    // This solves toScreen(anchor) = pixel for the centre at the new scale. Because the clamped
    // scale is used, the anchor stays under the cursor even when the factor is cut short at a
    // limit.
    zoomed.centreX = anchor.x() - (pixel.x() - view.size.width() / 2.0) / zoomed.scale;
    zoomed.centreY = anchor.y() + (pixel.y() - view.size.height() / 2.0) / zoomed.scale;
    return zoomed;
}

TrackViewport PanTrack(const TrackViewport& view, QPointF pixels)
{
    TrackViewport moved = view;
    // Dragging dx pixels to the right brings plane points from the west into view, so the centre
    // moves by -dx / scale. Screen and plane y run opposite ways, hence += on y.
    moved.centreX -= pixels.x() / view.scale;
    moved.centreY += pixels.y() / view.scale;
    return moved;
}

std::optional<std::size_t> NearestTrackPoint(const TrackPoints& points, const TrackViewport& view, QPointF pixel,
                                             double maxPixels)
{
    std::optional<std::size_t> nearest;
    // Distances are compared squared against maxPixels squared, so no root is taken. With <=, a
    // later point at the same distance wins.
    double best = maxPixels * maxPixels;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const QPointF p = view.toScreen(points.x[i], points.y[i]);
        const double dx = p.x() - pixel.x();
        const double dy = p.y() - pixel.y();
        const double d = dx * dx + dy * dy;
        if (d <= best) {
            best = d;
            nearest = i;
        }
    }
    return nearest;
}

// Bands are 0-4 km/h as 0, 5-29 as 1, 30-59 as 2, 60-89 as 3, 90-119 as 4, and 120 upwards as 5,
// the last of kSpeedBands.
std::size_t SpeedBand(std::uint16_t kmh)
{
    return kmh < 5 ? 0 : kmh < 30 ? 1 : kmh < 60 ? 2 : kmh < 90 ? 3 : kmh < 120 ? 4 : 5;
}

std::size_t TrackFrame::segments() const
{
    std::size_t n = 0;
    for (const auto& band : lines)
        n += band.size();
    return n;
}

namespace {

// A frame tests each run's box once, so a run out of sight costs one comparison instead of 256
// steps.
constexpr std::size_t kChunkPoints = 256;
// Levels from the coarsest, at which the whole track spans about this many
// pixels, halving the spacing while that still leaves out a good share.
constexpr double kCoarsestSpan = 16;
constexpr double kWorthALevel = 0.75;
constexpr int kMostLevels = 40;

std::vector<TrackChunk> Chunks(std::span<const double> x, std::span<const double> y)
{
    std::vector<TrackChunk> chunks;
    for (std::size_t begin = 0; begin < x.size(); begin += kChunkPoints) {
        TrackChunk chunk{begin, std::min(x.size(), begin + kChunkPoints), {}};
        // The box also takes in the point before the run, so the segment entering the run lies
        // inside it. Example: 600 points give runs [0, 256), [256, 512) and [512, 600), and the
        // second box covers points 255 to 511.
        const std::size_t first = begin ? begin - 1 : 0;
        const auto [minX, maxX] = std::minmax_element(x.begin() + std::ptrdiff_t(first), x.begin() + std::ptrdiff_t(chunk.end));
        const auto [minY, maxY] = std::minmax_element(y.begin() + std::ptrdiff_t(first), y.begin() + std::ptrdiff_t(chunk.end));
        chunk.box = {*minX, *minY, *maxX, *maxY};
        chunks.push_back(chunk);
    }
    return chunks;
}

// The line only views these arrays: it stays valid while they live unchanged. A spacing of 0 marks
// the full-detail line.
TrackLine LineOf(const TrackPoints& points, std::span<const TrackChunk> chunks)
{
    return {0, points.x, points.y, points.speed, chunks};
}

TrackLine LineOf(const TrackLevel& level) { return {level.spacing, level.x, level.y, level.speed, level.chunks}; }

// The first and last points are always kept; any other is dropped while both its x and y lie
// within spacing of the last kept point. A kept point carries the fastest speed since the previous
// kept one, itself included. Example with spacing 1, x at 0, 0.3, 0.6, 1.2 and speeds 10, 50, 20,
// 30: point 0 is kept at 10, points 1 and 2 are dropped, and point 3 is kept at 50.
TrackLevel ThinnedLevel(const TrackPoints& points, double spacing)
{
    TrackLevel level;
    level.spacing = spacing;
    std::uint16_t fastest = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        fastest = std::max(fastest, points.speed[i]);
        const bool last = i + 1 == points.size();
        if (i > 0 && !last && std::abs(points.x[i] - level.x.back()) < spacing &&
            std::abs(points.y[i] - level.y.back()) < spacing)
            continue;
        level.x.push_back(points.x[i]);
        level.y.push_back(points.y[i]);
        level.speed.push_back(fastest);
        fastest = 0;
    }
    level.chunks = Chunks(level.x, level.y);
    return level;
}

// The first point always counts as a change, so a track with a single event still yields one
// marker candidate.
TrackEventChanges EventChanges(const TrackPoints& points)
{
    TrackEventChanges changes;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (i == 0 || points.event[i] != points.event[i - 1]) {
            changes.x.push_back(points.x[i]);
            changes.y.push_back(points.y[i]);
            changes.event.push_back(points.event[i]);
        }
    return changes;
}

// One frame's line, point by point: only what a pixel can show.
class FrameWalk {
public:
    // The painted map holds one byte per canvas pixel, row by row. The offsets fold toScreen into
    // a multiply and an add per axis. m_lastX and m_lastY are -1 exactly when the previous point
    // lies off the canvas.
    FrameWalk(TrackFrame& frame, const TrackViewport& view)
        : m_frame(frame)
        , m_w(view.size.width())
        , m_h(view.size.height())
        , m_painted(std::size_t(m_w) * std::size_t(m_h), 0)
        , m_scale(view.scale)
        , m_offsetX(m_w / 2.0 - view.centreX * view.scale)
        , m_offsetY(m_h / 2.0 + view.centreY * view.scale)
    {
    }

    // This places the pen without drawing. It must come before the first step of each joined
    // stretch, because step draws from the position it records.
    void start(double planeX, double planeY)
    {
        m_prevX = planeX * m_scale + m_offsetX;
        m_prevY = m_offsetY - planeY * m_scale;
        m_prevSide = SideOf(m_prevX, m_prevY, m_w, m_h);
        m_lastX = m_prevSide == Inside ? int(m_prevX) : -1;
        m_lastY = m_prevSide == Inside ? int(m_prevY) : -1;
    }

    void step(double planeX, double planeY, std::uint16_t speed)
    {
        const double x = planeX * m_scale + m_offsetX;
        const double y = m_offsetY - planeY * m_scale;
        const unsigned side = SideOf(x, y, m_w, m_h);
        const int ix = side == Inside ? int(x) : -1;
        const int iy = side == Inside ? int(y) : -1;
        // This returns before prev is updated, so the next segment starts from the earlier point
        // in this pixel.
        if (side == Inside && ix == m_lastX && iy == m_lastY)
            return; // the same pixel: the line stays where it was
        const auto band = [&]() -> std::vector<QLine>& { return m_frame.lines[SpeedBand(speed)]; };
        // Here m_lastX and m_lastY are valid pixels, because they are -1 only when the previous
        // side was not Inside.
        if (side == Inside && m_prevSide == Inside) {
            // A step of up to two pixels between painted pixels can add one
            // pixel at most: a road driven again adds nothing.
            // Evaluated without a branch each: which way they go cannot be foreseen.
            std::uint8_t& pixel = m_painted[std::size_t(iy) * std::size_t(m_w) + std::size_t(ix)];
            std::uint8_t& from = m_painted[std::size_t(m_lastY) * std::size_t(m_w) + std::size_t(m_lastX)];
            // unsigned(d + 2) <= 4 holds exactly for d in -2..2, because a smaller d wraps to a
            // huge unsigned value. Example: going from painted (10, 10) to painted (12, 9) is
            // covered and adds no line, while going to (13, 9) is drawn.
            const bool covered =
                (unsigned(ix - m_lastX + 2) <= 4u) & (unsigned(iy - m_lastY + 2) <= 4u) & (pixel & from);
            if (!covered)
                band().emplace_back(m_lastX, m_lastY, ix, iy);
            // Both ends are marked only after the test, so a segment is judged by the pixels
            // painted before it.
            pixel = 1;
            from = 1;
        } else if ((side & m_prevSide) == 0) {
            // Partly in sight: drawn from where it enters to where it leaves.
            double x0 = m_prevX;
            double y0 = m_prevY;
            double x1 = x;
            double y1 = y;
            // This branch runs only when the two ends do not lie beyond a common edge; one end
            // inside always qualifies. The clip box reaches a pixel past each edge, so a cut end
            // falls just off the canvas. floor keeps ends between -1 and 0 at -1, where int would
            // give 0.
            if (Clip(x0, y0, x1, y1, -1, m_w + 1, m_h + 1))
                band().emplace_back(int(std::floor(x0)), int(std::floor(y0)), int(std::floor(x1)),
                                    int(std::floor(y1)));
        }
        // Drawn, covered and skipped steps all move prev and last on to this point.
        m_prevX = x;
        m_prevY = y;
        m_prevSide = side;
        m_lastX = ix;
        m_lastY = iy;
    }

private:
    TrackFrame& m_frame;
    int m_w;
    int m_h;
    std::vector<std::uint8_t> m_painted;
    double m_scale;
    double m_offsetX;
    double m_offsetY;
    double m_prevX = 0;
    double m_prevY = 0;
    unsigned m_prevSide = Inside;
    int m_lastX = -1; // the pixel the line last reached inside the canvas
    int m_lastY = -1;
};

// topLeft holds the west and north limits of the canvas grown by a pixel, and bottomRight the east
// and south, since plane y falls as screen y grows.
void WalkLine(TrackFrame& frame, const TrackLine& level, const TrackViewport& view)
{
    // A pixel more on each side, as the clip keeps.
    const QPointF topLeft = view.toPlane(QPointF(-1, -1));
    const QPointF bottomRight = view.toPlane(QPointF(view.size.width() + 1, view.size.height() + 1));
    FrameWalk walk(frame, view);
    bool joined = false;
    for (const TrackChunk& chunk : level.chunks) {
        // A run whose box lies wholly beyond one side of the view is passed over. The walk is
        // marked broken, so the next visible run restarts the pen.
        if (chunk.box.maxX < topLeft.x() || chunk.box.minX > bottomRight.x() || chunk.box.maxY < bottomRight.y() ||
            chunk.box.minY > topLeft.y()) {
            joined = false;
            continue;
        }
        std::size_t i = chunk.begin;
        if (!joined) {
            // A restart begins at the point before the run, which its box covers, so the segment
            // entering it is drawn. The first run has no such point: it starts at point 0 and
            // steps from point 1.
            const std::size_t from = i ? i - 1 : i++;
            walk.start(level.x[from], level.y[from]);
            joined = true;
        }
        for (; i < chunk.end; ++i)
            walk.step(level.x[i], level.y[i], level.speed[i]);
    }
}

// Each change in sight claims its cell of markerCell pixels, and later changes in that cell are
// dropped, so the earliest along the track wins. Example: markerCell 6 and width 100 give 17 cells
// across, so pixel (13, 40) takes cell 6 * 17 + 2 = 104. markerCell must be positive, since it
// divides.
void AddMarkers(TrackFrame& frame, const TrackEventChanges& changes, const TrackViewport& view, int markerCell)
{
    const int w = view.size.width();
    const int h = view.size.height();
    const int cellsX = w / markerCell + 1;
    std::vector<std::uint8_t> marked(std::size_t(cellsX) * std::size_t(h / markerCell + 1), 0);
    for (std::size_t i = 0; i < changes.x.size(); ++i) {
        const QPointF p = view.toScreen(changes.x[i], changes.y[i]);
        // Only changes on the canvas pass this check, so the cell index stays within marked.
        if (SideOf(p.x(), p.y(), w, h) != Inside)
            continue;
        const int ix = int(p.x());
        const int iy = int(p.y());
        std::uint8_t& cell = marked[std::size_t(iy / markerCell) * std::size_t(cellsX) + std::size_t(ix / markerCell)];
        if (!cell) {
            cell = 1;
            frame.markers.emplace_back(ix, iy);
            frame.markerEvents.push_back(changes.event[i]);
        }
    }
}

TrackFrame BuildFrame(const TrackLine& level, const TrackEventChanges& changes, const TrackViewport& view,
                      int markerCell)
{
    TrackFrame frame;
    // This returns before FrameWalk sizes its pixel map from the canvas, and it also guarantees
    // the line has at least one run.
    if (level.x.empty() || view.size.width() <= 0 || view.size.height() <= 0)
        return frame;
    WalkLine(frame, level, view);
    AddMarkers(frame, changes, view, markerCell);
    return frame;
}

} // namespace

TrackFrame BuildTrackFrame(const TrackPoints& points, const TrackViewport& view, int markerCell)
{
    // The runs are rebuilt on each call and must outlive the frame build, because the line's spans
    // point into them.
    const std::vector<TrackChunk> chunks = Chunks(points.x, points.y);
    return BuildFrame(LineOf(points, chunks), EventChanges(points), view, markerCell);
}

TrackDetail BuildTrackDetail(TrackPoints points)
{
    TrackDetail detail{std::move(points), {}, {}, {}};
    const TrackPoints& all = detail.points;
    detail.chunks = Chunks(all.x, all.y);
    detail.changes = EventChanges(all);
    const auto bounds = Bounds(all);
    // Without points there are no levels, and LevelFor falls back to the empty full line.
    if (!bounds)
        return detail;
    // Example: a largest span of 0.032 starts at 0.002, then 0.001, 0.0005 and so on. The ladder
    // stops after kMostLevels levels, when a level keeps more than kWorthALevel of the points, or
    // at once if the span is zero.
    double spacing = std::max(bounds->maxX - bounds->minX, bounds->maxY - bounds->minY) / kCoarsestSpan;
    for (int k = 0; k < kMostLevels && spacing > 0; ++k, spacing /= 2) {
        TrackLevel level = ThinnedLevel(all, spacing);
        if (double(level.size()) > kWorthALevel * double(all.size()))
            break;
        detail.levels.push_back(std::move(level));
    }
    return detail;
}

// Levels run coarsest first, so the first whose spacing is at most a pixel wins. Example: at scale
// 1000, spacings 0.002, 0.001 and 0.0005 give 2, 1 and 0.5, so 0.001 is picked. If no level
// qualifies, every point is walked.
TrackLine LevelFor(const TrackDetail& detail, double scale)
{
    for (const TrackLevel& level : detail.levels)
        if (level.spacing * scale <= 1)
            return LineOf(level);
    return LineOf(detail.points, detail.chunks);
}

// Markers always come from the changes over every point, whichever level draws the line.
TrackFrame BuildTrackFrame(const TrackDetail& detail, const TrackViewport& view, int markerCell)
{
    return BuildFrame(LevelFor(detail, view.scale), detail.changes, view, markerCell);
}

} // namespace orbel::eventlog
