/*
 * Draws the track of positioned log records in a widget and lets the user move around it.
 * TrackCanvas keeps a TrackDetail built from the points and a TrackViewport. Each paint builds a
 * TrackFrame from both, plots its speed-banded lines pixel by pixel into a cached image, then adds
 * event markers and a ring around the selected point with QPainter. Wheel, drag and click events
 * change the viewport or pick the nearest point and emit its record index. m_fitted decides
 * whether a resize refits the whole track or only resizes the view. TrackPage places the canvas
 * above a summary label and a button wired to fitAll.
 */
#include "eventlog/ui/TrackPage.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace orbel::eventlog {

namespace {

// From standing (blue) to fast (red), one colour per speed band.
const std::array<QColor, kSpeedBands> kBandColours = {QColor(0x1f, 0x4e, 0xb4), QColor(0x17, 0x9c, 0xc4),
                                                      QColor(0x2e, 0xa0, 0x43), QColor(0xd9, 0xb3, 0x00),
                                                      QColor(0xee, 0x76, 0x10), QColor(0xd0, 0x1c, 0x1c)};
// Markers take their colour by event value modulo this array's size, so event values from 6 on
// reuse these colours.
const std::array<QColor, 6> kEventColours = {Qt::black, Qt::darkMagenta, Qt::darkCyan, Qt::darkYellow, Qt::darkGray,
                                             Qt::darkGreen};
// angleDelta gives 120 per notch, so one notch up scales by 1.25 and one notch down by 1.25^-1 =
// 0.8.
constexpr double kWheelStep = 1.25; // zoom per wheel notch
constexpr double kPickPixels = 12;  // how near a click must be to a point
constexpr double kDragPixels = 3;   // a press that moves further is a drag, not a click

// A one-pixel line (Bresenham), the part of it inside the image.
void PlotLine(QImage& image, const QLine& line, QRgb colour)
{
    const int w = image.width();
    const int h = image.height();
    // Writes raw 32-bit pixels, which holds because paintEvent creates the image as Format_RGB32;
    // stride is the row length in pixels, since rows may be padded.
    auto* bits = reinterpret_cast<QRgb*>(image.bits());
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    int x = line.x1();
    int y = line.y1();
    const int dx = std::abs(line.x2() - x);
    // dy is kept negative so one error term covers all eight directions. Tracing (0,0) to (3,1):
    // dx=3, dy=-1, error=2, giving the pixels (0,0), (1,0), (2,1), (3,1).
    const int dy = -std::abs(line.y2() - y);
    const int sx = x < line.x2() ? 1 : -1;
    const int sy = y < line.y2() ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        // Pixels outside the image are skipped but the walk goes on, so a line crossing an edge
        // still shows its visible part.
        if (x >= 0 && x < w && y >= 0 && y < h)
            bits[y * stride + x] = colour;
        // Each step moves x or y toward the end point, so the exact end is always reached and the
        // loop ends.
        if (x == line.x2() && y == line.y2())
            return;
        const int twice = 2 * error;
        // Both branches may run in one pass, which makes a diagonal step.
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

} // namespace

TrackCanvas::TrackCanvas(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("TrackCanvas");
    setMinimumSize(200, 150);
    // Every paint covers the whole widget, either with the white fill or with the image, so Qt
    // need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setToolTip(QStringLiteral("Колесо мыши: масштаб; перетаскивание: сдвиг; щелчок: ближайшая запись"));
}

void TrackCanvas::setTrack(TrackPoints points)
{
    // The selection is cleared because a point index of the old track means nothing in the new
    // one.
    m_detail = BuildTrackDetail(std::move(points));
    m_selected.reset();
    fitAll();
}

void TrackCanvas::fitAll()
{
    const auto bounds = Bounds(points());
    // An empty track has no bounds, so the view keeps only the widget size. m_fitted is set either
    // way, so later resizes refit.
    m_view = bounds ? FitTrack(*bounds, size()) : TrackViewport{.size = size()};
    m_fitted = true;
    update();
}

void TrackCanvas::setSelectedRecord(std::optional<std::size_t> record)
{
    m_selected.reset();
    if (record) {
        // Binary search over the points' record indices, which requires them to be ascending. With
        // records {3,7,12}, asking for 7 selects point 1, while asking for 8 lands on 12 and rings
        // nothing.
        const auto it = std::lower_bound(points().record.begin(), points().record.end(), std::uint32_t(*record));
        if (it != points().record.end() && *it == *record)
            m_selected = std::size_t(it - points().record.begin());
    }
    update();
}

void TrackCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A fitted view refits to the new size. A zoomed or panned view keeps its scale and position
    // and only takes the new size.
    if (m_fitted)
        fitAll();
    else
        m_view.size = size();
}

void TrackCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // With no points, only the message is drawn and no frame is built.
    if (points().empty()) {
        painter.fillRect(rect(), Qt::white);
        painter.setPen(Qt::darkGray);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("Трек пуст: ни одной записи с действительными координатами"));
        return;
    }
    const TrackFrame frame = BuildTrackFrame(m_detail, m_view);
    // The lines are set pixel by pixel into an image drawn at once: a
    // season's short segments are many times faster so than through QPainter.
    if (m_image.size() != size())
        m_image = QImage(size(), QImage::Format_RGB32);
    m_image.fill(Qt::white);
    for (std::size_t band = 0; band < kSpeedBands; ++band)
        for (const QLine& line : frame.lines[band])
            PlotLine(m_image, line, kBandColours[band].rgb());
    painter.drawImage(0, 0, m_image);
    for (std::size_t i = 0; i < frame.markers.size(); ++i)
        painter.fillRect(frame.markers[i].x() - 2, frame.markers[i].y() - 2, 5, 5,
                         kEventColours[frame.markerEvents[i] % kEventColours.size()]);
    if (m_selected) {
        const QPointF at = m_view.toScreen(points().x[*m_selected], points().y[*m_selected]);
        painter.setRenderHint(QPainter::Antialiasing);
        // A wide white ring under a narrow red one keeps the ring visible over any line colour.
        painter.setPen(QPen(Qt::white, 4));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(at, 7, 7);
        painter.setPen(QPen(Qt::red, 2));
        painter.drawEllipse(at, 7, 7);
    }
}

void TrackCanvas::wheelEvent(QWheelEvent* event)
{
    // A horizontal-only scroll or an empty track leaves the event unaccepted, so it can reach the
    // parent.
    if (points().empty() || event->angleDelta().y() == 0)
        return;
    // Zooms about the cursor. Clearing m_fitted stops resizes from undoing the zoom.
    m_view = ZoomTrack(m_view, std::pow(kWheelStep, event->angleDelta().y() / 120.0), event->position());
    m_fitted = false;
    update();
    event->accept();
}

void TrackCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Only a left press is recorded, so moves and releases of other buttons are ignored.
    m_pressedAt = event->position();
    m_lastDrag = event->position();
    m_dragged = false;
}

void TrackCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressedAt || !(event->buttons() & Qt::LeftButton))
        return;
    const QPointF moved = event->position() - *m_pressedAt;
    // Distance is measured from the press point. Once the press passes 3 pixels it stays a drag
    // until release.
    if (!m_dragged && std::hypot(moved.x(), moved.y()) < kDragPixels)
        return;
    m_dragged = true;
    // Pans by the step since the last move. The first step starts at the press point, so the
    // threshold distance is not lost.
    m_view = PanTrack(m_view, event->position() - m_lastDrag);
    m_lastDrag = event->position();
    m_fitted = false;
    update();
}

void TrackCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    // Clearing m_pressedAt ends the press. A drag never selects anything.
    if (event->button() != Qt::LeftButton || !m_pressedAt)
        return;
    m_pressedAt.reset();
    if (m_dragged)
        return;
    // A click picks the nearest point within 12 pixels. With none that near, the selection stays
    // and nothing is emitted.
    if (const auto nearest = NearestTrackPoint(points(), m_view, event->position(), kPickPixels)) {
        m_selected = *nearest;
        update();
        // Emits the record's index in the log, not the point index.
        emit recordClicked(points().record[*nearest]);
    }
}

// The children are created without a parent. The layouts built below reparent them to this page.
TrackPage::TrackPage(QWidget* parent)
    : QWidget(parent)
    , m_canvas(new TrackCanvas)
    , m_summary(new QLabel)
    , m_fit(new QPushButton(QStringLiteral("Весь трек")))
{
    setObjectName("TrackPage");
    m_summary->setObjectName("TrackSummaryLabel");
    m_summary->setWordWrap(true);
    m_fit->setObjectName("TrackFitButton");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_summary, 1);
    bottom->addWidget(m_fit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_canvas, 1);
    layout->addLayout(bottom);
    connect(m_fit, &QPushButton::clicked, m_canvas, &TrackCanvas::fitAll);
}

void TrackPage::setTrack(TrackPoints points)
{
    QString text = QStringLiteral("Точек трека: %1").arg(points.size());
    // The skipped-records part is added only when either count is non-zero. The label is filled
    // before the points are moved into the canvas.
    if (points.noFix + points.offGlobe > 0)
        text += QStringLiteral(". Пропущено записей: без решения навигации %1, с координатами вне земного шара %2")
                    .arg(points.noFix)
                    .arg(points.offGlobe);
    m_summary->setText(text);
    m_canvas->setTrack(std::move(points));
}

} // namespace orbel::eventlog
