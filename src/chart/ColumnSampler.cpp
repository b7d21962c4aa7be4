/*
 * Keeps the samples beside a pyramid of min/max blocks. Level 0 holds each y, with NaN stored as
 * +inf in the lows and -inf in the highs so that it never wins a min or a max. Each higher level
 * pairs two neighbouring blocks from the level below. The constructor builds every level at once,
 * append extends level 0 and carries the change upward as pairs complete, span answers a min/max
 * question by climbing the levels, and points calls span once per crowded pixel column.
 */
#include "chart/ColumnSampler.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orbel::chart {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kGap = std::numeric_limits<double>::quiet_NaN();
// A column with this many samples or fewer draws them as they are.
constexpr std::size_t kPlainColumn = 4;

} // namespace

ColumnSampler::ColumnSampler(std::vector<double> x, std::vector<double> y)
    : m_x(std::move(x))
    , m_y(std::move(y))
{
    // y is made as long as x: extra y values are dropped, and missing ones become 0.
    m_y.resize(m_x.size());
    std::vector<double> lows(m_y.size());
    std::vector<double> highs(m_y.size());
    for (std::size_t i = 0; i < m_y.size(); ++i) {
        const bool number = !std::isnan(m_y[i]);
        // A block made only of NaN keeps low > high, which span turns into "no number".
        lows[i] = number ? m_y[i] : kInf;
        highs[i] = number ? m_y[i] : -kInf;
    }
    m_lows.push_back(std::move(lows));
    m_highs.push_back(std::move(highs));
    // Levels are built until one has a single block. An odd last block is left out of the level
    // above; for 5 samples the level sizes are 5, 2 and 1, and sample 4 exists only at level 0.
    while (m_lows.back().size() > 1) {
        const std::vector<double>& lowBelow = m_lows.back();
        const std::vector<double>& highBelow = m_highs.back();
        const std::size_t n = lowBelow.size() / 2;
        std::vector<double> low(n);
        std::vector<double> high(n);
        for (std::size_t i = 0; i < n; ++i) {
            low[i] = std::min(lowBelow[2 * i], lowBelow[2 * i + 1]);
            high[i] = std::max(highBelow[2 * i], highBelow[2 * i + 1]);
        }
        m_lows.push_back(std::move(low));
        m_highs.push_back(std::move(high));
    }
}

void ColumnSampler::append(double x, double y)
{
    m_x.push_back(x);
    m_y.push_back(y);
    if (m_lows.empty()) {
        m_lows.emplace_back();
        m_highs.emplace_back();
    }
    const bool number = !std::isnan(y);
    m_lows[0].push_back(number ? y : kInf);
    m_highs[0].push_back(number ? y : -kInf);
    // A level gains a block each time the one below completes a pair.
    for (std::size_t level = 1; m_lows[level - 1].size() % 2 == 0; ++level) {
        if (level == m_lows.size()) {
            m_lows.emplace_back();
            m_highs.emplace_back();
        }
        const std::vector<double>& lowBelow = m_lows[level - 1];
        const std::vector<double>& highBelow = m_highs[level - 1];
        const std::size_t n = lowBelow.size();
        m_lows[level].push_back(std::min(lowBelow[n - 2], lowBelow[n - 1]));
        m_highs[level].push_back(std::max(highBelow[n - 2], highBelow[n - 1]));
    }
}

std::optional<ValueSpan> ColumnSampler::span(std::size_t first, std::size_t last) const
{
    // A range whose first index is at or past last reads nothing and ends as nullopt.
    last = std::min(last, size());
    double low = kInf;
    double high = -kInf;
    // Whole blocks from both ends inwards, one level up at a time: an odd end
    // is taken at its own level, then both ends are even and halve.
    for (std::size_t level = 0; first < last && level < m_lows.size(); ++level) {
        const std::vector<double>& lows = m_lows[level];
        const std::vector<double>& highs = m_highs[level];
        // The top level has no pairs above it, so any entries still in range are read directly.
        // This also picks up odd blocks that the constructor left out of the level above.
        if (level + 1 == m_lows.size()) {
            for (std::size_t i = first; i < last; ++i) {
                low = std::min(low, lows[i]);
                high = std::max(high, highs[i]);
            }
            break;
        }
        if (first % 2 == 1) {
            low = std::min(low, lows[first]);
            high = std::max(high, highs[first]);
            ++first;
        }
        if (last % 2 == 1) {
            --last;
            low = std::min(low, lows[last]);
            high = std::max(high, highs[last]);
        }
        first /= 2;
        last /= 2;
    }
    // low > high only when no number was seen, either because the range was empty or because every
    // sample in it was NaN.
    if (low > high)
        return std::nullopt;
    return ValueSpan{low, high};
}

std::size_t ColumnSampler::firstAtOrAfter(double x) const
{
    // lower_bound needs x in ascending order, which the constructor and append require of their
    // callers.
    return std::size_t(std::lower_bound(m_x.begin(), m_x.end(), x) - m_x.begin());
}

std::vector<ChartPoint> ColumnSampler::points(double from, double to, int columns) const
{
    std::vector<ChartPoint> out;
    // !(to >= from) also rejects a NaN bound.
    if (m_x.empty() || !(to >= from))
        return out;
    columns = std::max(columns, 1);
    const std::size_t begin = firstAtOrAfter(from);
    // [begin, end) holds the samples with from ≤ x ≤ to.
    const std::size_t end = std::size_t(std::upper_bound(m_x.begin(), m_x.end(), to) - m_x.begin());
    const auto add = [&](std::size_t i) { out.push_back({m_x[i], m_y[i]}); };
    // The sample just before `from` is included so the line enters from the left edge.
    if (begin > 0)
        add(begin - 1);
    const double width = (to - from) / columns;
    std::size_t i = begin;
    for (int c = 0; c < columns && i < end; ++c) {
        const std::size_t columnEnd =
            c + 1 == columns ? end : std::min(end, std::max(i, firstAtOrAfter(from + width * (c + 1))));
        if (columnEnd - i <= kPlainColumn) {
            for (; i < columnEnd; ++i)
                add(i);
            continue;
        }
        add(i);
        // Only the samples between the first and the last feed the span, because those two are
        // added as they are; if every sample between them is NaN, no stroke is added.
        if (const auto s = span(i + 1, columnEnd - 1)) {
            // Everything between the first and last sample strokes the column
            // from its lowest to its highest; drawn as one stroke between gaps
            // it paints each pixel once instead of zigzagging over it.
            const double middle = (m_x[i] + m_x[columnEnd - 1]) / 2;
            out.push_back({m_x[i], kGap});
            out.push_back({middle, s->low});
            out.push_back({middle, s->high});
            out.push_back({middle, kGap});
        }
        add(columnEnd - 1);
        i = columnEnd;
    }
    // The first sample after `to` lets the line run on to the right edge.
    if (end < m_x.size())
        add(end);
    return out;
}

} // namespace orbel::chart
