#pragma once

#include <QLineEdit>

namespace orbel {

// The data call's number field: digits, a "+" only in front (put there by
// itself), at most 15 characters.
class PhoneNumberEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit PhoneNumberEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace orbel
