/*
 * Builds the whole desktop program from its launch options: one terminal session, the main window
 * over it, and the desks that each tie a part of the window to that session. Test objects from
 * LaunchOptions take the place of the Qt prompts, file chooser and clipboard this object owns. In
 * demo builds, a simulated terminal and a simulated modem are added to the port search and the
 * data call list. The destructor tears the desks down before the main window and the session they
 * use.
 */
#include "app/Application.h"

#include "app/ConfigurationDesk.h"
#include "app/DeviceFilesDesk.h"
#include "app/DeviceReadsDesk.h"
#include "app/EventLogDownloadDesk.h"
#include "app/FirmwareDesk.h"
#include "app/StateFiles.h"
#include "app/TMainForm.h"
#include "app/ToolWindows.h"
#include "app/WindowGeometry.h"
#include "device_files/ui/TErrorLogForm.h"
#include "link/DataCall.h"
#include "link/PortCandidates.h"
#include "link/PrivateTempFolder.h"
#include "link/TerminalSession.h"
#include "link/ui/TCSDForm.h"
#ifdef ORBELCONF_DEMO
#include "sim/ModemSimulator.h"
#include "sim/Scheduler.h"
#include "sim/SimCommandLine.h"
#include "sim/Simulator.h"
#endif
#include "program_settings/ProgramSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace orbel::app {

#ifdef ORBELCONF_DEMO
// The terminal at the desk, and a modem in front of a second one far away
// (paced at the call's speed), so the data call window can dial it.
struct Application::DemoTerminal {
    // The terminal behind the modem comes from NumberedTerminal with default options and number 1.
    static sim::ModemOptions modemOptions()
    {
        sim::ModemOptions options;
        options.terminal = sim::NumberedTerminal(sim::TerminalOptions{}, 1);
        return options;
    }
    // Members are built in declaration order, so the clock exists before the simulator and the
    // modem that take it.
    sim::Scheduler clock{sim::Scheduler::Clock::Real};
    sim::Simulator simulator{sim::TerminalOptions{}, clock};
    sim::ModemSimulator modem{modemOptions(), clock};
};
#else
struct Application::DemoTerminal {};
#endif

Application::Application(const LaunchOptions& options)
{
    // A prompt or chooser given by the launch options wins. Otherwise the Qt one owned by this
    // object is used.
    Prompts& prompts = options.prompts ? *options.prompts : static_cast<Prompts&>(m_prompts);
    FileChooser& files = options.files ? *options.files : static_cast<FileChooser&>(m_files);
    const QString settingsPath = options.settingsPath.isEmpty() ? ProgramSettings::defaultPath() : options.settingsPath;
    m_session = std::make_unique<TerminalSession>(prompts, options.realTimers);
    // Inside the user's private folder, one per run, so that two programs
    // running at once never remove each other's files.
    if (const QString own = PrivateTempFolder(); !own.isEmpty()) {
        m_tempFolder = std::make_unique<QTemporaryDir>(QDir(own).filePath(QStringLiteral("run-XXXXXX")));
        // If the folder cannot be made, the session gets no temp folder, as it also does when
        // PrivateTempFolder gives an empty path.
        if (m_tempFolder->isValid())
            m_session->setTempFolder(m_tempFolder->path());
    }
    QStringList extra = options.extraPorts;
    // The data call window offers the ports given on the command line too.
    QStringList modems = options.extraPorts;
#ifdef ORBELCONF_DEMO
    if (options.demo) {
        m_demo = std::make_unique<DemoTerminal>();
        // The simulator's port joins the search only when it opened. The modem's port is put
        // before the command-line ports in the data call list.
        if (m_demo->simulator.isOpen())
            extra << m_demo->simulator.slavePath();
        if (m_demo->modem.isOpen())
            modems.prepend(m_demo->modem.slavePath());
    }
#endif
    // State file reports become session messages until the destructor clears this hook.
    SetStateFileReport([session = m_session.get()](const QString& line) { session->addMessage(line); });
    // The lambda holds its own copy of the extra ports and asks for the candidates anew on each
    // call.
    m_session->setPortCandidates([extra] { return PortCandidates(extra); });
    m_main = std::make_unique<TMainForm>(*m_session, prompts, files, settingsPath);
    m_main->setClipboard(options.clipboard ? options.clipboard : &m_clipboard);
    // The listed ports come first, then every DataCall modem port not yet in the list. For
    // example, [A] and modem ports [B, A] give [A, B].
    m_main->csdForm()->setPortLister([modems] {
        QStringList ports = modems;
        for (const QString& port : DataCall::modemPorts()) {
            if (!ports.contains(port))
                ports << port;
        }
        return ports;
    });
    // The parent windows can only be set once the main form exists.
    m_prompts.setParentWindow(m_main.get());
    m_files.setParentWindow(m_main.get());
    m_files.setFoldersFile(QDir(m_main->settingsFolder()).filePath(QStringLiteral("Folders.ini")));
    m_desk = std::make_unique<ConfigurationDesk>(*m_session, *m_main, prompts, files);
    m_reads = std::make_unique<DeviceReadsDesk>(*m_session, *m_main, prompts, files, m_main->settingsFolder());
    m_deviceFiles = std::make_unique<DeviceFilesDesk>(*m_session, *m_main, prompts, files);
    m_firmware = std::make_unique<FirmwareDesk>(*m_session, *m_main, prompts, files);
    // The reads desk must exist first, because the firmware desk is handed its error log form.
    m_firmware->closeWhenSending(m_reads->errorLogForm());
    m_eventLogDownload = std::make_unique<EventLogDownloadDesk>(*m_session, *m_main, prompts, files);
    // Every tool window opens where and as large as the user left it.
    const QString windowsIni = QDir(QFileInfo(settingsPath).absolutePath()).filePath(QStringLiteral("Windows.ini"));
    // Windows.ini sits in the same folder as the settings file.
    for (QWidget* window : ToolWindowsOf(*m_main))
        RememberGeometry(*window, windowsIni);
}

QString Application::demoModemPort() const
{
#ifdef ORBELCONF_DEMO
    if (m_demo && m_demo->modem.isOpen())
        return m_demo->modem.slavePath();
#endif
    return {};
}

bool Application::demoBuiltIn()
{
#ifdef ORBELCONF_DEMO
    // Fixed at compile time by ORBELCONF_DEMO, whatever the launch options say.
    return true;
#else
    return false;
#endif
}

Application::~Application()
{
    // Cleared first, so no report line reaches a session that is going away.
    SetStateFileReport({});
    // The windows go before the session they watch.
    m_eventLogDownload.reset();
    m_firmware.reset();
    m_reads.reset();
    m_deviceFiles.reset();
    m_desk.reset();
    m_main.reset();
    // The temp folder is left to member destruction, so it is removed after the session is gone.
    m_session.reset();
}

void Application::start()
{
    // Unhandled menu items are hidden before the window is shown.
    m_main->hideUnhandledItems();
    m_main->start();
}

} // namespace orbel::app
