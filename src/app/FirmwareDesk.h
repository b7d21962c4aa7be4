#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace orbel {
class FileChooser;
class FirmwareLoad;
class Prompts;
class TerminalSession;
namespace firmware::ui {
class FirmwareLoadPanel;
}
} // namespace orbel

namespace orbel::app {

class TMainForm;

// The firmware update in the main window: the three "Обновление ПО" items
// open the panel above the configuration pages, the window is locked while
// the panel is open, the windows that would poll the terminal close when
// sending starts, and closing the window or disconnecting during an upload
// asks first.
class FirmwareDesk : public QObject {
    Q_OBJECT
public:
    FirmwareDesk(TerminalSession& session, TMainForm& main, Prompts& prompts, FileChooser& files);
    ~FirmwareDesk() override;

    FirmwareLoad& load() { return *m_load; }
    firmware::ui::FirmwareLoadPanel* panel() const { return m_panel; }
    // A window closed when the parts start to go out.
    void closeWhenSending(QWidget* window) { m_closedWhenSending.append(window); }

private:
    void closeWindows();

    TMainForm& m_main;
    FirmwareLoad* m_load;
    firmware::ui::FirmwareLoadPanel* m_panel;
    QList<QPointer<QWidget>> m_closedWhenSending;
};

} // namespace orbel::app
