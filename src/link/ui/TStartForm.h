#pragma once

#include <QDialog>

class QButtonGroup;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace orbel {

class TerminalSession;

// "Найденные устройства": the port search over the main window. Showing it
// starts the search; the session probes the ports and this window lists the
// terminals that answered.
class TStartForm : public QDialog {
    Q_OBJECT
public:
    explicit TStartForm(TerminalSession& session, QWidget* parent = nullptr);

    // Found entries as listed ("name=port"); the checked one connects.
    QStringList listedEntries() const { return m_entries; }
    int checkedIndex() const;
    // The note under the list: no port, or a port this user may not open.
    QString noteText() const;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void showSearching();
    void showFound(const QStringList& entries);
    void showNote();
    void clearRadioButtons();
    void onConnect();

    TerminalSession& m_session;
    QLabel* m_searchTitle;
    QProgressBar* m_progress;
    QLabel* m_imeiTitle;
    QVBoxLayout* m_radioLayout;
    QButtonGroup* m_radios;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QLabel* m_note;
    QStringList m_entries;
    bool m_portsMissing = false;
    QStringList m_denied;
    bool m_closing = false;
};

} // namespace orbel
