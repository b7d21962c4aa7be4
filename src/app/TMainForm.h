#pragma once

#include "config/model/ModelViews.h"
#include "program_settings/ProgramSettingsStore.h"

#include <QHash>
#include <QSet>
#include <QMainWindow>

#include <array>
#include <functional>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class QWidget;

namespace orbel {
class Clipboard;
class FileChooser;
class Prompts;
class SecretStore;
class TCSDForm;
class TDebugForm;
class TLogForm;
class TStartForm;
class TerminalSession;
} // namespace orbel

namespace orbel::update {
class TCheckUpdateForm;
class TShowLinkForm;
class UpdateCheck;
} // namespace orbel::update

namespace orbel::telemetry {
class Telemetry;
class TTelemetriaForm;
} // namespace orbel::telemetry

namespace orbel::app {

class TStyleForm;

// The main window: information panel, message list, connect button, the
// configuration page area and the main menu. A thin view over the session.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // Without a secret store the proxy password goes to the desktop's.
    TMainForm(TerminalSession& session, Prompts& prompts, FileChooser& files,
              const QString& settingsPath = ProgramSettings::defaultPath(), SecretStore* secrets = nullptr,
              QWidget* parent = nullptr);
    ~TMainForm() override;

    // Where a click on the IMEI label copies it (nothing is copied without one).
    void setClipboard(Clipboard* clipboard) { m_clipboard = clipboard; }

    // Where the configuration pages go (MainPageControl).
    QTabWidget* pageArea() const { return m_pages; }
    // Menu items, menus (their menuAction()) and menu-bar commands by name,
    // for the windows of other subsystems to connect to.
    QAction* menuAction(const QString& name) const { return m_actions.value(name); }

    // Shows the main window and, over it, the port search.
    void start();
    void startButtonClick();
    // Ctrl+Shift+D: the debug window beside the main window, or closed.
    void toggleDebugWindow();

    // Interactive or autonomous view of the caption, panel and menus.
    void setConfigurationView(bool connected);
    // Menu part of the model view, from the session's model flags and the
    // shown hardware version.
    void applyModelView();
    // Frees or freezes the main panel and menus during long operations.
    void setBusyLock(bool free);
    // Once every window has connected its items: hides the items nothing
    // handles, so no command on screen does nothing.
    void hideUnhandledItems();

    // Asked before a disconnect, a configuration read or closing would drop
    // unsaved edits of the configuration; false keeps them.
    void setDiscardCheck(std::function<bool()> check) { m_discardCheck = std::move(check); }
    // Before the window closes over unsaved edits (the discard check otherwise).
    void setCloseCheck(std::function<bool()> check) { m_closeCheck = std::move(check); }
    // Asked before "Считать из устройства" replaces the pages; false keeps them.
    void setReadCheck(std::function<bool()> check) { m_readCheck = std::move(check); }
    // Asked first when the window closes or the terminal is disconnected while
    // `owner`'s long operation runs (an upload that must not be cut short, a
    // download); false keeps the operation, the window and the connection.
    // The check goes with its owner.
    void addBusyCheck(QObject* owner, std::function<bool()> check);
    // The panel of a long operation, shown above the configuration pages and
    // left usable by the busy lock.
    void addOperationPanel(QWidget* panel);

    // The folder of the program's settings files (window geometry, dialog
    // folders, recent files beside the settings file).
    QString settingsFolder() const;

    QString styleName() const { return m_styleName; }
    const ProgramSettingsValues& programSettings() const { return m_settings->values(); }
    // Rewrites the settings file from the held values.
    void writeProgramSettings();

    TDebugForm* debugForm() const { return m_debugForm; }
    TStartForm* startForm() const { return m_startForm; }
    TCSDForm* csdForm() const { return m_csdForm; }
    TLogForm* logForm() const { return m_logForm; }
    TStyleForm* styleForm() const { return m_styleForm; }
    update::UpdateCheck& updateCheck() const { return *m_updateCheck; }
    update::TCheckUpdateForm* checkUpdateForm() const { return m_checkUpdateForm; }
    update::TShowLinkForm* showLinkForm() const { return m_showLinkForm; }
    telemetry::TTelemetriaForm* telemetryForm() const { return m_telemetryForm; }
    QStringList messages() const;

signals:
    // The ninth click on the message list: show the hidden RTK calibration
    // controls of the GNSS pages.
    void calibrationControlsRequested();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildInfoPanel();
    void buildMenus();
    void connectSession();
    void connectMenus();
    void updateMenuStates();
    void updateStartButton();
    void showIdentity();
    void showPlaceholders();
    void onSearchClosed(bool connected);
    void connectUpdateCheck();
    void onStyleChosen(const QString& name);
    void toggleWindow(QWidget* window);
    void onMemoClick();
    void copyImei();
    void openOperatorManual();

    TerminalSession& m_session;
    Prompts& m_prompts;
    FileChooser& m_files;
    Clipboard* m_clipboard = nullptr;
    ProgramSettingsStore* m_settings;
    QString m_styleName;

    QWidget* m_infoPanel = nullptr;
    std::array<QLabel*, 8> m_identity{};
    QPushButton* m_startButton = nullptr;
    QPlainTextEdit* m_memo = nullptr;
    QWidget* m_mainPanel = nullptr;
    QTabWidget* m_pages = nullptr;
    QHash<QString, QAction*> m_actions;
    QSet<QString> m_unhandled;

    TDebugForm* m_debugForm = nullptr;
    TStartForm* m_startForm = nullptr;
    TCSDForm* m_csdForm = nullptr;
    TLogForm* m_logForm = nullptr;
    TStyleForm* m_styleForm = nullptr;
    update::UpdateCheck* m_updateCheck = nullptr;
    update::TCheckUpdateForm* m_checkUpdateForm = nullptr;
    update::TShowLinkForm* m_showLinkForm = nullptr;
    telemetry::Telemetry* m_telemetry = nullptr;
    telemetry::TTelemetriaForm* m_telemetryForm = nullptr;

    bool m_connected = false;
    bool m_busyFree = true;
    bool m_pagesFilling = false;
    TerminalModel m_terminalModel = TerminalModel::None; // which menu variant
    QString m_hardwareVersion;
    int m_memoClicks = 0;
    std::function<bool()> m_discardCheck;
    std::function<bool()> m_closeCheck;
    std::function<bool()> m_readCheck;
    std::vector<std::pair<QObject*, std::function<bool()>>> m_busyChecks;
    bool busyAllows() const;
    QVBoxLayout* m_centralLayout = nullptr;
};

} // namespace orbel::app
