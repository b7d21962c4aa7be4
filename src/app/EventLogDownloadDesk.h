#pragma once

#include <QObject>

namespace orbel {
class FileChooser;
class Prompts;
class TerminalSession;
namespace eventlog {
class EventLogDownloadPanel;
class RequestFile;
} // namespace eventlog
} // namespace orbel

namespace orbel::app {

class TMainForm;

// "Считывание данных" → "Журнал событий" and "Изображения": the download
// panel above the pages. While it is open the main panel and menus
// are frozen; closing it, or losing the terminal, frees them.
class EventLogDownloadDesk : public QObject {
    Q_OBJECT
public:
    EventLogDownloadDesk(TerminalSession& session, TMainForm& main, Prompts& prompts, FileChooser& files);
    ~EventLogDownloadDesk() override;

    eventlog::RequestFile& download() { return *m_download; }
    eventlog::EventLogDownloadPanel& panel() { return *m_panel; }

private:
    TMainForm& m_main;
    eventlog::RequestFile* m_download;
    eventlog::EventLogDownloadPanel* m_panel;
};

} // namespace orbel::app
