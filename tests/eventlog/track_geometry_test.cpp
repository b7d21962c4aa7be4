#include "eventlog/EventRecordWriter.h"
#include "eventlog/TrackGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

namespace orbel::eventlog {
namespace {

EventLog Log(const std::vector<EventFixedFields>& records)
{
    QByteArray bytes;
    for (const EventFixedFields& f : records) {
        EventRecordValues v;
        v.fixed = f;
        bytes += EncodeEventRecord(v);
    }
    return DecodeEventLog(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
}

EventFixedFields At(std::int32_t latitude, std::int32_t longitude, std::uint8_t fix = 1, std::uint16_t speed = 0,
                    std::uint8_t event = 0)
{
    return {.longitude = longitude, .latitude = latitude, .speed = speed, .event = event, .fixStatus = fix};
}

// The same rule as the track export: a fix on the globe; the rest counted.
TEST(TrackGeometry, PointsAreTheRecordsWithAFixOnTheGlobe)
{
    const TrackPoints points = BuildTrackPoints(Log({At(557512345, 376123456), At(557512345, 376123456, 0),
                                                     At(950000000, 0, 2), At(0, 0, 3), At(0, -1800000001, 5),
                                                     At(-1, 1800000000, 6)}));
    EXPECT_EQ(points.record, (std::vector<std::uint32_t>{0, 3}));
    EXPECT_EQ(points.noFix, 2u);
    EXPECT_EQ(points.offGlobe, 2u);
    EXPECT_NEAR(points.x[0], 37.6123456 * M_PI / 180, 1e-12);
    EXPECT_NEAR(points.y[1], 0, 1e-12);
    EXPECT_GT(points.y[0], points.x[0]); // Mercator stretches the north
}

TEST(TrackGeometry, FitZoomAndPanKeepWhatTheyPromise)
{
    const TrackPoints points =
        BuildTrackPoints(Log({At(557000000, 376000000), At(558000000, 377000000), At(557500000, 378000000)}));
    const TrackViewport fit = FitTrack(*Bounds(points), QSize(400, 300), 16);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const QPointF p = fit.toScreen(points.x[i], points.y[i]);
        EXPECT_GE(p.x(), 16 - 1e-9);
        EXPECT_LE(p.x(), 384 + 1e-9);
        EXPECT_GE(p.y(), 16 - 1e-9);
        EXPECT_LE(p.y(), 284 + 1e-9);
    }
    const QPointF anchor(90, 210);
    const QPointF under = fit.toPlane(anchor);
    const TrackViewport zoomed = ZoomTrack(fit, 1.25, anchor);
    EXPECT_DOUBLE_EQ(zoomed.scale, fit.scale * 1.25);
    const QPointF still = zoomed.toScreen(under.x(), under.y());
    EXPECT_NEAR(still.x(), anchor.x(), 1e-6);
    EXPECT_NEAR(still.y(), anchor.y(), 1e-6);
    const TrackViewport moved = PanTrack(zoomed, QPointF(30, -20));
    const QPointF after = moved.toScreen(under.x(), under.y());
    EXPECT_NEAR(after.x(), anchor.x() + 30, 1e-6);
    EXPECT_NEAR(after.y(), anchor.y() - 20, 1e-6);

    EXPECT_EQ(NearestTrackPoint(points, fit, fit.toScreen(points.x[2], points.y[2]) + QPointF(3, 4), 12), 2u);
    EXPECT_EQ(NearestTrackPoint(points, fit, fit.toScreen(points.x[2], points.y[2]) + QPointF(30, 40), 12), std::nullopt);
}

// Only what a pixel can show is drawn: points on one pixel, steps back onto
// painted pixels and segments beside the canvas add no line; a segment that
// crosses the canvas is cut to it.
TEST(TrackGeometry, AFrameDrawsOnlyWhatAPixelShows)
{
    TrackPoints points;
    const auto add = [&](double x, double y, std::uint16_t speed = 0, std::uint8_t event = 0) {
        points.x.push_back(x);
        points.y.push_back(y);
        points.record.push_back(std::uint32_t(points.record.size()));
        points.speed.push_back(speed);
        points.event.push_back(event);
    };
    const TrackViewport view{0, 0, 1, QSize(100, 100)}; // one unit a pixel, (0, 0) at the centre
    for (int i = 0; i < 100000; ++i)
        add(0.25 * (i % 3), 0.1); // all in pixel (50, 49)
    EXPECT_EQ(BuildTrackFrame(points, view).segments(), 0u);

    points = {};
    for (int round = 0; round < 1000; ++round)
        for (int x = 0; x < 10; ++x)
            add(round % 2 ? 9 - x : x, 0); // back and forth over ten pixels
    TrackFrame frame = BuildTrackFrame(points, view);
    EXPECT_EQ(frame.segments(), 9u);

    points = {};
    add(-1000, -1000, 0);
    add(-900, -1000, 0); // beside the canvas
    add(1000, 1000, 200); // across it, fast
    frame = BuildTrackFrame(points, view);
    EXPECT_EQ(frame.segments(), 1u);
    ASSERT_EQ(frame.lines[SpeedBand(200)].size(), 1u);
    const QLine cut = frame.lines[SpeedBand(200)][0];
    for (const QPoint p : {cut.p1(), cut.p2()}) {
        EXPECT_GE(p.x(), -1);
        EXPECT_LE(p.x(), 101);
        EXPECT_GE(p.y(), -1);
        EXPECT_LE(p.y(), 101);
    }

    points = {};
    for (int i = 0; i < 60; ++i)
        add(i % 3 - 38, 0, 0, std::uint8_t(i)); // every record a new event, on pixels 12 to 14
    frame = BuildTrackFrame(points, view, 6);
    EXPECT_EQ(frame.markers.size(), 1u); // all within one marker cell
    EXPECT_EQ(SpeedBand(0), 0u);
    EXPECT_EQ(SpeedBand(65535), kSpeedBands - 1);
}

// The band drawn on each pixel (0: nothing), lines set in band order as the canvas does.
std::vector<int> Raster(const TrackFrame& frame, QSize size)
{
    std::vector<int> pixels(std::size_t(size.width() * size.height()), 0);
    for (std::size_t band = 0; band < kSpeedBands; ++band)
        for (const QLine& line : frame.lines[band]) {
            const int steps = std::max(std::abs(line.dx()), std::abs(line.dy()));
            for (int k = 0; k <= steps; ++k) {
                const double t = steps ? double(k) / steps : 0;
                const int x = int(std::lround(line.x1() + t * line.dx()));
                const int y = int(std::lround(line.y1() + t * line.dy()));
                if (x >= 0 && x < size.width() && y >= 0 && y < size.height())
                    pixels[std::size_t(y * size.width() + x)] = int(band) + 1;
            }
        }
    return pixels;
}

// How many pixels painted in `a` have nothing within `reach` pixels in `b`
// (with the same band when `sameBand`).
int Unmatched(const std::vector<int>& a, const std::vector<int>& b, QSize size, int reach, bool sameBand)
{
    int missing = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int v = a[std::size_t(y * size.width() + x)];
            if (!v)
                continue;
            bool found = false;
            for (int ny = std::max(0, y - reach); !found && ny <= std::min(size.height() - 1, y + reach); ++ny)
                for (int nx = std::max(0, x - reach); !found && nx <= std::min(size.width() - 1, x + reach); ++nx) {
                    const int u = b[std::size_t(ny * size.width() + nx)];
                    found = sameBand ? u == v : u != 0;
                }
            missing += !found;
        }
    return missing;
}

// A frame from the levels of detail covers what the full pass covers, within
// the pixel a level may move a point and the step of a line, in the same
// speed colours and with the same event markers; each frame walks far fewer points.
TEST(TrackGeometry, LevelsOfDetailDrawWhatAllThePointsDraw)
{
    TrackPoints points;
    std::mt19937 rng(5);
    std::normal_distribution<double> turn(0, 0.2);
    double x = 0;
    double y = 0;
    double heading = 0;
    for (int i = 0; i < 20000; ++i) {
        heading += turn(rng);
        const double step = 0.02 + 0.05 * double(rng() % 100) / 100;
        x += step * std::cos(heading);
        y += step * std::sin(heading);
        points.x.push_back(x);
        points.y.push_back(y);
        points.record.push_back(std::uint32_t(i));
        points.speed.push_back(std::uint16_t(65 + 60 * std::sin(i / 300.0))); // speeds change as a vehicle's do
        points.event.push_back(std::uint8_t(rng() % 40 == 0 ? 1 + rng() % 5 : 0));
    }
    const TrackDetail detail = BuildTrackDetail(points);
    ASSERT_FALSE(detail.levels.empty());
    const QSize size(240, 180);
    const TrackViewport fit = FitTrack(*Bounds(points), size);
    for (const TrackViewport& view : {fit, ZoomTrack(fit, 3, QPointF(60, 50)), ZoomTrack(fit, 3, QPointF(230, 170)),
                                      PanTrack(ZoomTrack(fit, 0.4, QPointF(120, 90)), QPointF(70, -30))}) {
        SCOPED_TRACE(view.scale);
        const TrackLine level = LevelFor(detail, view.scale);
        EXPECT_LT(level.size(), points.size() / 2);
        EXPECT_LE(level.spacing * view.scale, 1.0);
        const TrackFrame full = BuildTrackFrame(points, view);
        const TrackFrame lod = BuildTrackFrame(detail, view);
        EXPECT_EQ(lod.markers, full.markers);
        EXPECT_EQ(lod.markerEvents, full.markerEvents);
        const std::vector<int> all = Raster(full, size);
        const std::vector<int> thinned = Raster(lod, size);
        const auto painted = std::count_if(thinned.begin(), thinned.end(), [](int band) { return band != 0; });
        ASSERT_GT(painted, 0);
        EXPECT_EQ(Unmatched(all, thinned, size, 2, false), 0);
        // A thinned step takes the fastest colour of what it stands for; where
        // the band changes that may sit a pixel further along.
        EXPECT_LE(Unmatched(thinned, all, size, 2, true), painted / 100);
    }
}

} // namespace
} // namespace orbel::eventlog
