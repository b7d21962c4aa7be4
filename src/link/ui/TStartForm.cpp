/*
 * Runs the modal port-search dialog, driven by TerminalSession signals. Showing the dialog resets
 * the note, switches to the busy view and starts the search. searchFinished redraws one radio
 * button per found terminal, searchRestarted returns to the busy view, and the signals for missing
 * ports and denied ports feed the note under the list. "Подключиться" passes the checked index to
 * connectFound, and "Отмена" cancels the search. searchClosed closes the dialog as accepted or
 * rejected, and m_closing keeps reject() from cancelling the search a second time.
 */
#include "link/ui/TStartForm.h"

#include "link/PortSearch.h"
#include "link/SerialComm.h"
#include "link/TerminalSession.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orbel {

TStartForm::TStartForm(TerminalSession& session, QWidget* parent)
    : QDialog(parent)
    , m_session(session)
    , m_searchTitle(new QLabel(QStringLiteral("Поиск устройств"), this))
    , m_progress(new QProgressBar(this))
    , m_imeiTitle(new QLabel(QStringLiteral("IMEI устройства"), this))
    , m_radioLayout(new QVBoxLayout)
    , m_radios(new QButtonGroup(this))
    , m_ok(new QPushButton(QStringLiteral("Подключиться"), this))
    , m_cancel(new QPushButton(QStringLiteral("Отмена"), this))
    , m_note(new QLabel(this))
{
    setObjectName(QStringLiteral("TStartForm"));
    setWindowTitle(QStringLiteral("Найденные устройства"));
    setWindowModality(Qt::WindowModal);
    m_searchTitle->setObjectName(QStringLiteral("SearchLabel"));
    m_progress->setObjectName(QStringLiteral("SearchProgressBar"));
    // A 0..0 range makes the progress bar an indeterminate busy indicator.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setAccessibleName(m_searchTitle->text());
    m_imeiTitle->setObjectName(QStringLiteral("IMEILabel"));
    m_ok->setObjectName(QStringLiteral("OkButton"));
    // Enter connects: "Отмена" never takes the default over, even with focus.
    m_ok->setDefault(true);
    m_cancel->setObjectName(QStringLiteral("ChancelButton"));
    // Turning off autoDefault keeps a focused Cancel button from becoming the default that Enter
    // presses.
    m_cancel->setAutoDefault(false);
    m_note->setObjectName(QStringLiteral("SearchNoteLabel"));
    m_note->setWordWrap(true);
    m_note->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_searchTitle);
    layout->addWidget(m_progress);
    layout->addWidget(m_imeiTitle);
    layout->addLayout(m_radioLayout);
    layout->addWidget(m_note);
    layout->addStretch();
    layout->addLayout(buttons);
    setMinimumWidth(300);

    connect(m_ok, &QPushButton::clicked, this, &TStartForm::onConnect);
    connect(m_cancel, &QPushButton::clicked, this, &TStartForm::reject);
    connect(&m_session, &TerminalSession::searchFinished, this, &TStartForm::showFound);
    connect(&m_session, &TerminalSession::searchRestarted, this, &TStartForm::showSearching);
    connect(&m_session, &TerminalSession::searchPortsMissing, this, [this](bool missing) {
        m_portsMissing = missing;
        showNote();
    });
    connect(&m_session, &TerminalSession::searchPortDenied, this, [this](const QString& port) {
        m_denied << port;
        showNote();
    });
    connect(&m_session, &TerminalSession::searchClosed, this, [this](bool connected) {
        // The session closed the search (connected, cancelled, or a failed
        // open that took the cancel path): the window goes with it.
        clearRadioButtons();
        // m_closing is set around done(), so any reject() that arrives meanwhile returns at once
        // without calling cancelPortSearch again. Nothing is closed when the dialog is already
        // hidden.
        if (isVisible() && !m_closing) {
            m_closing = true;
            done(connected ? Accepted : Rejected);
            m_closing = false;
        }
    });
    showSearching();
}

void TStartForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The note state is reset on each show, so a denied port or a missing-port note from an
    // earlier search does not carry over.
    m_portsMissing = false;
    m_denied.clear();
    showNote();
    showSearching();
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    // The search starts only after the busy view is in place, so a fast searchFinished replaces
    // that view rather than being replaced by it.
    m_session.startPortSearch();
}

void TStartForm::showSearching()
{
    // The old list is removed, and Connect stays disabled until terminals are listed.
    clearRadioButtons();
    m_searchTitle->show();
    m_progress->show();
    m_imeiTitle->hide();
    m_ok->setEnabled(false);
}

void TStartForm::showFound(const QStringList& entries)
{
    // The list is drawn anew as terminals come and go; the chosen one stays chosen.
    const QString chosenPort = checkedIndex() >= 0 && checkedIndex() < m_entries.size()
        ? m_entries.at(checkedIndex()).section(QLatin1Char('='), -1)
        : QString();
    clearRadioButtons();
    m_entries = entries;
    m_searchTitle->hide();
    m_progress->hide();
    m_imeiTitle->show();
    const auto& found = m_session.foundTerminals();
    // The first terminal is checked unless the earlier chosen port appears again, in which case
    // its index wins.
    int checked = 0;
    for (int i = 0; i < entries.size(); ++i) {
        // The entries decide how many buttons are drawn; the name, type and port come from the
        // session's foundTerminals at the same index.
        const FoundTerminal& terminal = found.at(std::size_t(i));
        auto* radio = new QRadioButton(QStringLiteral("%1  (%2, %3)").arg(terminal.name, terminal.type, terminal.port), this);
        radio->setObjectName(QStringLiteral("DeviceRadioButton%1").arg(i + 1));
        radio->setToolTip(terminal.port);
        m_radios->addButton(radio, i);
        m_radioLayout->addWidget(radio);
        if (terminal.port == chosenPort)
            checked = i;
    }
    // button(0) returns null for an empty list, so nothing is checked and Connect stays disabled.
    if (QAbstractButton* radio = m_radios->button(checked)) {
        radio->setChecked(true);
        radio->setFocus();
    }
    m_ok->setEnabled(!entries.isEmpty());
    adjustSize();
}

void TStartForm::showNote()
{
    QStringList lines;
    for (const QString& port : m_denied)
        lines << PortPermissionHint(port);
    if (m_portsMissing)
        lines << QStringLiteral("Подключите терминал к USB");
    m_note->setText(lines.join(QLatin1Char('\n')));
    m_note->setAccessibleName(m_note->text());
    // The note is hidden when it has no lines, and adjustSize() then shrinks the dialog.
    m_note->setVisible(!lines.isEmpty());
    adjustSize();
}

QString TStartForm::noteText() const
{
    // A hidden note reads as empty, even if an older text is still set.
    return m_note->isHidden() ? QString() : m_note->text();
}

void TStartForm::clearRadioButtons()
{
    // Each button leaves the group before it is deleted. Deleting a widget also removes it from
    // m_radioLayout.
    for (QAbstractButton* b : m_radios->buttons()) {
        m_radios->removeButton(b);
        delete b;
    }
    m_entries.clear();
}

int TStartForm::checkedIndex() const
{
    // checkedId() is -1 when no button is checked.
    return m_radios->checkedId();
}

void TStartForm::onConnect()
{
    const int index = checkedIndex();
    // With nothing checked, Connect does nothing.
    if (index >= 0)
        m_session.connectFound(index);
}

void TStartForm::reject()
{
    // While searchClosed is closing the dialog, the session has already ended the search.
    if (m_closing)
        return;
    // The search is cancelled first; the dialog is closed only if it is still visible, since the
    // session's searchClosed may already have closed it.
    m_session.cancelPortSearch();
    if (isVisible())
        QDialog::reject();
}

} // namespace orbel
