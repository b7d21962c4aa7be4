#pragma once

#include "app/QtUserInterface.h"

#include <QStringList>

#include <memory>

class QTemporaryDir;

namespace orbel {
class TerminalSession;
} // namespace orbel

namespace orbel::app {

class ConfigurationDesk;
class DeviceReadsDesk;
class DeviceFilesDesk;
class FirmwareDesk;
class EventLogDownloadDesk;
class TMainForm;

struct LaunchOptions {
    // A simulated terminal inside the program, offered in the port search,
    // and a simulated modem with another terminal behind it for the data call.
    bool demo = false;
    // Ports probed besides the USB serial ports, also offered as modem ports.
    QStringList extraPorts;
    // What a test puts in place of the desktop: its boxes and dialogs, its
    // clipboard, the settings file, and timers driven by hand.
    Prompts* prompts = nullptr;
    FileChooser* files = nullptr;
    Clipboard* clipboard = nullptr;
    QString settingsPath;
    bool realTimers = true;
};

// Everything the desktop program is made of, created in start-up order.
class Application {
public:
    explicit Application(const LaunchOptions& options);
    ~Application();

    // Whether this build has the simulated terminal of LaunchOptions::demo.
    static bool demoBuiltIn();
    // The port of the demo's simulated modem, listed first in the data call
    // window; empty without LaunchOptions::demo.
    QString demoModemPort() const;

    TMainForm& mainForm() { return *m_main; }
    TerminalSession& session() { return *m_session; }
    ConfigurationDesk& configuration() { return *m_desk; }
    DeviceReadsDesk& deviceReads() { return *m_reads; }
    FirmwareDesk& firmware() { return *m_firmware; }
    EventLogDownloadDesk& eventLogDownload() { return *m_eventLogDownload; }
    // Shows the main window and the port search over it.
    void start();

private:
    QtPrompts m_prompts;
    QtFileChooser m_files;
    QtClipboard m_clipboard;
    // The simulated terminal of LaunchOptions::demo and its clock.
    struct DemoTerminal;
    std::unique_ptr<DemoTerminal> m_demo;
    // This run's folder for the files handed to the desktop (the raw data, the
    // error log copy, the manual), removed when the program ends.
    std::unique_ptr<QTemporaryDir> m_tempFolder;
    std::unique_ptr<TerminalSession> m_session;
    std::unique_ptr<TMainForm> m_main;
    std::unique_ptr<ConfigurationDesk> m_desk;
    std::unique_ptr<DeviceReadsDesk> m_reads;
    std::unique_ptr<DeviceFilesDesk> m_deviceFiles;
    std::unique_ptr<FirmwareDesk> m_firmware;
    std::unique_ptr<EventLogDownloadDesk> m_eventLogDownload;
};

} // namespace orbel::app
