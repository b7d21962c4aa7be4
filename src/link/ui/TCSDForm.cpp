/*
 * Builds the CSD Connect window around a DataCall. The form collects the port, baud rate, attempt
 * count and number, hands them to the call on connect, and copies the call's memo lines into a
 * read-only log. The port list comes from a replaceable lister and is refilled at construction,
 * when the lister changes, and each time the list drops down. updateState runs after each button
 * and on every stateChanged signal, and locks the settings while the call is busy or up.
 */
#include "link/ui/TCSDForm.h"

#include "link/DataCall.h"
#include "link/ui/PhoneNumberEdit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace orbel {

namespace {

// Refills itself each time the list drops down.
class PortComboBox : public QComboBox {
public:
    PortComboBox(std::function<void()> refill, QWidget* parent)
        : QComboBox(parent)
        , m_refill(std::move(refill))
    {
    }
    // Refilling just before the popup shows picks up ports that appeared or vanished since the
    // last drop-down, and it resets the selection to the first port.
    void showPopup() override
    {
        m_refill();
        QComboBox::showPopup();
    }

private:
    std::function<void()> m_refill;
};

// Links the caption to the field as its buddy and reuses the caption as the field's accessible
// name.
QLabel* buddyLabel(const QString& caption, QWidget* field, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    label->setBuddy(field);
    field->setAccessibleName(caption);
    return label;
}

} // namespace

TCSDForm::TCSDForm(DataCall& call, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_call(call)
    , m_lister(&DataCall::modemPorts)
    , m_port(new PortComboBox([this] { refillPorts(); }, this))
    , m_baud(new QComboBox(this))
    , m_attempts(new QLineEdit(QStringLiteral("3"), this))
    , m_number(new PhoneNumberEdit(this))
    , m_connect(new QPushButton(QStringLiteral("Подключить"), this))
    , m_off(new QPushButton(QStringLiteral("Отключить"), this))
    , m_memo(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("TCSDForm"));
    setWindowTitle(QStringLiteral("CSD Connect"));
    m_port->setObjectName(QStringLiteral("ComboBoxPortCSD"));
    m_baud->setObjectName(QStringLiteral("ComboBoxBaudRatePort"));
    m_baud->addItems(DataCall::baudRates());
    m_baud->setCurrentText(QStringLiteral("9600"));
    m_attempts->setObjectName(QStringLiteral("numberCallEdit"));
    // One character matching [0-9]? keeps the attempt count between 0 and 9, and the field may
    // also be empty.
    m_attempts->setMaxLength(1);
    m_attempts->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]?")), m_attempts));
    m_number->setObjectName(QStringLiteral("NomerEdit"));
    m_connect->setObjectName(QStringLiteral("ConnectButton"));
    m_off->setObjectName(QStringLiteral("OffButton"));
    m_memo->setObjectName(QStringLiteral("CSDMemo"));
    m_memo->setReadOnly(true);

    auto* form = new QFormLayout;
    form->addRow(buddyLabel(QStringLiteral("Номер СОМ-порта"), m_port, this), m_port);
    form->addRow(buddyLabel(QStringLiteral("Скорость порта"), m_baud, this), m_baud);
    form->addRow(buddyLabel(QStringLiteral("Количество попыток дозвона"), m_attempts, this), m_attempts);
    form->addRow(buddyLabel(QStringLiteral("Телефонный номер"), m_number, this), m_number);
    m_memo->setAccessibleName(QStringLiteral("Сообщения CSD"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_connect);
    buttons->addWidget(m_off);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(m_memo);
    resize(360, 420);

    connect(m_connect, &QPushButton::clicked, this, &TCSDForm::onConnect);
    connect(m_off, &QPushButton::clicked, this, &TCSDForm::onOff);
    connect(m_attempts, &QLineEdit::textChanged, this, [this](const QString& text) {
        // An empty field keeps the previous limit, so clearing the digit before typing a new one
        // does not set the limit to zero.
        if (!text.isEmpty())
            m_call.setAttemptLimit(text.toInt());
    });
    connect(&m_call, &DataCall::memoLine, m_memo, &QPlainTextEdit::appendPlainText);
    connect(&m_call, &DataCall::stateChanged, this, &TCSDForm::updateState);
    // The initial "3" was set before the textChanged connection existed, so it is pushed to the
    // call here.
    m_call.setAttemptLimit(m_attempts->text().toInt());
    refillPorts();
    updateState();
}

void TCSDForm::setPortLister(std::function<QStringList()> lister)
{
    m_lister = std::move(lister);
    refillPorts();
}

void TCSDForm::refillPorts()
{
    m_port->clear();
    m_port->addItems(m_lister());
    // With no ports, index -1 leaves currentText empty, and that empty name goes to setPortName on
    // connect.
    m_port->setCurrentIndex(m_port->count() > 0 ? 0 : -1);
}

void TCSDForm::onConnect()
{
    m_call.setPortName(m_port->currentText());
    m_call.setBaudRate(m_baud->currentText());
    m_call.setNumber(m_number->text());
    m_call.connectCall();
    // Refreshing here does not rely on connectCall emitting stateChanged.
    updateState();
}

void TCSDForm::onOff()
{
    m_call.hangUp();
    updateState();
}

void TCSDForm::updateState()
{
    // Either flag locks the settings; the off button is always enabled exactly when the rest are
    // disabled.
    const bool busy = m_call.busy() || m_call.callUp();
    for (QWidget* w : {static_cast<QWidget*>(m_port), static_cast<QWidget*>(m_baud),
                       static_cast<QWidget*>(m_attempts), static_cast<QWidget*>(m_number),
                       static_cast<QWidget*>(m_connect)})
        w->setEnabled(!busy);
    m_off->setEnabled(busy);
}

} // namespace orbel
