#pragma once

#include "can/ConverterReport.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QTimer;

namespace orbel::can {
class CanConverter;
}

namespace orbel::can::ui {

// The CAN window: the converter's values in a CAN-LOG and a CANTEC column,
// asked for once a second while the window is shown, and the CAN-LOG program
// number with "Задать".
class TCANForm : public QWidget {
    Q_OBJECT
public:
    explicit TCANForm(CanConverter& engine, QWidget* parent = nullptr);
    ~TCANForm() override;

    // The value label of a row in a converter type's column.
    QLabel* valueLabel(int row, int type) const;
    QLabel* programNumberLabel() const { return m_programNumber; }
    QLineEdit* programNumberEdit() const { return m_numberEdit; }
    bool polling() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showView();
    void numberEdited(const QString& text);

    CanConverter& m_engine;
    QTimer* m_timer;
    QLabel* m_programNumber;
    QLineEdit* m_numberEdit;
    std::array<QLabel*, kConverterRows> m_canLog{};
    std::array<QLabel*, kConverterRows> m_cantec{};
};

} // namespace orbel::can::ui
