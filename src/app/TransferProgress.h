#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace orbel {
class TerminalSession;
}

namespace orbel::app {

// The status bar's account of the transfer that runs: what it is, a bar with
// the percent where the size is known (the configuration), otherwise the
// bytes received, and "Отмена" where the terminal can be told to stop.
class TransferProgress : public QWidget {
    Q_OBJECT
public:
    explicit TransferProgress(TerminalSession& session, QWidget* parent = nullptr);

    QLabel* label() const { return m_label; }
    QProgressBar* bar() const { return m_bar; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void showConfig(int bytes);
    void showReceived(qint64 bytes);
    void showTransfer(const QString& text);
    void finish();

    TerminalSession& m_session;
    QLabel* m_label;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
};

} // namespace orbel::app
