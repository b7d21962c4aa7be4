#pragma once

#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orbel {

class DataCall;
class PhoneNumberEdit;

// "CSD Connect": settings and messages of the GSM data call. The dialling
// itself is the engine's DataCall.
class TCSDForm : public QWidget {
    Q_OBJECT
public:
    TCSDForm(DataCall& call, QWidget* parent = nullptr);

    // Port list source; every usable port but Bluetooth ones by default.
    void setPortLister(std::function<QStringList()> lister);
    void refillPorts();

private:
    void onConnect();
    void onOff();
    void updateState();

    DataCall& m_call;
    std::function<QStringList()> m_lister;
    QComboBox* m_port;
    QComboBox* m_baud;
    QLineEdit* m_attempts;
    PhoneNumberEdit* m_number;
    QPushButton* m_connect;
    QPushButton* m_off;
    QPlainTextEdit* m_memo;
};

} // namespace orbel
