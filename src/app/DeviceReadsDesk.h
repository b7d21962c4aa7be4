#pragma once

#include <QObject>
#include <QString>

#include <memory>


namespace orbel {
class FileChooser;
class Prompts;
class TerminalSession;
namespace devicefiles {
class ErrorLogReader;
namespace ui {
class TErrorLogForm;
}
} // namespace devicefiles
} // namespace orbel

namespace orbel::app {

class TMainForm;
class TransferProgress;

// The reads of the "Считывание данных" menu that land in files, and the error
// log: the folder they go to (chosen once, kept in "Folders.ini" beside the
// program settings), the error log window, and the progress of every
// transfer in the status bar.
class DeviceReadsDesk : public QObject {
    Q_OBJECT
public:
    DeviceReadsDesk(TerminalSession& session, TMainForm& main, Prompts& prompts, FileChooser& files,
                    const QString& settingsFolder);
    ~DeviceReadsDesk() override;

    // Documents/OrbelConf unless the user chose another folder.
    QString dataFolder() const;
    // "Папка для файлов терминала...": asks for the folder and keeps it.
    void chooseDataFolder();

    devicefiles::ErrorLogReader& errorLogReader() { return *m_reader; }
    devicefiles::ui::TErrorLogForm* errorLogForm() const { return m_form; }
    TransferProgress* progress() const { return m_progress; }

private:

    TerminalSession& m_session;
    TMainForm& m_main;
    FileChooser& m_files;
    QString m_foldersIni;
    std::unique_ptr<devicefiles::ErrorLogReader> m_reader;
    devicefiles::ui::TErrorLogForm* m_form = nullptr;
    TransferProgress* m_progress = nullptr;
};

} // namespace orbel::app
