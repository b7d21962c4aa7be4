/*
 * Creates the firmware load and its panel in the main window's operation area. Each entry of
 * FirmwareKinds gets its menu item wired to open the load for that kind. The load's opened and
 * closed signals toggle the main window's busy lock, and uploadStarting closes every window
 * registered with closeWhenSending. The main window's busy check defers to requestClose.
 */
#include "app/FirmwareDesk.h"

#include "app/TMainForm.h"
#include "firmware/FirmwareKind.h"
#include "firmware/FirmwareLoad.h"
#include "firmware/ui/FirmwareLoadPanel.h"
#include "telemetry/ui/TTelemetriaForm.h"
#include "update/ui/TCheckUpdateForm.h"
#include "update/ui/TShowLinkForm.h"

#include <QAction>

namespace orbel::app {

FirmwareDesk::FirmwareDesk(TerminalSession& session, TMainForm& main, Prompts& prompts, FileChooser& files)
    : m_main(main)
    , m_load(new FirmwareLoad(session, prompts, this))
    , m_panel(new firmware::ui::FirmwareLoadPanel(*m_load, files, &main))
{
    main.addOperationPanel(m_panel);
    // The kind is copied into each lambda, so every item opens its own kind. The connections use
    // m_load as their context, so they end when it is destroyed.
    for (const FirmwareKindInfo& kind : FirmwareKinds()) {
        connect(main.menuAction(QLatin1String(kind.menuName)), &QAction::triggered, m_load,
                [this, k = kind.kind] { m_load->open(k); });
    }
    connect(m_load, &FirmwareLoad::opened, &main, [&main] { main.setBusyLock(false); });
    connect(m_load, &FirmwareLoad::closed, &main, [&main] { main.setBusyLock(true); });
    connect(m_load, &FirmwareLoad::uploadStarting, this, &FirmwareDesk::closeWindows);
    closeWhenSending(main.telemetryForm());
    closeWhenSending(main.checkUpdateForm());
    closeWhenSending(main.showLinkForm());
    // requestClose's answer decides whether closing or disconnecting goes on.
    main.addBusyCheck(this, [this] { return m_load->requestClose(); });
}

FirmwareDesk::~FirmwareDesk()
{
    // The panel is the main window's child; it goes before the upload it shows.
    delete m_panel;
}

void FirmwareDesk::closeWindows()
{
    // A QPointer turns null when its window is deleted, so such entries are skipped.
    for (const QPointer<QWidget>& window : m_closedWhenSending) {
        if (window && window->isVisible())
            window->close();
    }
}

} // namespace orbel::app
