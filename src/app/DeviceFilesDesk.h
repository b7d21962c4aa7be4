#pragma once

#include <QObject>

class QProgressBar;

namespace orbel {
class FileChooser;
class Prompts;
class FuelLimitsTransfer;
class TerminalSession;
namespace devicefiles {
namespace ui {
class TAccelProfForm;
}
} // namespace devicefiles
} // namespace orbel

namespace orbel::app {

class TMainForm;

// Ties the device file engines to the main window: the menu "Лимиты
// топлива" (upload with its progress bar centred in the main window, and
// download into a ".db" file) and the acceleration profile viewer of
// "Анализ данных", which offers the profiles of the last download.
class DeviceFilesDesk : public QObject {
    Q_OBJECT
public:
    DeviceFilesDesk(TerminalSession& session, TMainForm& main, Prompts& prompts, FileChooser& files);
    ~DeviceFilesDesk() override;

    FuelLimitsTransfer& fuelLimits() { return *m_fuelLimits; }

    devicefiles::ui::TAccelProfForm* profileForm() const { return m_profileForm; }

    // "Загрузить в устройство из файла": choose the file and send it.
    void uploadFuelLimits();
    // "Профиль ускорения": shows the viewer when hidden, closes it when shown.
    void toggleProfileViewer();

private:
    void showProgress(qint64 bytes, qint64 total);
    void offerLastProfiles();

    TerminalSession& m_session;
    TMainForm& m_main;
    FileChooser& m_files;
    FuelLimitsTransfer* m_fuelLimits;
    QProgressBar* m_fuelProgress;
    devicefiles::ui::TAccelProfForm* m_profileForm;
};

} // namespace orbel::app
