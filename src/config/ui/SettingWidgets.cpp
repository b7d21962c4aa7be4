/*
 * Gives the widgets of the configuration pages the behaviour they need. ApplyOwnSheet builds each
 * bound widget's style sheet from its properties. FieldEdit passes keys through a handler and
 * reports losing the focus, and ToggleLabel turns clicks and the space bar into one signal.
 * ChoiceBox can block every way of changing its entry. ChoiceBox, TrackBar and SpinField share
 * PassWheelOn, so the wheel scrolls the page unless the field has the focus. SpinButtons turns two
 * arrow buttons into up and down signals.
 */
#include "config/ui/SettingWidgets.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLCDNumber>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace orbel::config::ui {

void ApplyOwnSheet(QWidget* widget)
{
    // An empty "controlColour" means the widget keeps its theme's text colour unless it is marked
    // unsaved.
    const QString colour = widget->property("controlColour").toString();
    QString rules;
    // Unsaved with colour "#c00" gives "background-color: #fff1b8; color: #c00;". With no colour,
    // the text falls back to dark grey, so it stays readable on the yellow.
    if (widget->property("unsaved").toBool())
        rules = QStringLiteral("background-color: #fff1b8; color: %1;")
                    .arg(colour.isEmpty() ? QStringLiteral("#1a1a1a") : colour);
    else if (!colour.isEmpty())
        rules = QStringLiteral("color: %1;").arg(colour);
    // Only the control itself: a group box's mark would otherwise paint every
    // field it holds as edited. A group box shows it on its caption.
    QString sheet = rules;
    // A widget named "Edit1" gets "#Edit1 { color: #c00; }". A group box named "Box1" gets
    // "#Box1::title { ... }", so only its caption takes the mark.
    if (!rules.isEmpty() && !widget->objectName().isEmpty()) {
        const bool group = qobject_cast<QGroupBox*>(widget) != nullptr;
        sheet = QStringLiteral("#%1%2 { %3 }")
                    .arg(widget->objectName(), group ? QStringLiteral("::title") : QString(), rules);
    }
    // Setting a sheet makes Qt re-polish the widget, so an unchanged sheet is not set again.
    if (widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}


void FieldEdit::keyPressEvent(QKeyEvent* event)
{
    // A handler that returns true takes the key, and the line edit never sees it. With no handler
    // set, every key goes to the line edit.
    if (m_keyHandler && m_keyHandler(event))
        return;
    QLineEdit::keyPressEvent(event);
}

void FieldEdit::focusOutEvent(QFocusEvent* event)
{
    // The base class handles the focus loss first, so the line edit has finished editing before
    // the leave rules run on left().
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
    // Only a release inside the label counts, so pressing and dragging off it changes nothing, as
    // with a button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

// Keyboard users toggle with the space bar, as with a check box.
void ToggleLabel::keyPressEvent(QKeyEvent* event)
{
    // The space bar is taken here and does not reach QLabel.
    if (event->key() == Qt::Key_Space) {
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void ChoiceBox::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    // Only an editable box has a line edit. For a plain list, m_readOnly alone blocks the popup,
    // the keys and the wheel.
    if (QLineEdit* edit = lineEdit())
        edit->setReadOnly(readOnly);
}

void ChoiceBox::showPopup()
{
    if (!m_readOnly)
        QComboBox::showPopup();
}

void ChoiceBox::keyPressEvent(QKeyEvent* event)
{
    // An ignored key goes on to the parent widget, so it changes nothing in the list.
    if (m_readOnly) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

bool PassWheelOn(QWidget& field, QWheelEvent* event)
{
    // True tells the caller the event is dealt with: ignored, it goes on to the parent, which lets
    // the scrolling page take it.
    if (field.hasFocus())
        return false;
    event->ignore();
    return true;
}

ChoiceBox::ChoiceBox(QWidget* parent)
    : QComboBox(parent)
{
    // With StrongFocus, turning the wheel cannot give the list the focus, so PassWheelOn keeps
    // passing the wheel on until the user clicks or tabs into the list.
    setFocusPolicy(Qt::StrongFocus);
}

void ChoiceBox::wheelEvent(QWheelEvent* event)
{
    // A read-only list passes the wheel on even while it has the focus.
    if (m_readOnly) {
        event->ignore();
        return;
    }
    if (!PassWheelOn(*this, event))
        QComboBox::wheelEvent(event);
}

TrackBar::TrackBar(QLCDNumber* echo, QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
    , m_echo(echo)
{
    setFocusPolicy(Qt::StrongFocus);
}

void TrackBar::wheelEvent(QWheelEvent* event)
{
    if (!PassWheelOn(*this, event))
        QSlider::wheelEvent(event);
}

SpinField::SpinField(QWidget* parent)
    : QSpinBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void SpinField::wheelEvent(QWheelEvent* event)
{
    if (!PassWheelOn(*this, event))
        QSpinBox::wheelEvent(event);
}

void TrackBar::sliderChange(SliderChange change)
{
    QSlider::sliderChange(change);
    // sliderChange runs for every value change, including setValue() with signals blocked, so the
    // display follows every value.
    if (change == SliderValueChange)
        m_echo->display(value());
}

SpinButtons::SpinButtons(QWidget* parent)
    : QWidget(parent)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Auto-repeat repeats clicks while a button is held down. NoFocus leaves the keyboard focus on
    // the edit beside the buttons.
    for (QToolButton* b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(16, 11);
        b->setProperty("spinArrow", true); // for the themes' style sheet
        layout->addWidget(b);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setAccessibleName(QStringLiteral("больше"));
    m_down->setAccessibleName(QStringLiteral("меньше"));
    // The clicks come out as up() and down(), so users need not reach the buttons themselves.
    connect(m_up, &QToolButton::clicked, this, &SpinButtons::up);
    connect(m_down, &QToolButton::clicked, this, &SpinButtons::down);
}

} // namespace orbel::config::ui
