/*
 * Wires the fuel limit transfer and the acceleration profile viewer into the main window's menus.
 * Upload asks for a file and hands the path to the transfer object. The transfer's progress signal
 * sizes and centres a progress bar over the main window, and its finished signal hides the bar;
 * download goes straight to the transfer. The viewer is given a file list at construction, after
 * each finished profile download, and whenever the menu item brings it up.
 */
#include "app/DeviceFilesDesk.h"

#include "app/TMainForm.h"
#include "app/ToolWindows.h"
#include "core/FileChooser.h"
#include "core/Prompts.h"
#include "device_files/AccelProfile.h"
#include "link/FuelLimitsTransfer.h"
#include "device_files/ui/TAccelProfForm.h"
#include "link/FileReads.h"
#include "link/TerminalSession.h"

#include <QAction>
#include <QProgressBar>

#include <algorithm>
#include <limits>

namespace orbel::app {


// The bar's parent is the main window itself, with no layout, so showProgress places it by hand;
// it stays hidden until the first progress report.
DeviceFilesDesk::DeviceFilesDesk(TerminalSession& session, TMainForm& main, Prompts& prompts, FileChooser& files)
    : m_session(session)
    , m_main(main)
    , m_files(files)
    , m_fuelLimits(new FuelLimitsTransfer(session, this))
    , m_fuelProgress(new QProgressBar(&main))
    , m_profileForm(new devicefiles::ui::TAccelProfForm(prompts, files, &main))
{
    m_fuelProgress->setObjectName(QStringLiteral("FuelLimitsProgressBar"));
    m_fuelProgress->setAccessibleName(QStringLiteral("Загрузка лимитов топлива"));
    m_fuelProgress->hide();
    MakeToolWindow(*m_profileForm, main);

    connect(m_fuelLimits, &FuelLimitsTransfer::progress, this, &DeviceFilesDesk::showProgress);
    // Hiding on finish means the next transfer's first report takes the not-visible branch and
    // centres the bar again.
    connect(m_fuelLimits, &FuelLimitsTransfer::finished, m_fuelProgress, &QWidget::hide);
    // Actions are found by object name, the same names the main menu rows give their items.
    connect(main.menuAction(QStringLiteral("FuelLimitsUploadItem")), &QAction::triggered, this,
            &DeviceFilesDesk::uploadFuelLimits);
    connect(main.menuAction(QStringLiteral("FuelLimitsDownloadItem")), &QAction::triggered, this,
            [this] { m_fuelLimits->download(); });

    // This is the viewer item of "Анализ данных", not AccelProfileItem of the read menu.
    connect(main.menuAction(QStringLiteral("AccelProfViewerItem")), &QAction::triggered, this,
            &DeviceFilesDesk::toggleProfileViewer);
    // Only a finished AccelProfiles download refreshes the viewer's list; other kinds leave it as
    // it was.
    connect(&session, &TerminalSession::downloadFinished, this, [this](DownloadKind kind) {
        if (kind == DownloadKind::AccelProfiles)
            offerLastProfiles();
    });
    // At start-up the session may have no download yet, and then the list comes from the files
    // found in the working directory.
    offerLastProfiles();
}

DeviceFilesDesk::~DeviceFilesDesk() = default;

void DeviceFilesDesk::uploadFuelLimits()
{
    const QString path = m_files.openFile(QStringLiteral("Открыть"), kFuelLimitsFilter, {});
    if (!path.isEmpty())
        m_fuelLimits->upload(path);
}

void DeviceFilesDesk::toggleProfileViewer()
{
    // A visible but minimized viewer counts as hidden, so the item refreshes and raises it rather
    // than closing it.
    if (m_profileForm->isVisible() && !m_profileForm->isMinimized()) {
        m_profileForm->close();
        return;
    }
    offerLastProfiles();
    BringToFront(*m_profileForm);
}

// The download of this run if there was one, else the newest folder of
// profiles in the data folder.
void DeviceFilesDesk::offerLastProfiles()
{
    QStringList files = m_session.lastDownload(DownloadKind::AccelProfiles).files;
    if (files.isEmpty())
        files = devicefiles::LastDownloadedProfiles(m_session.workingDirectory());
    m_profileForm->setLastDownload(files);
}

// Example: total 3,000,000,000 exceeds 2,147,483,647, so scale is 1024, the range becomes
// 0..2,929,687, and 1,500,000,000 bytes shows as 1,464,843; the accessible text keeps the exact
// byte counts.
void DeviceFilesDesk::showProgress(qint64 bytes, qint64 total)
{
    // The bar counts in kilobytes past what an int holds.
    const int scale = total > std::numeric_limits<int>::max() ? 1024 : 1;
    m_fuelProgress->setRange(0, int(total / scale));
    m_fuelProgress->setValue(int(bytes / scale));
    m_fuelProgress->setAccessibleDescription(QString::number(bytes) + QStringLiteral(" / ") + QString::number(total));
    if (!m_fuelProgress->isVisible()) {
        // Width is 400 or half the main window, whichever is less. For a 600×400 window it is 300
        // wide at x = 150, with y = (400 − height) / 2. This is done only when the bar appears, so
        // it does not follow a resize during a transfer.
        const QSize size(std::min(400, m_main.width() / 2), m_fuelProgress->sizeHint().height());
        m_fuelProgress->setGeometry(QRect(QPoint((m_main.width() - size.width()) / 2, (m_main.height() - size.height()) / 2), size));
        m_fuelProgress->raise();
        m_fuelProgress->show();
    }
}

} // namespace orbel::app
