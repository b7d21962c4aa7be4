#include "chart/ColumnSampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace orbel::chart;

namespace {

ColumnSampler Noise(std::size_t n, std::vector<double>* values = nullptr)
{
    std::mt19937 rng(11);
    std::vector<double> x(n);
    std::vector<double> y(n);
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = double(i);
        y[i] = double(rng() % 10000) - 5000;
    }
    if (values)
        *values = y;
    return ColumnSampler(std::move(x), std::move(y));
}

} // namespace

// Any run's lowest and highest, against a plain scan, at odd and even ends and
// over sizes that are not powers of two; built at once, grown a sample at a
// time from nothing, and grown from a built first half.
TEST(ColumnSampler, SpanOfAnyRunMatchesAScan)
{
    for (const std::size_t n : {1u, 2u, 3u, 7u, 64u, 1001u}) {
        std::vector<double> y;
        const ColumnSampler whole = Noise(n, &y);
        ColumnSampler grown;
        const std::size_t half = n / 2;
        std::vector<double> firstX(half);
        for (std::size_t i = 0; i < half; ++i)
            firstX[i] = double(i);
        ColumnSampler halfGrown(std::move(firstX), std::vector<double>(y.begin(), y.begin() + long(half)));
        for (std::size_t i = 0; i < n; ++i) {
            grown.append(double(i), y[i]);
            if (i >= half)
                halfGrown.append(double(i), y[i]);
        }
        for (const ColumnSampler* s : std::initializer_list<const ColumnSampler*>{&whole, &grown, &halfGrown}) {
            ASSERT_EQ(s->size(), n);
            std::mt19937 rng(5);
            for (int k = 0; k < 200; ++k) {
                std::size_t a = rng() % n;
                std::size_t b = rng() % (n + 1);
                if (a > b)
                    std::swap(a, b);
                const auto span = s->span(a, b);
                if (a == b) {
                    EXPECT_FALSE(span.has_value());
                    continue;
                }
                ASSERT_TRUE(span.has_value()) << n << " " << a << " " << b;
                EXPECT_EQ(span->low, *std::min_element(y.begin() + long(a), y.begin() + long(b))) << n << " " << a << " " << b;
                EXPECT_EQ(span->high, *std::max_element(y.begin() + long(a), y.begin() + long(b))) << n << " " << a << " " << b;
            }
        }
    }
}

TEST(ColumnSampler, GapsAreNotNumbers)
{
    const ColumnSampler s({0, 1, 2, 3}, {NAN, 4, NAN, -2});
    EXPECT_FALSE(s.span(0, 1).has_value());
    EXPECT_FALSE(s.span(2, 3).has_value());
    EXPECT_EQ(s.span(0, 4)->low, -2);
    EXPECT_EQ(s.span(0, 4)->high, 4);
}

// A million samples across 1000 columns: a few points per column (first, gap,
// lowest, highest, gap, last), in x order, and every column's lowest and
// highest drawn, so the picture is the same.
TEST(ColumnSampler, ManySamplesGiveAFewPointsPerColumnWithTheirExtremes)
{
    std::vector<double> y;
    const ColumnSampler s = Noise(1'000'000, &y);
    const std::vector<ChartPoint> points = s.points(0, 999'999, 1000);
    EXPECT_LE(points.size(), 6u * 1000 + 2);
    EXPECT_TRUE(std::is_sorted(points.begin(), points.end(), [](const ChartPoint& a, const ChartPoint& b) { return a.x < b.x; }));
    for (const int column : {0, 1, 500, 999}) {
        const double from = 999.999 * column;
        const double to = 999.999 * (column + 1);
        const auto first = std::size_t(std::ceil(from));
        const auto last = std::min<std::size_t>(std::size_t(std::ceil(to)), y.size());
        double low = INFINITY;
        double high = -INFINITY;
        for (const ChartPoint& p : points)
            if (p.x >= from && p.x < to) {
                low = std::min(low, p.y);
                high = std::max(high, p.y);
            }
        EXPECT_EQ(low, *std::min_element(y.begin() + long(first), y.begin() + long(last))) << column;
        EXPECT_EQ(high, *std::max_element(y.begin() + long(first), y.begin() + long(last))) << column;
    }
}

// Zoomed in until a column holds a sample or two: the samples themselves, with
// the neighbours beyond each edge so the line reaches the edges.
TEST(ColumnSampler, FewSamplesAreDrawnAsTheyAreWithTheirNeighbours)
{
    std::vector<double> y;
    const ColumnSampler s = Noise(100, &y);
    const std::vector<ChartPoint> points = s.points(10.5, 20.5, 800);
    ASSERT_EQ(points.size(), 12u);
    for (std::size_t k = 0; k < points.size(); ++k) {
        EXPECT_EQ(points[k].x, double(10 + k));
        EXPECT_EQ(points[k].y, y[10 + k]);
    }
    EXPECT_TRUE(ColumnSampler().points(0, 10, 100).empty());
    EXPECT_EQ(s.points(200, 300, 100).size(), 1u) << "only the last sample, to the left of the view";
}
