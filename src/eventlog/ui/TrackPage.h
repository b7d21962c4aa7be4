#pragma once

#include "eventlog/TrackGeometry.h"

#include <QImage>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace orbel::eventlog {

// The route drawn from the records' coordinates on a plain canvas (no map):
// the line coloured by speed, a marker where the event changes, the selected
// record ringed. The wheel zooms around the cursor, a drag pans, a click picks
// the nearest point.
class TrackCanvas : public QWidget {
    Q_OBJECT
public:
    explicit TrackCanvas(QWidget* parent = nullptr);

    void setTrack(TrackPoints points);
    // The record (index in the log) to ring; nothing when it is not a point of the track.
    void setSelectedRecord(std::optional<std::size_t> record);
    // The whole track in view again.
    void fitAll();

    const TrackPoints& points() const { return m_detail.points; }
    const TrackDetail& detail() const { return m_detail; }
    const TrackViewport& viewport() const { return m_view; }
    std::optional<std::size_t> selectedPoint() const { return m_selected; }

signals:
    // A click near the track: the index in the log of the nearest record.
    void recordClicked(std::size_t record);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TrackDetail m_detail; // what frames draw, and the points picking and the ring use
    TrackViewport m_view;
    QImage m_image; // the frame the lines are set into
    bool m_fitted = false; // the view shows the whole track and follows the size
    std::optional<std::size_t> m_selected;
    std::optional<QPointF> m_pressedAt;
    QPointF m_lastDrag;
    bool m_dragged = false;
};

// The track tab of the viewer: the canvas, what it left out, and "Весь трек".
class TrackPage : public QWidget {
    Q_OBJECT
public:
    explicit TrackPage(QWidget* parent = nullptr);

    void setTrack(TrackPoints points);
    void setSelectedRecord(std::optional<std::size_t> record) { m_canvas->setSelectedRecord(record); }

    TrackCanvas* canvas() const { return m_canvas; }
    QLabel* summary() const { return m_summary; }
    QPushButton* fitButton() const { return m_fit; }

private:
    TrackCanvas* m_canvas;
    QLabel* m_summary;
    QPushButton* m_fit;
};

} // namespace orbel::eventlog
