#pragma once

#include <QPolygonF>
#include <QRect>
#include <QVector>
#include <qcustomplot.h>

#include <vector>

class QPainter;

namespace orbel::chart {

// Per pixel column from `left`: the rows tops[i] to bottoms[i] are painted
// (none where tops[i] > bottoms[i]).
struct ColumnRuns {
    int left = 0;
    std::vector<int> tops;
    std::vector<int> bottoms;
};

// What a thin aliased line over pixel points (NaN parts a gap) paints inside
// `clip`: the steps that stay within one pixel column or reach only into the
// next are merged into one run per column, filled once instead of stroked over
// and over; longer steps stay lines, joined into polylines where they meet.
struct LineStrokes {
    ColumnRuns runs;
    std::vector<QPolygonF> polylines;
};
LineStrokes SplitLineStrokes(const QVector<QPointF>& points, const QRect& clip);

// Fills the runs in one colour at the painter's pixel scale.
void PaintColumnRuns(QPainter& painter, const ColumnRuns& runs, const QColor& colour);

// A graph whose line is painted as LineStrokes: a chart of many samples
// redraws by its pixels, not by its steps.
class ColumnGraph : public QCPGraph {
public:
    ColumnGraph(QCPAxis* keyAxis, QCPAxis* valueAxis);

protected:
    void drawLinePlot(QCPPainter* painter, const QVector<QPointF>& lines) const override;
};

} // namespace orbel::chart
