#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QWidget>

#include <functional>

class QKeyEvent;
class QLCDNumber;
class QToolButton;

// The widget kinds of the configuration pages that Qt has no exact match for.
namespace orbel::config::ui {

// A bound widget's own style sheet, made from its properties "controlColour"
// (the text colour its control asks for) and "unsaved" (the mark of an edit
// not yet saved: light yellow with dark text, readable in every theme). Sheets
// stay on single widgets: one over the page area would make every style
// change re-polish every widget of the pages through it.
void ApplyOwnSheet(QWidget* widget);

// A line edit whose key presses go through a handler first (the key filters)
// and which reports losing the focus (the leave rules).
class FieldEdit : public QLineEdit {
    Q_OBJECT
public:
    using KeyHandler = std::function<bool(QKeyEvent*)>; // true: the key is handled
    using QLineEdit::QLineEdit;
    void setKeyHandler(KeyHandler handler) { m_keyHandler = std::move(handler); }

signals:
    void left();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    KeyHandler m_keyHandler;
};

// A label whose text is the value and which changes it when clicked.
class ToggleLabel : public QLabel {
    Q_OBJECT
public:
    explicit ToggleLabel(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// Lists, spin boxes and track bars on a scrolling page take the mouse wheel
// only while they have the keyboard focus; otherwise the wheel scrolls the page
// instead of changing a setting under the pointer.
bool PassWheelOn(QWidget& field, QWheelEvent* event);

// A drop-down list the rules can make read-only: the entry stays selected
// and the user cannot open or step the list. Made editable with a FieldEdit,
// it is an edit that offers its list's entries; read-only, its text too
// stays as it is.
class ChoiceBox : public QComboBox {
    Q_OBJECT
public:
    explicit ChoiceBox(QWidget* parent = nullptr);
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool m_readOnly = false;
};

// A horizontal track bar whose position a number display beside it echoes,
// also when the position is set with its signals blocked.
class TrackBar : public QSlider {
    Q_OBJECT
public:
    explicit TrackBar(QLCDNumber* echo, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QLCDNumber* m_echo;
};

// A spin box that leaves the wheel to the page unless it has the focus.
class SpinField : public QSpinBox {
    Q_OBJECT
public:
    explicit SpinField(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

// The pair of small arrow buttons beside an edit.
class SpinButtons : public QWidget {
    Q_OBJECT
public:
    explicit SpinButtons(QWidget* parent = nullptr);
    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

signals:
    void up();
    void down();

private:
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
};

} // namespace orbel::config::ui
