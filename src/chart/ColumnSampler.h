#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace orbel::chart {

struct ChartPoint {
    double x = 0;
    double y = 0;
};

// The lowest and highest number of a run of samples.
struct ValueSpan {
    double low = 0;
    double high = 0;
};

// A chart's samples reduced to what a pixel column can show: a column holding
// many samples is drawn as its first sample, a stroke from its lowest to its
// highest set apart by gaps (NaN), and its last, so a redraw costs the width
// of the chart, not the number of samples.
// The lowest and highest of any run come from blocks of 2, 4, 8 ... samples
// kept beside the samples (about twice their memory).
class ColumnSampler {
public:
    ColumnSampler() = default;
    // x ascending; NaN in y is a gap.
    ColumnSampler(std::vector<double> x, std::vector<double> y);

    // One more sample, x not below the last; keeps the blocks up to date in
    // about constant time, so a growing recording need not be sampled anew.
    void append(double x, double y);

    std::size_t size() const { return m_x.size(); }
    double lastX() const { return m_x.back(); }
    // The first sample at or after x (size() when none is).
    std::size_t firstAtOrAfter(double x) const;
    // Samples [first, last); nothing when the run holds no number.
    std::optional<ValueSpan> span(std::size_t first, std::size_t last) const;
    // The points that draw the samples seen over [from, to] across `columns`
    // pixel columns, with the nearest sample beyond each end so the line runs
    // on to the edges.
    std::vector<ChartPoint> points(double from, double to, int columns) const;

private:
    std::vector<double> m_x;
    std::vector<double> m_y;
    // m_lows[k][i], m_highs[k][i]: samples [i * 2^k, (i + 1) * 2^k).
    std::vector<std::vector<double>> m_lows;
    std::vector<std::vector<double>> m_highs;
};

} // namespace orbel::chart
