/*
 * Ties the configuration pages to the terminal session, to files and to the configuration history.
 * Two pieces of state decide whether a read, an open or a close must ask first: the pages'
 * modified marks, and m_notTheTerminals, which is set while the pages hold a file or a history
 * entry. A write runs in this order: writeToDevice keeps the image, configWriteFinished marks it
 * saved, restartAfterWriteFinished offers a check, and onVerificationRead compares the read copy
 * with the written bytes. Key ID and CAN scan buttons send session requests, and their replies
 * fill the model.
 */
#include "app/ConfigurationDesk.h"

#include "app/TMainForm.h"
#include "app/ToolWindows.h"
#include "can/CanConverter.h"
#include "can/CanScan.h"
#include "can/ui/TCANForm.h"
#include "config/sections/CanTab.h"
#include "config/io/ConfigFile.h"
#include "config/io/ConfigImage.h"
#include "config/model/FormState.h"
#include "config/model/ModelViews.h"
#include "config/model/NumberedControls.h"
#include "config/sections/OneWireRules.h"
#include "config/model/ResetDefaults.h"
#include "config/io/SettingsJson.h"
#include "config/ui/ConfigPages.h"
#include "config/ui/ModifiedMarks.h"
#include "core/FileChooser.h"
#include "core/ProgramVersion.h"
#include "core/Prompts.h"
#include "core/SaveFile.h"
#include "history/ConfigHistoryKeeper.h"
#include "history/ui/TConfigHistoryForm.h"
#include "eventlog/ui/TEventLogReaderForm.h"
#include "link/Identity.h"
#include "link/SafeName.h"
#include "link/TerminalSession.h"

#include <QAbstractButton>
#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include <algorithm>
#include <utility>

namespace orbel::app {
namespace {

constexpr int kKeyIdTargets = 7; // four iButton keys, three identification sensors
// confirmClose asks this with three answers: save, close anyway, or stay.
const QString kCloseUnsavedQuestion =
    QStringLiteral("Изменённые параметры не сохранены. Закрыть программу без сохранения?");

} // namespace

ConfigurationDesk::ConfigurationDesk(TerminalSession& session, TMainForm& main, Prompts& prompts,
                                     FileChooser& files)
    : m_session(session)
    , m_main(main)
    , m_prompts(prompts)
    , m_files(files)
    , m_form(m_model, prompts)
    , m_recent(QDir(main.settingsFolder()).filePath(QStringLiteral("Folders.ini")), QStringLiteral("Recent/ConfigFiles"))
{
    // The model opens with the window's initial values, which for a few
    // settings are not their reset values.
    m_pages = std::make_unique<config::ui::ConfigPages>(m_form, main.pageArea());

    m_eventLogViewer = new eventlog::TEventLogReaderForm(prompts, files);
    MakeToolWindow(*m_eventLogViewer, main);
    // Big enough for the record panels side by side, within the screen.
    FitOnScreen(*m_eventLogViewer, QSize(1100, 700));

    // These checks hold this desk, so the destructor clears the discard and read checks.
    main.setDiscardCheck([this] { return m_pages->confirmDiscard(); });
    main.setCloseCheck([this] { return confirmClose(); });
    main.setReadCheck([this] { return confirmReplace(); });
    session.setAutomaticReadCheck([this] { return confirmReplace(); });
    connect(&session, &TerminalSession::configWriteFinished, this, [this](bool ok) {
        // m_writing holds the image just sent, so only its values are marked saved. It is reset on
        // every finish, so a later finish with no write marks nothing.
        if (ok && m_writing) {
            m_pages->marks().markSaved(*m_writing);
            m_notTheTerminals = false;
        }
        m_writing.reset();
    });
    // Queued: the question must not run inside the receive path that
    // reported the terminal's return.
    connect(&session, &TerminalSession::restartAfterWriteFinished, this, [this](bool back) {
        // Without the terminal's return, the written bytes are dropped and no check is offered.
        if (back)
            offerVerification();
        else
            m_written.clear();
    }, Qt::QueuedConnection);
    // Every read finish reaches onVerificationRead, which does nothing unless a check read is
    // running.
    connect(&session, &TerminalSession::configReadFinished, this, &ConfigurationDesk::onVerificationRead);
    connect(&session, &TerminalSession::configImageReceived, this, &ConfigurationDesk::applyReadImage);
    // Whatever broke the read, the pages still hold what they held: say so.
    connect(&session, &TerminalSession::configReadFinished, this, [this](bool ok) {
        if (!ok)
            m_session.addMessage(QStringLiteral("конфигурация не считана: на страницах прежние значения"));
    });
    // The keeper stores images in the history, and the form shows them, refreshing only while
    // visible.
    m_historyKeeper = new ConfigHistoryKeeper(session, ConfigHistory(), this);
    m_historyForm = new history::ui::TConfigHistoryForm(
        m_model, [this] { return terminalModel(); },
        [this](const QString& name) { return m_pages->settingName(name); });
    MakeToolWindow(*m_historyForm, main);
    m_historyForm->setHistory(m_historyKeeper->history());
    connect(m_historyKeeper, &ConfigHistoryKeeper::kept, m_historyForm, [this] {
        if (m_historyForm->isVisible())
            m_historyForm->refresh();
    });
    connect(m_historyForm, &history::ui::TConfigHistoryForm::openRequested, this,
            &ConfigurationDesk::openHistoryEntry);
    connect(&m_model, &config::SettingsModel::valueChanged, m_historyForm,
            &history::ui::TConfigHistoryForm::pagesChanged);
    // The view the link and the model give the pages is not an edit.
    connect(&session, &TerminalSession::modelDetected, this, [this] {
        m_pages->marks().takeOver([this] {
            config::ApplyModelView(m_model, terminalModel(), hardwareVersion());
        });
        m_pages->setModelView(terminalModel(), hardwareVersion());
    });
    // A disconnection goes back to the general view; the "ID" buttons work only on a link.
    connect(&session, &TerminalSession::configurationViewEnabled, this, [this](bool connected) {
        m_pages->marks().takeOver([&] { config::SetConfigurationView(m_model, connected, captionBase()); });
        if (!connected)
            m_pages->setModelView(TerminalModel::None, {});
    });
    // Key ID targets 1 to 7, each with its own button. A target whose button is missing is
    // skipped.
    for (int target = 1; target <= kKeyIdTargets; ++target) {
        if (auto* button = qobject_cast<QAbstractButton*>(m_pages->widget(config::kIDSensorButton(target))))
            connect(button, &QAbstractButton::clicked, this, [this, target] { m_session.requestKeyId(target); });
    }
    if (auto* scan = qobject_cast<QAbstractButton*>(m_pages->widget(config::Ctl<"ScanCANButton">))) {
        connect(scan, &QAbstractButton::clicked, this, [this] {
            // ScanStarted is applied to the model before the request goes out.
            can::ScanStarted(m_model);
            m_session.requestCanScan();
        });
    }
    m_canConverter = new can::CanConverter(session, this);
    m_canForm = new can::ui::TCANForm(*m_canConverter);
    MakeToolWindow(*m_canForm, main);
    for (const char* name : {"BitBtn1", "CANViewButton"}) {
        if (auto* button = qobject_cast<QAbstractButton*>(m_pages->widget(QLatin1String(name)))) {
            connect(button, &QAbstractButton::clicked, this, [this] { BringToFront(*m_canForm); });
        }
    }
    connect(&session, &TerminalSession::canScanReceived, this, [this] {
        // The reply time is kept for the saved file's name and its CSV.
        m_scannedAt = QDateTime::currentDateTimeUtc();
        can::ScanCompleted(m_model, can::SnapshotFrames(m_session.replies()));
    });
    if (auto* save = qobject_cast<QAbstractButton*>(m_pages->widget(can::kSaveScanButton)))
        connect(save, &QAbstractButton::clicked, this, &ConfigurationDesk::saveScan);
    connect(&session, &TerminalSession::keyIdReceived, this, [this](int target, const QString& hex) {
        // A reply for a target outside 1 to 7 is ignored.
        if (target >= 1 && target <= kKeyIdTargets)
            m_form.setValue(config::KeyIdentifierEdit(target), hex);
    });
    connect(&main, &TMainForm::calibrationControlsRequested, this,
            [this] { m_pages->revealCalibrationControls(); });
    // A permanent part of the status bar: a menu item's status tip does not replace it.
    m_modifiedCount = new QLabel(&m_main);
    m_modifiedCount->setObjectName(QStringLiteral("ModifiedCountLabel"));
    m_main.statusBar()->addPermanentWidget(m_modifiedCount);
    // Hidden until a modified count above zero arrives.
    m_modifiedCount->hide();
    connect(&m_pages->marks(), &config::ui::ModifiedMarks::countChanged, this, [this](int count) {
        m_modifiedCount->setText(QStringLiteral("Изменено параметров: %1").arg(count));
        m_modifiedCount->setVisible(count > 0);
    });

    // A menu action the main form lacks is skipped, not connected.
    const auto on = [this](const char* name, auto&& slot) {
        if (QAction* action = m_main.menuAction(QLatin1String(name)))
            connect(action, &QAction::triggered, this, std::forward<decltype(slot)>(slot));
    };
    on("WriteConfigItem", [this] { writeToDevice(); });
    on("OpenFileConfigItem", [this] { openFile(); });
    on("SaveFileConfigItem", [this] { saveFile(); });
    on("DefaultItem", [this] { resetToDefaults(); });
    if (auto* fileConfig = m_main.menuBar()->findChild<QMenu*>(QStringLiteral("FileConfig"))) {
        // Rebuilt each time it is about to open, and filled once now.
        m_recentMenu = fileConfig->addMenu(QStringLiteral("Недавние файлы"));
        m_recentMenu->setObjectName(QStringLiteral("RecentConfigMenu"));
        connect(m_recentMenu, &QMenu::aboutToShow, this, &ConfigurationDesk::fillRecentMenu);
        fillRecentMenu();
    }
    on("ConfigHistoryItem", [this] {
        // The history is narrowed to the session's key only while a port is open.
        m_historyForm->showFor(m_session.flags().portOpen ? SessionHistoryKey(m_session) : QString());
        BringToFront(*m_historyForm);
    });
    on("EventLogViewerItem", [this] { ToggleToolWindow(*m_eventLogViewer); });
}

ConfigurationDesk::~ConfigurationDesk()
{
    m_main.setDiscardCheck({});
    m_main.setReadCheck({});
    m_session.setAutomaticReadCheck({});
}

TerminalModel ConfigurationDesk::terminalModel() const
{
    return m_session.flags().model;
}

QString ConfigurationDesk::hardwareVersion() const
{
    // Decoded from the last identity reply the session holds.
    return DecodeIdentity(m_session.replies().ident).hardware;
}

void ConfigurationDesk::applyReadImage(const QByteArray& image)
{
    // A read image replaces the model, and the pages then match the terminal, so nothing counts as
    // modified.
    config::ApplyConfigImage(m_model, config::ConfigImageFrom(image), terminalModel());
    m_pages->marks().markSaved();
    m_notTheTerminals = false;
    // The bus scan needs the terminal's own CAN settings first.
    m_model.setEnabled(config::Ctl<"ScanCANButton">, true);
}

void ConfigurationDesk::writeToDevice()
{
    config::ConfigImage image{};
    // When the image cannot be built, nothing is sent and no state changes.
    if (!config::BuildConfigImage(m_model, image, m_prompts, terminalModel()))
        return;
    reportFmsFrames();
    m_writing = image;
    m_written = QByteArray(reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size()));
    // A refused write clears both copies, so no marks and no check follow.
    if (!m_session.writeConfig(m_written)) {
        m_writing.reset();
        m_written.clear();
    }
}

void ConfigurationDesk::reportFmsFrames()
{
    // FMS rows take their identifiers from the scanned frames: say how many there were.
    const auto& snapshot = m_model.formState().can.snapshot;
    // Reported only in FMS filter mode with a non-empty scan.
    if (config::CurrentCanFilterMode(m_model) == config::CanFilterMode::Fms && !snapshot.empty())
        m_session.addDebugLine(QStringLiteral("Полученно %1").arg(snapshot.size()));
}

void ConfigurationDesk::saveScan()
{
    // The name is the safe IMEI part, the scan time as _yyyyMMdd-HHmmss, then _canscan.csv, in the
    // working folder.
    const QString proposed = QDir(m_session.workingDirectory())
                                 .filePath(SafeNameComponent(m_session.imeiRaw()) + m_scannedAt.toString(QStringLiteral("_yyyyMMdd-HHmmss")) + QStringLiteral("_canscan.csv"));
    const QString path = m_files.saveFile(QStringLiteral("Сохранить скан"), QStringLiteral("CSV (*.csv)"), proposed);
    // A cancelled dialog saves nothing.
    if (path.isEmpty())
        return;
    const QByteArray csv = can::ScanCsv(m_model.formState().can.snapshot, m_scannedAt);
    if (QString error; !SaveWhole(path, csv, &error)) {
        m_session.notify(Notice::warning(CannotSaveText(path, error)));
        return;
    }
    m_session.addMessage(QStringLiteral("скан шины CAN сохранён: ") + path);
}

void ConfigurationDesk::offerVerification()
{
    // No check is offered without written bytes or without a connected link.
    if (m_written.isEmpty() || m_session.connectionState() != ConnectionState::Connected)
        return;
    if (!m_prompts.question(QStringLiteral("Проверка записи"),
                            QStringLiteral("Считать конфигурацию из устройства и сравнить с записанной?"))) {
        m_written.clear();
        return;
    }
    // m_verifying is true only when the check read started. When the session refuses it, the
    // written bytes are dropped.
    m_verifying = m_session.readConfigCopy();
    if (!m_verifying)
        m_written.clear();
}

void ConfigurationDesk::onVerificationRead(bool ok)
{
    if (!m_verifying)
        return;
    m_verifying = false;
    // The written bytes are taken and emptied whatever the result, so one check uses them only
    // once.
    const QByteArray written = std::exchange(m_written, QByteArray());
    if (!ok) {
        m_session.notify(Notice::warning(QStringLiteral("Не удалось считать конфигурацию для проверки записи")));
        return;
    }
    const QByteArray read = m_session.configImage();
    // The read copy is kept in the history before the comparison.
    m_historyKeeper->keep(read);
    if (read == written) {
        m_session.addMessage(QStringLiteral("конфигурация в устройстве совпадает с записанной"));
        return;
    }
    // Differing bytes that belong to no setting give no line, and the warning then speaks of
    // service bytes.
    const QStringList lines = config::DiffConfigImages(config::ConfigImageFrom(written), config::ConfigImageFrom(read),
                                                       terminalModel(), hardwareVersion());
    for (const QString& line : lines)
        m_session.addMessage(QStringLiteral("отличается: ") + line);
    m_session.notify(Notice::warning(
        QStringLiteral("Конфигурация в устройстве отличается от записанной: %1 (см. список сообщений)")
            .arg(lines.isEmpty() ? QStringLiteral("служебные байты") : QStringLiteral("параметров %1").arg(lines.size()))));
}

bool ConfigurationDesk::confirmReplace() const
{
    // Asks only when there are edits, or when the pages hold a file or history entry not written
    // to the terminal.
    if (m_pages->marks().count() == 0 && !m_notTheTerminals)
        return true;
    return m_prompts.question(kWarningTitle, config::ui::kUnsavedQuestion);
}

void ConfigurationDesk::openFile()
{
    loadFile(m_files);
}

void ConfigurationDesk::openRecentFile(const QString& path)
{
    // A FileChooser built from the path, so the load asks no dialog. A path that is no longer a
    // file is removed from the list after the attempt.
    GivenPath file(path);
    loadFile(file);
    if (!QFileInfo(path).isFile())
        m_recent.remove(path);
}

void ConfigurationDesk::loadFile(FileChooser& files)
{
    if (!m_pages->confirmDiscard())
        return;
    config::ConfigImage image{};
    QString chosen;
    // Only a loaded file marks the pages saved. It sets m_notTheTerminals, so a later read asks
    // first.
    if (config::LoadConfigFile(m_model, image, m_prompts, files, terminalModel(), &chosen)) {
        m_pages->marks().markSaved();
        m_notTheTerminals = true;
        m_recent.add(chosen);
    }
}

void ConfigurationDesk::fillRecentMenu()
{
    m_recentMenu->clear();
    const QStringList paths = m_recent.paths();
    for (int i = 0; i < paths.size(); ++i) {
        // The & makes the item's number its key. The full path is shown as a tooltip and a status
        // tip, with native separators.
        QAction* item = m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(paths[i]).fileName()));
        item->setToolTip(QDir::toNativeSeparators(paths[i]));
        item->setStatusTip(item->toolTip());
        connect(item, &QAction::triggered, this, [this, path = paths[i]] { openRecentFile(path); });
    }
    if (paths.isEmpty()) {
        // An empty list shows one disabled item and no clear command.
        m_recentMenu->addAction(QStringLiteral("(нет)"))->setEnabled(false);
        return;
    }
    m_recentMenu->addSeparator();
    connect(m_recentMenu->addAction(QStringLiteral("Очистить список")), &QAction::triggered, this,
            [this] { m_recent.clear(); });
}

void ConfigurationDesk::saveFile()
{
    config::ConfigImage image{};
    // The proposed name depends on whether a port is open and on the device type text.
    const QString proposed =
        config::ProposedConfigFileName(m_session.flags().portOpen, SafeNameComponent(m_session.deviceTypeRaw()));
    QString chosen;
    if (config::SaveConfigFile(m_model, image, m_prompts, m_files, proposed, terminalModel(), &chosen)) {
        reportFmsFrames();
        m_recent.add(chosen);
        // Everything the pages hold is in the file now: a read loses nothing.
        m_pages->marks().markSaved();
        m_notTheTerminals = false;
    }
}

// Closing over unsaved edits: saved to a file first, closed without them, or
// kept open ("Нет", also when the save was cancelled or failed).
bool ConfigurationDesk::confirmClose()
{
    if (m_pages->marks().count() == 0)
        return true;
    switch (m_prompts.saveQuestion(kWarningTitle, kCloseUnsavedQuestion)) {
    case Prompts::SaveAnswer::Save:
        saveFile();
        // A cancelled or failed save leaves the marks in place, so the close is refused.
        return m_pages->marks().count() == 0;
    case Prompts::SaveAnswer::GoOn: return true;
    case Prompts::SaveAnswer::Stay: break;
    }
    return false;
}

void ConfigurationDesk::setHistory(const ConfigHistory& history)
{
    m_historyKeeper->setHistory(history);
    m_historyForm->setHistory(history);
}

void ConfigurationDesk::openHistoryEntry(const HistoryEntry& entry)
{
    // Unsaved edits are confirmed before the entry replaces them.
    if (!m_pages->confirmDiscard())
        return;
    config::ConfigImage image{};
    // A non-empty problem text means the entry could not be read, and the model is left untouched.
    if (const QString problem = config::ReadConfigFileImage(entry.path, image); !problem.isEmpty()) {
        m_prompts.warning(kWarningTitle, problem);
        return;
    }
    config::ApplyConfigImage(m_model, image, terminalModel());
    m_pages->marks().markSaved();
    // Written to the terminal only by "Загрузить в устройство".
    m_notTheTerminals = true;
    m_session.addMessage(QStringLiteral("конфигурация открыта из истории: ") + entry.path);
}

void ConfigurationDesk::resetToDefaults()
{
    // The reset follows the button's own path for the current model and hardware version.
    config::DefaultButtonClick(m_form, terminalModel(), hardwareVersion());
}

} // namespace orbel::app
