#include "config/ui/SettingWidgets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLCDNumber>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace orbel::config::ui {

void ApplyOwnSheet(QWidget* widget)
{
    const QString colour = widget->property("controlColour").toString();
    QString sheet;
    if (widget->property("unsaved").toBool())
        sheet = QStringLiteral("background-color: #fff1b8; color: %1;").arg(colour.isEmpty() ? QStringLiteral("#1a1a1a") : colour);
    else if (!colour.isEmpty())
        sheet = QStringLiteral("color: %1;").arg(colour);
    if (widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}


void FieldEdit::keyPressEvent(QKeyEvent* event)
{
    if (keyHandler_ && keyHandler_(event))
        return;
    QLineEdit::keyPressEvent(event);
}

void FieldEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    emit left();
}

ToggleLabel::ToggleLabel(QWidget* parent)
    : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    setAlignment(Qt::AlignCenter);
    setMinimumWidth(28);
}

void ToggleLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

// Keyboard users toggle with the space bar, as with a check box.
void ToggleLabel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space) {
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void ChoiceBox::setReadOnly(bool readOnly) { readOnly_ = readOnly; }

void ChoiceBox::showPopup()
{
    if (!readOnly_)
        QComboBox::showPopup();
}

void ChoiceBox::keyPressEvent(QKeyEvent* event)
{
    if (readOnly_) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void ChoiceBox::wheelEvent(QWheelEvent* event)
{
    if (readOnly_) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

TrackBar::TrackBar(QLCDNumber* echo, QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
    , echo_(echo)
{
}

void TrackBar::sliderChange(SliderChange change)
{
    QSlider::sliderChange(change);
    if (change == SliderValueChange)
        echo_->display(value());
}

SpinButtons::SpinButtons(QWidget* parent)
    : QWidget(parent)
    , up_(new QToolButton(this))
    , down_(new QToolButton(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(16, 11);
        b->setProperty("spinArrow", true); // for the themes' style sheet
        layout->addWidget(b);
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    up_->setAccessibleName(QStringLiteral("больше"));
    down_->setAccessibleName(QStringLiteral("меньше"));
    connect(up_, &QToolButton::clicked, this, &SpinButtons::up);
    connect(down_, &QToolButton::clicked, this, &SpinButtons::down);
}

} // namespace orbel::config::ui
