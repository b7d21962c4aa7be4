#include "chart/ColumnGraph.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>

namespace orbel::chart {

LineStrokes SplitLineStrokes(const QVector<QPointF>& points, const QRect& clip)
{
    LineStrokes out;
    // One column either side of the clip, so a run that starts just outside still meets its neighbour.
    ColumnRuns& runs = out.runs;
    runs.left = clip.left() - 1;
    runs.tops.assign(std::size_t(std::max(clip.width() + 2, 0)), INT_MAX);
    runs.bottoms.assign(runs.tops.size(), INT_MIN);
    const double above = clip.top() - 1.0;
    const double below = clip.bottom() + 1.0;
    const auto mark = [&](double column, double y0, double y1) {
        const double c = column - runs.left;
        if (c < 0 || c >= double(runs.tops.size()))
            return;
        const auto i = std::size_t(c);
        const int low = int(std::floor(std::clamp(std::min(y0, y1), above, below)));
        const int high = int(std::floor(std::clamp(std::max(y0, y1), above, below)));
        runs.tops[i] = std::min(runs.tops[i], low);
        runs.bottoms[i] = std::max(runs.bottoms[i], high);
    };
    QPolygonF line;
    const auto endLine = [&] {
        if (line.size() > 1)
            out.polylines.push_back(line);
        line.clear();
    };
    for (qsizetype k = 1; k < points.size(); ++k) {
        const QPointF& p = points[k - 1];
        const QPointF& q = points[k];
        if (std::isnan(p.x()) || std::isnan(p.y()) || std::isnan(q.x()) || std::isnan(q.y())) {
            endLine();
            continue;
        }
        // Pixel column i covers [i, i + 1), as in Qt's aliased drawing.
        const double cp = std::floor(p.x());
        const double cq = std::floor(q.x());
        if (cp == cq) {
            mark(cp, p.y(), q.y());
        } else if (std::fabs(cq - cp) == 1) {
            // Each column takes its part of the step, split where it crosses between them.
            const double border = std::max(cp, cq);
            const double y = p.y() + (q.y() - p.y()) * (border - p.x()) / (q.x() - p.x());
            mark(cp, p.y(), y);
            mark(cq, y, q.y());
        } else {
            if (line.isEmpty() || line.back() != p) {
                endLine();
                line.append(p);
            }
            line.append(q);
        }
    }
    endLine();
    return out;
}

void PaintColumnRuns(QPainter& painter, const ColumnRuns& runs, const QColor& colour)
{
    const auto columns = int(runs.tops.size());
    long long area = 0;
    int top = INT_MAX;
    int bottom = INT_MIN;
    for (int i = 0; i < columns; ++i) {
        if (runs.tops[i] > runs.bottoms[i])
            continue;
        area += runs.bottoms[i] - runs.tops[i] + 1;
        top = std::min(top, runs.tops[i]);
        bottom = std::max(bottom, runs.bottoms[i]);
    }
    if (area == 0)
        return;
    // A raster fill goes a row at a time: thin runs are cheapest as 1-px-wide
    // rectangles, but a dense line's runs cover most of their box, which an
    // image written row by row and drawn once fills far faster.
    const int height = bottom - top + 1;
    if (area * 4 < (long long)height * columns) {
        std::vector<QRect> fills;
        for (int i = 0; i < columns; ++i) {
            if (runs.tops[i] <= runs.bottoms[i])
                fills.emplace_back(runs.left + i, runs.tops[i], 1, runs.bottoms[i] - runs.tops[i] + 1);
        }
        const QPen pen = painter.pen();
        const QBrush brush = painter.brush();
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRects(fills.data(), int(fills.size()));
        painter.setBrush(brush);
        painter.setPen(pen);
        return;
    }
    QImage image(columns, height, QImage::Format_ARGB32_Premultiplied);
    const QRgb ink = qPremultiply(colour.rgba());
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const int at = top + y;
        for (int i = 0; i < columns; ++i)
            row[i] = runs.tops[i] <= at && at <= runs.bottoms[i] ? ink : 0;
    }
    painter.drawImage(QPoint(runs.left, top), image);
}

ColumnGraph::ColumnGraph(QCPAxis* keyAxis, QCPAxis* valueAxis)
    : QCPGraph(keyAxis, valueAxis)
{
}

void ColumnGraph::drawLinePlot(QCPPainter* painter, const QVector<QPointF>& lines) const
{
    applyDefaultAntialiasingHint(painter);
    const QPen pen = painter->pen();
    // Runs look like a thin aliased line only; exports, smooth or wide lines draw as usual.
    if (painter->antialiasing() || painter->modes().testFlag(QCPPainter::pmVectorized) || pen.style() != Qt::SolidLine
        || pen.widthF() > 1) {
        QCPGraph::drawLinePlot(painter, lines);
        return;
    }
    if (pen.color().alpha() == 0)
        return;
    const LineStrokes strokes = SplitLineStrokes(lines, clipRect());
    for (const QPolygonF& line : strokes.polylines)
        painter->drawPolyline(line);
    PaintColumnRuns(*painter, strokes.runs, pen.color());
}

} // namespace orbel::chart
