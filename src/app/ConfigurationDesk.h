#pragma once

#include "config/io/ImageCodec.h"
#include "config/model/ModelViews.h"
#include "config/model/SettingsForm.h"
#include "app/RecentFiles.h"
#include "config/model/SettingsModel.h"

#include <QDateTime>
#include <QObject>

class QLabel;
class QMenu;
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace orbel {
class ConfigHistoryKeeper;
class FileChooser;
class Prompts;
class TerminalSession;
namespace eventlog {
class TEventLogReaderForm;
}
class ConfigHistory;
struct HistoryEntry;
namespace history::ui {
class TConfigHistoryForm;
}
namespace config::ui {
class ConfigPages;
}
namespace can {
class CanConverter;
namespace ui {
class TCANForm;
}
} // namespace can
} // namespace orbel

namespace orbel::app {

class TMainForm;

// Ties the settings model and its pages to the session and to the main
// window's configuration menu: a read image is decoded into every page, a
// write builds the image from them, files and defaults go through the model.
class ConfigurationDesk : public QObject {
    Q_OBJECT
public:
    ConfigurationDesk(TerminalSession& session, TMainForm& main, Prompts& prompts, FileChooser& files);
    ~ConfigurationDesk() override;

    config::SettingsModel& model() { return m_model; }
    config::SettingsForm& form() { return m_form; }
    config::ui::ConfigPages& pages() { return *m_pages; }
    can::ui::TCANForm& canForm() { return *m_canForm; }
    can::CanConverter& canConverter() { return *m_canConverter; }
    // Where reads are kept and the history window looks.
    void setHistory(const ConfigHistory& history);
    history::ui::TConfigHistoryForm& historyForm() { return *m_historyForm; }

    void applyReadImage(const QByteArray& image);
    void writeToDevice();
    void openFile();
    void saveFile();
    bool confirmClose();
    void resetToDefaults();
    // "Открыть" of the history window: the kept configuration into the pages.
    void openHistoryEntry(const HistoryEntry& entry);
    // A file of "Недавние файлы": loaded as "Открыть из файла" loads; a file
    // that is gone leaves the list.
    void openRecentFile(const QString& path);
    // Before the pages are replaced by a read: over unsaved edits, or pages
    // that may not be the terminal's own (opened from a file, saved with
    // edits), asks "Изменённые параметры не сохранены. Продолжить?".
    bool confirmReplace() const;

private:
    // The debug line of an image built in FMS mode: how many scanned frames gave the rows their identifiers.
    void reportFmsFrames();
    TerminalModel terminalModel() const;
    // After the terminal restarted with a written image: offers to read it
    // back and reports every setting that differs.
    void offerVerification();
    // "Сохранить скан": the last scan as CSV.
    void saveScan();
    void onVerificationRead(bool ok);
    void fillRecentMenu();
    void loadFile(FileChooser& files);
    QString hardwareVersion() const;

    TerminalSession& m_session;
    TMainForm& m_main;
    Prompts& m_prompts;
    FileChooser& m_files;
    config::SettingsModel m_model;
    config::SettingsForm m_form;
    std::unique_ptr<config::ui::ConfigPages> m_pages;
    eventlog::TEventLogReaderForm* m_eventLogViewer = nullptr;
    // What a write in flight sends; saved once the terminal accepted it all.
    std::optional<config::ConfigImage> m_writing; // the image a running write sends
    // The image of the last write, compared with a read-back on request.
    QByteArray m_written;
    bool m_verifying = false;
    QDateTime m_scannedAt;
    bool m_notTheTerminals = false;
    can::CanConverter* m_canConverter = nullptr;
    can::ui::TCANForm* m_canForm = nullptr;
    RecentFiles m_recent;
    QMenu* m_recentMenu = nullptr;
    QLabel* m_modifiedCount = nullptr;
    ConfigHistoryKeeper* m_historyKeeper = nullptr;
    history::ui::TConfigHistoryForm* m_historyForm = nullptr;
};

} // namespace orbel::app
