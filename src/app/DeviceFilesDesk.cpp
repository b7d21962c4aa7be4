#include "app/DeviceFilesDesk.h"

#include "app/TMainForm.h"
#include "core/FileChooser.h"
#include "core/Prompts.h"
#include "device_files/FuelLimitsTransfer.h"
#include "link/TerminalSession.h"

#include <QAction>
#include <QProgressBar>

#include <algorithm>
#include <limits>

namespace orbel::app {

using devicefiles::FuelLimitsTransfer;
using devicefiles::kFuelLimitsFilter;

DeviceFilesDesk::DeviceFilesDesk(TerminalSession& session, TMainForm& main, Prompts& prompts, FileChooser& files)
    : m_main(main)
    , m_prompts(prompts)
    , m_files(files)
    , m_fuelLimits(new FuelLimitsTransfer(session, this))
    , m_fuelProgress(new QProgressBar(&main))
{
    m_fuelProgress->setObjectName(QStringLiteral("FuelLimitsProgressBar"));
    m_fuelProgress->setAccessibleName(QStringLiteral("Загрузка лимитов топлива"));
    m_fuelProgress->hide();

    connect(m_fuelLimits, &FuelLimitsTransfer::progress, this, &DeviceFilesDesk::showProgress);
    connect(m_fuelLimits, &FuelLimitsTransfer::finished, m_fuelProgress, &QWidget::hide);
    connect(m_fuelLimits, &FuelLimitsTransfer::warning, this,
            [this](const QString& text) { m_prompts.warning(kWarningTitle, text); });
    connect(m_fuelLimits, &FuelLimitsTransfer::information, this,
            [this](const QString& text) { m_prompts.information(kWarningTitle, text); });
    connect(main.menuAction(QStringLiteral("FuelLimitsUploadItem")), &QAction::triggered, this,
            &DeviceFilesDesk::uploadFuelLimits);
    connect(main.menuAction(QStringLiteral("FuelLimitsDownloadItem")), &QAction::triggered, this,
            [this] { m_fuelLimits->download(); });
}

DeviceFilesDesk::~DeviceFilesDesk() = default;

void DeviceFilesDesk::uploadFuelLimits()
{
    const QString path = m_files.openFile(QStringLiteral("Открыть"), kFuelLimitsFilter, {});
    if (!path.isEmpty())
        m_fuelLimits->upload(path);
}

void DeviceFilesDesk::showProgress(qint64 bytes, qint64 total)
{
    // The bar counts in kilobytes past what an int holds.
    const int scale = total > std::numeric_limits<int>::max() ? 1024 : 1;
    m_fuelProgress->setRange(0, int(total / scale));
    m_fuelProgress->setValue(int(bytes / scale));
    m_fuelProgress->setAccessibleDescription(QString::number(bytes) + QStringLiteral(" / ") + QString::number(total));
    if (!m_fuelProgress->isVisible()) {
        const QSize size(std::min(400, m_main.width() / 2), m_fuelProgress->sizeHint().height());
        m_fuelProgress->setGeometry(QRect(QPoint((m_main.width() - size.width()) / 2, (m_main.height() - size.height()) / 2), size));
        m_fuelProgress->raise();
        m_fuelProgress->show();
    }
}

} // namespace orbel::app
