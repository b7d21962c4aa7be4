/*
 * Shows in the status bar what the terminal session is transferring. The session's progress
 * signals make the widget visible with a label, a bar and a cancel button, and each of its ending
 * signals hides it again. Configuration progress moves the bar within the range kConfigImageSize.
 * File reads hide the bar and show a byte count, named after the read that is running. Both paths
 * end in showTransfer, which also refreshes the accessible texts and asks the session whether the
 * transfer can be cancelled.
 */
#include "app/TransferProgress.h"

#include "link/TerminalSession.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>

namespace orbel::app {

namespace {

// The checks run in a fixed order, so when several reads run at once the first one listed names
// the line. An empty string means none of these reads is running, and the caller then leaves out
// the parenthesis.
QString ReadName(const TransferState& t)
{
    if (t.running(Transfer::AccelProfiles))
        return QStringLiteral("Профили ускорения");
    if (t.running(Transfer::RawMeasurements))
        return QStringLiteral("\"Сырые\" измерения");
    if (t.running(Transfer::Ephemerides))
        return QStringLiteral("Эфемериды");
    if (t.running(Transfer::ErrorLog))
        return QStringLiteral("Журнал ошибок");
    if (t.running(Transfer::FuelLimits))
        return QStringLiteral("Лимиты топлива");
    return {};
}

} // namespace

TransferProgress::TransferProgress(TerminalSession& session, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_label(new QLabel(this))
    , m_bar(new QProgressBar(this))
    , m_cancel(new QPushButton(QStringLiteral("Отмена"), this))
{
    setObjectName(QStringLiteral("TransferProgress"));
    m_label->setObjectName(QStringLiteral("FileReadProgress"));
    m_bar->setObjectName(QStringLiteral("TransferProgressBar"));
    // The range is the configuration image size, so the byte counts from configProgress map
    // straight onto the percent format.
    m_bar->setRange(0, kConfigImageSize);
    m_bar->setFormat(QStringLiteral("%p%"));
    m_bar->setMaximumWidth(160);
    m_cancel->setObjectName(QStringLiteral("TransferCancelButton"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addWidget(m_cancel);
    // Stays hidden until the first progress signal arrives.
    hide();

    connect(m_cancel, &QPushButton::clicked, &session, &TerminalSession::cancelTransfer);
    connect(&session, &TerminalSession::configProgress, this, &TransferProgress::showConfig);
    connect(&session, &TerminalSession::fileReadProgress, this, &TransferProgress::showReceived);
    // Every ending the session reports, a lost connection included, only hides the widget. The bar
    // keeps its value until the next configProgress overwrites it.
    connect(&session, &TerminalSession::transferEnded, this, &TransferProgress::finish);
    connect(&session, &TerminalSession::configReadFinished, this, &TransferProgress::finish);
    connect(&session, &TerminalSession::configWriteFinished, this, &TransferProgress::finish);
    connect(&session, &TerminalSession::downloadFinished, this, &TransferProgress::finish);
    connect(&session, &TerminalSession::errorLogReceived, this, &TransferProgress::finish);
    connect(&session, &TerminalSession::disconnected, this, &TransferProgress::finish);
}

void TransferProgress::showConfig(int bytes)
{
    // Reading and writing share one signal, and whether ConfigWrite is running picks the label.
    const bool writing = m_session.transfers().running(Transfer::ConfigWrite);
    m_bar->setValue(bytes);
    m_bar->show();
    showTransfer(writing ? QStringLiteral("Запись конфигурации") : QStringLiteral("Чтение конфигурации"));
}

void TransferProgress::showReceived(qint64 bytes)
{
    // File reads have no known total, so the bar gives way to a count. For example, 2048 bytes
    // received while Ephemerides runs read "Принято: <2048 in the locale's format> байт
    // (Эфемериды)".
    m_bar->hide();
    const QString name = ReadName(m_session.transfers());
    const QString received = QStringLiteral("Принято: %1 байт").arg(QLocale().toString(bytes));
    showTransfer(name.isEmpty() ? received : received + QStringLiteral(" (") + name + QLatin1Char(')'));
}

void TransferProgress::showTransfer(const QString& text)
{
    m_label->setText(text);
    m_label->setAccessibleName(text);
    // Reads the bar's text after setValue has been called, so the description carries the current
    // percent.
    m_bar->setAccessibleDescription(m_bar->text());
    // The button is checked again on every update, because the session decides for each transfer
    // whether it can be stopped.
    m_cancel->setVisible(m_session.transferCancellable());
    show();
}

void TransferProgress::finish()
{
    hide();
}

} // namespace orbel::app
