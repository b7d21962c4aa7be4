#include "eventlog/TrackGeometry.h"

#include "eventlog/TrackExport.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orbel::eventlog {

namespace {

// Web Mercator ends where its y runs off to infinity.
constexpr double kMaxLatitude = 85.05112878;
constexpr double kMinScale = 1e-3;
constexpr double kMaxScale = 1e12;

double Radians(std::int32_t e7) { return double(e7) * 1e-7 * std::numbers::pi / 180; }

double MercatorY(std::int32_t latitudeE7)
{
    const double lat = std::clamp(double(latitudeE7) * 1e-7, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180;
    return std::log(std::tan(std::numbers::pi / 4 + lat / 2));
}

enum Side : unsigned { Inside = 0, Left = 1, Right = 2, Above = 4, Below = 8 };

unsigned SideOf(double x, double y, double w, double h)
{
    return (x < 0 ? Left : x >= w ? Right : Inside) | (y < 0 ? Above : y >= h ? Below : Inside);
}

// Cuts the segment to the rectangle [lo, hiX] x [lo, hiY] (Liang-Barsky);
// false when none of it is inside.
bool Clip(double& x0, double& y0, double& x1, double& y1, double lo, double hiX, double hiY)
{
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    double t0 = 0;
    double t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - lo, hiX - x0, y0 - lo, hiY - y0};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0)
                return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const double ex = x0 + t1 * dx;
    const double ey = y0 + t1 * dy;
    x0 += t0 * dx;
    y0 += t0 * dy;
    x1 = ex;
    y1 = ey;
    return true;
}

} // namespace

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

QPointF TrackViewport::toScreen(double x, double y) const
{
    return {size.width() / 2.0 + (x - centreX) * scale, size.height() / 2.0 - (y - centreY) * scale};
}

QPointF TrackViewport::toPlane(QPointF pixel) const
{
    return {centreX + (pixel.x() - size.width() / 2.0) / scale, centreY - (pixel.y() - size.height() / 2.0) / scale};
}

TrackViewport FitTrack(const TrackBounds& bounds, QSize size, int margin)
{
    // A track of one place still gets a scale: some ten metres across.
    constexpr double kMinSpan = 2e-6;
    const double spanX = std::max(bounds.maxX - bounds.minX, kMinSpan);
    const double spanY = std::max(bounds.maxY - bounds.minY, kMinSpan);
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
    zoomed.centreX = anchor.x() - (pixel.x() - view.size.width() / 2.0) / zoomed.scale;
    zoomed.centreY = anchor.y() + (pixel.y() - view.size.height() / 2.0) / zoomed.scale;
    return zoomed;
}

TrackViewport PanTrack(const TrackViewport& view, QPointF pixels)
{
    TrackViewport moved = view;
    moved.centreX -= pixels.x() / view.scale;
    moved.centreY += pixels.y() / view.scale;
    return moved;
}

std::optional<std::size_t> NearestTrackPoint(const TrackPoints& points, const TrackViewport& view, QPointF pixel,
                                             double maxPixels)
{
    std::optional<std::size_t> nearest;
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

TrackFrame BuildTrackFrame(const TrackPoints& points, const TrackViewport& view, int markerCell)
{
    TrackFrame frame;
    const int w = view.size.width();
    const int h = view.size.height();
    if (points.empty() || w <= 0 || h <= 0)
        return frame;
    std::vector<std::uint8_t> painted(std::size_t(w) * std::size_t(h), 0);
    const int cellsX = w / markerCell + 1;
    std::vector<std::uint8_t> marked(std::size_t(cellsX) * std::size_t(h / markerCell + 1), 0);
    const double halfW = w / 2.0;
    const double halfH = h / 2.0;
    const double s = view.scale;
    const double offsetX = halfW - view.centreX * s;
    const double offsetY = halfH + view.centreY * s;

    double prevX = 0;
    double prevY = 0;
    unsigned prevSide = Inside;
    int lastX = -1; // the pixel the line last reached inside the canvas
    int lastY = -1;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double x = points.x[i] * s + offsetX;
        const double y = offsetY - points.y[i] * s;
        const unsigned side = SideOf(x, y, w, h);
        const int ix = side == Inside ? int(x) : -1;
        const int iy = side == Inside ? int(y) : -1;
        if (side == Inside && (i == 0 || points.event[i] != points.event[i - 1])) {
            std::uint8_t& cell = marked[std::size_t(iy / markerCell) * std::size_t(cellsX) + std::size_t(ix / markerCell)];
            if (!cell) {
                cell = 1;
                frame.markers.emplace_back(ix, iy);
                frame.markerEvents.push_back(points.event[i]);
            }
        }
        if (i == 0) {
            prevX = x;
            prevY = y;
            prevSide = side;
            lastX = ix;
            lastY = iy;
            continue;
        }
        if (side == Inside && ix == lastX && iy == lastY)
            continue; // the same pixel: the line stays where it was
        const auto band = [&]() -> std::vector<QLine>& { return frame.lines[SpeedBand(points.speed[i])]; };
        if (side == Inside && prevSide == Inside) {
            // A step of up to two pixels between painted pixels can add one
            // pixel at most: a road driven again adds nothing.
            // Evaluated without a branch each: which way they go cannot be foreseen.
            std::uint8_t& pixel = painted[std::size_t(iy) * std::size_t(w) + std::size_t(ix)];
            std::uint8_t& from = painted[std::size_t(lastY) * std::size_t(w) + std::size_t(lastX)];
            const bool covered = (unsigned(ix - lastX + 2) <= 4u) & (unsigned(iy - lastY + 2) <= 4u) & (pixel & from);
            if (!covered)
                band().emplace_back(lastX, lastY, ix, iy);
            pixel = 1;
            from = 1;
        } else if ((side & prevSide) == 0) {
            // Partly in sight: drawn from where it enters to where it leaves.
            double x0 = prevX;
            double y0 = prevY;
            double x1 = x;
            double y1 = y;
            if (Clip(x0, y0, x1, y1, -1, w + 1, h + 1))
                band().emplace_back(int(std::floor(x0)), int(std::floor(y0)), int(std::floor(x1)), int(std::floor(y1)));
        }
        prevX = x;
        prevY = y;
        prevSide = side;
        lastX = ix;
        lastY = iy;
    }
    return frame;
}

} // namespace orbel::eventlog
