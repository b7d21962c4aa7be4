/*
 * Puts the event log and image download panel into the main window's operation area. Both menu
 * items open the same panel with a different DownloadKind. The busy lock is set false when the
 * panel opens and true when it closes. A busy check guards closing or disconnecting during a
 * download, and disconnecting closes the panel.
 */
#include "app/EventLogDownloadDesk.h"

#include "app/TMainForm.h"
#include "core/Prompts.h"
#include "eventlog/RequestFile.h"
#include "eventlog/ui/EventLogDownloadPanel.h"
#include "link/TerminalSession.h"

#include <QAction>
#include <QPushButton>

namespace orbel::app {

using eventlog::DownloadKind;

EventLogDownloadDesk::EventLogDownloadDesk(TerminalSession& session, TMainForm& main, Prompts& prompts,
                                           FileChooser& files)
    : m_main(main)
    , m_download(new eventlog::RequestFile(session, prompts, files, this))
    , m_panel(new eventlog::EventLogDownloadPanel(*m_download))
{
    main.addOperationPanel(m_panel);
    connect(m_download, &eventlog::RequestFile::message, &session, &TerminalSession::addMessage);

    // When openFor returns false, the lock is left as it was.
    const auto open = [this](DownloadKind kind) {
        if (m_panel->openFor(kind))
            m_main.setBusyLock(false);
    };
    // Each item's lambda holds its own copy of open, which captures this.
    connect(main.menuAction(QStringLiteral("EventLogItem")), &QAction::triggered, this,
            [open] { open(DownloadKind::EventLog); });
    connect(main.menuAction(QStringLiteral("ImagesItem")), &QAction::triggered, this,
            [open] { open(DownloadKind::Images); });
    connect(m_panel, &eventlog::EventLogDownloadPanel::closed, this, [this] { m_main.setBusyLock(true); });
    // A download the user would cut by disconnecting or closing: asked first.
    main.addBusyCheck(this, [this, &prompts] {
        return !m_download->inProgress()
               || prompts.question(kWarningTitle, QStringLiteral("Идёт загрузка файла. Прервать загрузку?"));
    });
    // Without a terminal the panel has nothing to ask for.
    connect(&session, &TerminalSession::disconnecting, this, [this] {
        if (m_panel->isVisible())
            m_panel->closeButton()->click();
    });
}

EventLogDownloadDesk::~EventLogDownloadDesk() = default;

} // namespace orbel::app
