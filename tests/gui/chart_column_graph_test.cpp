/*
 * Checks SplitLineStrokes and PaintColumnRuns against Qt's own aliased polyline. In each pixel
 * column, the split drawing must paint within one pixel of what the plain line paints, stay inside
 * the clip, and, for dense data, leave no holes. Stroked draws the reference, Split draws the
 * returned polylines and column runs, and Painted measures one column of either image. Noise, Wave
 * and Sparse supply dense, one-per-column and far-apart samples.
 */
#include "chart/ColumnGraph.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>

namespace orbel::chart {
namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 160;
// Covers columns 10 to 229 and rows 5 to 154, so some samples in every data set fall outside it.
const QRect kClip(10, 5, 220, 150);
// A NaN y marks a gap: Stroked ends the current piece there, and SplitLineStrokes receives the
// gaps as they are.
constexpr double kGap = NAN;

struct Extent {
    int top = 0;
    int bottom = 0;
};

QImage Blank()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// What Qt draws for the line as a plain aliased polyline, one piece per gap.
QImage Stroked(const QVector<QPointF>& points)
{
    QImage image = Blank();
    QPainter painter(&image);
    painter.setClipRect(kClip);
    painter.setPen(QPen(Qt::black, 1));
    QPolygonF piece;
    for (const QPointF& p : points) {
        if (std::isnan(p.y())) {
            painter.drawPolyline(piece);
            piece.clear();
        } else {
            piece.append(p);
        }
    }
    // Draws the last piece, after the final gap.
    painter.drawPolyline(piece);
    return image;
}

QImage Split(const QVector<QPointF>& points)
{
    QImage image = Blank();
    QPainter painter(&image);
    painter.setClipRect(kClip);
    painter.setPen(QPen(Qt::black, 1));
    const LineStrokes strokes = SplitLineStrokes(points, kClip);
    for (const QPolygonF& line : strokes.polylines)
        painter.drawPolyline(line);
    PaintColumnRuns(painter, strokes.runs, Qt::black);
    return image;
}

std::optional<Extent> Painted(const QImage& image, int x, int* holes)
{
    std::optional<Extent> extent;
    for (int y = 0; y < image.height(); ++y) {
        // Only white counts as unpainted.
        if (image.pixel(x, y) == qRgb(255, 255, 255))
            continue;
        // Counts white rows between painted ones. Rows 10, 11 and 15 give 3 holes (12 to 14) and
        // an extent of 10 to 15.
        if (extent && extent->bottom + 1 < y)
            *holes += y - extent->bottom - 1;
        extent = extent ? Extent{extent->top, y} : Extent{y, y};
    }
    return extent;
}

// Noise with many samples per pixel column, and a gap.
QVector<QPointF> Noise()
{
    // A fixed seed keeps the noise, and so any failing column, the same on every run.
    std::mt19937 rng(5);
    QVector<QPointF> points;
    for (int column = 0; column < kWidth; ++column) {
        for (int k = 0; k < 20; ++k)
            points.append({column + 0.25, column == 120 ? kGap : double(rng() % kHeight)});
    }
    return points;
}

// One sample a column: thin runs.
QVector<QPointF> Wave()
{
    QVector<QPointF> points;
    for (int column = 0; column < kWidth; ++column)
        points.append({column + 0.25, 80 + 60 * std::sin(column / 15.0)});
    return points;
}

// Samples far apart, from beyond the clip: lines, a gap.
QVector<QPointF> Sparse()
{
    // The first and last points lie outside the clip columns, and the gap comes at 95.25.
    return {{-50, 20}, {40.25, 150}, {90.25, 10}, {95.25, kGap}, {130.25, 100}, {200.25, 60}, {300, 0}};
}

// Each column of the split line paints what the plain line paints there, to a
// pixel, with its clip kept, and without holes where runs were merged.
TEST(ColumnGraph, SplitLinePaintsWhatThePlainLinePaints)
{
    const struct {
        const char* name;
        QVector<QPointF> points;
        bool merged;
    } cases[] = {{"noise", Noise(), true}, {"wave", Wave(), true}, {"sparse", Sparse(), false}};
    for (const auto& c : cases) {
        const QImage plain = Stroked(c.points);
        const QImage split = Split(c.points);
        int painted = 0;
        for (int x = 0; x < kWidth; ++x) {
            int plainHoles = 0;
            int splitHoles = 0;
            const auto want = Painted(plain, x, &plainHoles);
            const auto got = Painted(split, x, &splitHoles);
            // Both drawings must agree on whether the column is painted at all.
            ASSERT_EQ(want.has_value(), got.has_value()) << c.name << " column " << x;
            if (!want)
                continue;
            ++painted;
            EXPECT_TRUE(kClip.contains(x, got->top) && kClip.contains(x, got->bottom)) << c.name << " column " << x;
            EXPECT_NEAR(got->top, want->top, 1) << c.name << " column " << x;
            EXPECT_NEAR(got->bottom, want->bottom, 1) << c.name << " column " << x;
            // Holes are checked only for the cases flagged as merged.
            if (c.merged) {
                EXPECT_EQ(splitHoles, 0) << c.name << " column " << x;
            }
        }
        // More than 110 columns must be painted, so a nearly empty pair of drawings cannot pass.
        EXPECT_GT(painted, kClip.width() / 2) << c.name;
    }
}

TEST(ColumnGraph, LongStepsStayLinesJoinedWhereTheyMeet)
{
    const LineStrokes strokes = SplitLineStrokes(Sparse(), kClip);
    // The gap splits the sparse data into two polylines, and points beyond the clip are kept as
    // given.
    ASSERT_EQ(strokes.polylines.size(), 2u);
    EXPECT_EQ(strokes.polylines[0], QPolygonF({{-50, 20}, {40.25, 150}, {90.25, 10}}));
    EXPECT_EQ(strokes.polylines[1], QPolygonF({{130.25, 100}, {200.25, 60}, {300, 0}}));
    // Any runs left for the sparse data must each have a top greater than its bottom. With no
    // runs, the loop checks nothing.
    for (std::size_t i = 0; i < strokes.runs.tops.size(); ++i)
        EXPECT_GT(strokes.runs.tops[i], strokes.runs.bottoms[i]) << i;
}

} // namespace
} // namespace orbel::chart
