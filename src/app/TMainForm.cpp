/*
 * The program's main window. It holds the identity panel, the connect button, the message memo and
 * the tab page area, builds the menu bar from the shared table, and creates and owns the tool
 * windows. TerminalSession signals fill the identity labels, switch between the connected and
 * autonomous captions, and drive menu state. Menu actions are wired by name to session commands or
 * windows. updateMenuStates recomputes every enabled flag from m_busyFree, m_connected, the
 * terminal model and session flags, and each state change calls it. Busy checks registered by
 * other objects, plus the optional discard and close checks, can veto disconnecting and closing.
 */
#include "app/TMainForm.h"

#include "core/ui/ValueLabel.h"

#include "app/MainMenus.h"
#include "app/OperatorManual.h"
#include "core/ProgramVersion.h"
#include "app/Styles.h"
#include "app/TStyleForm.h"
#include "app/ToolWindows.h"
#include "app/WindowGeometry.h"
#include "config/model/ModelViews.h"
#include "core/Clipboard.h"
#include "core/FileChooser.h"
#include "core/Prompts.h"
#include "telemetry/Telemetry.h"
#include "telemetry/ui/TTelemetriaForm.h"
#include "link/Identity.h"
#include "link/TerminalSession.h"
#include "link/ui/IdentityLabels.h"
#include "link/ui/TCSDForm.h"
#include "telemetry/ui/StateColours.h"
#include "link/ui/TDebugForm.h"
#include "link/ui/TLogForm.h"
#include "link/ui/TStartForm.h"
#include "update/UpdateCheck.h"
#include "update/ui/TCheckUpdateForm.h"
#include "update/ui/TShowLinkForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace orbel::app {

namespace {

const QString kConnectCaption = QStringLiteral("Подключить устройство");
const QString kDisconnectCaption = QStringLiteral("Отключить устройство");
const QString kImeiHint = QStringLiteral("Для копирования IMEI в буфер обмена, кликните мышкой на IMEI ");
// Clicks 1 to 8 on the memo are only counted, the 9th emits calibrationControlsRequested, and
// later clicks do nothing.
constexpr int kMemoClicksCounted = 8;

// Menu items that only make sense with a terminal on the line.
constexpr std::array kTerminalItems{
    "ReadConfigItem", "WriteConfigItem", "TelemetriaItem", "ViewLogItem", "RequestBalanceItem",
    "ClearEventLogItem", "ClearBasket1Item", "UpdateSoftwareMenu", "RestartDeviceItem",
    "RestartGnssItem", "FormatFlashItem",
};

// Items without a command by design, shown disabled.
const std::array<QString, 2> kDisabledByDesign{QStringLiteral("ClearBasket2Item"),
                                               QStringLiteral("TrajectoryProfileItem")};

// Menus frozen by the busy lock.
constexpr std::array kLockedMenus{
    "FileConfig", "ControlMenu", "ReadDataMenu", "AnalysisMenu", "SettingsMenu", "FuelLimitsMenu",
};

struct ServiceItem {
    const char* name;
    ServiceCommand command;
};

// Each entry is wired in connectMenus to serviceCommand with its command. FormatSdItem is not a
// terminal item; its enabled state comes from the model view.
constexpr std::array kServiceItems{
    ServiceItem{"ClearBasket1Item", ServiceCommand::ClearBasket1},
    ServiceItem{"ClearEventLogItem", ServiceCommand::ClearEventLog},
    ServiceItem{"RestartDeviceItem", ServiceCommand::RestartTerminal},
    ServiceItem{"RestartGnssItem", ServiceCommand::RestartGnss},
    ServiceItem{"FormatFlashItem", ServiceCommand::FormatFlash},
    ServiceItem{"FormatSdItem", ServiceCommand::FormatSdCard},
};

} // namespace

TMainForm::TMainForm(TerminalSession& session, Prompts& prompts, FileChooser& files,
                     const QString& settingsPath, SecretStore* secrets, QWidget* parent)
    : QMainWindow(parent)
    , m_session(session)
    , m_prompts(prompts)
    , m_files(files)
    , m_settings(new ProgramSettingsStore(settingsPath, secrets, this))
{
    setObjectName(QStringLiteral("TMainForm"));
    // Number texts in editors use the comma as decimal separator.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // The stored style is applied before any widget is built. An empty one leaves the start-up
    // style in place.
    if (const QString stored = m_settings->readStyle(); !stored.isEmpty())
        applyStyle(stored);

    auto* central = new QWidget(this);
    auto* top = new QHBoxLayout;
    top->addWidget(buildInfoPanel());
    auto* right = new QVBoxLayout;
    m_startButton = new QPushButton(kConnectCaption, central);
    m_startButton->setObjectName(QStringLiteral("StartButton"));
    m_startButton->setMinimumHeight(34);
    m_memo = new QPlainTextEdit(central);
    m_memo->setObjectName(QStringLiteral("MainMemo"));
    m_memo->setReadOnly(true);
    m_memo->setAccessibleName(QStringLiteral("Сообщения"));
    // The filter sits on the viewport because a QPlainTextEdit receives mouse events there, not on
    // itself.
    m_memo->viewport()->installEventFilter(this);
    right->addWidget(m_startButton);
    right->addWidget(m_memo);
    top->addLayout(right, 1);

    m_mainPanel = new QWidget(central);
    m_mainPanel->setObjectName(QStringLiteral("MainPanel"));
    m_pages = new QTabWidget(m_mainPanel);
    m_pages->setObjectName(QStringLiteral("MainPageControl"));
    m_pages->setAccessibleName(QStringLiteral("Настройки терминала"));
    auto* panelLayout = new QVBoxLayout(m_mainPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(m_pages);

    auto* layout = new QVBoxLayout(central);
    layout->addLayout(top);
    layout->addWidget(m_mainPanel, 1);
    m_centralLayout = layout;
    setCentralWidget(central);
    // 1366 × 768 with a panel, and the same at 1.5× scaling, keep the status bar in view.
    FitOnScreen(*this, QSize(1100, 700));
    // The size and place the user left it in, where that still fits.
    RememberGeometry(*this, QDir(settingsFolder()).filePath(QStringLiteral("Windows.ini")));

    // Must come before the tool windows and connect calls, which look actions up by name in
    // m_actions.
    buildMenus();

    // Windows that live as long as the program, in creation order.
    m_debugForm = new TDebugForm(m_prompts, m_files, this);
    m_startForm = new TStartForm(m_session, this);
    m_csdForm = new TCSDForm(m_session.dataCall(), this);
    m_updateCheck = new update::UpdateCheck(*m_settings, programVersionNumber(), this);
    m_checkUpdateForm = new update::TCheckUpdateForm(*m_settings, *m_updateCheck, this);
    m_showLinkForm = new update::TShowLinkForm(this);
    m_logForm = new TLogForm(m_session, m_prompts, m_files, this);
    m_telemetry = new telemetry::Telemetry(m_session, this);
    m_telemetryForm = new telemetry::TTelemetriaForm(*m_telemetry, m_files, this);
    m_styleForm = new TStyleForm(this);
    for (QWidget* window : {static_cast<QWidget*>(m_debugForm), static_cast<QWidget*>(m_csdForm),
                            static_cast<QWidget*>(m_logForm), static_cast<QWidget*>(m_telemetryForm)})
        MakeToolWindow(*window, *this);

    // These rely on the memo, the tool windows and m_updateCheck, so they run only after all of
    // them exist.
    connectSession();
    connectMenus();
    connectUpdateCheck();

    // Reset: the held style name is the default until the settings file is
    // read in full.
    m_styleName = kDefaultStyleName;
    m_memoClicks = 0;
    // The window starts in the disconnected view, with placeholders, the autonomous caption and
    // menus updated to match.
    setConfigurationView(false);
    updateStartButton();
}

TMainForm::~TMainForm() = default;

QString TMainForm::settingsFolder() const
{
    // The folder of the program settings file; Windows.ini is kept there too.
    return QFileInfo(m_settings->file().filePath()).absolutePath();
}

QWidget* TMainForm::buildInfoPanel()
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("InfoPanel"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAccessibleName(QStringLiteral("Информация об устройстве"));
    auto* grid = new QGridLayout(panel);
    for (int i = 0; i < kIdentityLabelCount; ++i) {
        const auto& row = kIdentityLabels[std::size_t(i)];
        const QString caption = QString::fromUtf8(row.caption);
        auto* name = new QLabel(caption + QLatin1Char(':'), panel);
        QLabel* value = orbel::ui::MakeValueLabel(name, panel);
        value->setText(kIdentityPlaceholder);
        value->setObjectName(QLatin1String(row.objectName));
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        // Room for 18 digits, so the panel keeps its size when a terminal connects;
        // a longer text widens the column rather than being cut.
        grid->setColumnMinimumWidth(1, QFontMetrics(bold).horizontalAdvance(QString(18, u'0')));
        grid->addWidget(name, i, 0);
        grid->addWidget(value, i, 1);
        m_identity[std::size_t(i)] = value;
    }
    QLabel* imei = m_identity[kLabelImei];
    imei->setToolTip(kImeiHint);
    imei->setCursor(Qt::PointingHandCursor);
    // The IMEI label takes no text selection; a mouse release on it reaches eventFilter and copies
    // the whole IMEI.
    imei->setTextInteractionFlags(Qt::NoTextInteraction);
    imei->installEventFilter(this);
    grid->setColumnStretch(1, 1);
    m_infoPanel = panel;
    return panel;
}

void TMainForm::buildMenus()
{
    // Keys are the table's names. Menus' own actions are plain QActions, while items and commands
    // are MenuItemActions.
    m_actions = buildMainMenu(menuBar());
    menuAction(QStringLiteral("SystemFormatItem"))->setVisible(false);
    // The debug window's item stays hidden; Ctrl+Shift+D reaches it.
    menuAction(QStringLiteral("DebugButton"))->setVisible(false);
    auto* debugShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+D")), this);
    connect(debugShortcut, &QShortcut::activated, this, &TMainForm::toggleDebugWindow);
}

void TMainForm::connectSession()
{
    TerminalSession* s = &m_session;
    connect(s, &TerminalSession::message, m_memo, &QPlainTextEdit::appendPlainText);
    connect(s, &TerminalSession::debugLine, m_debugForm, &TDebugForm::addDebugLine);
    // Queued: a notice from inside the receive path or the tick is shown once
    // that has returned.
    connect(s, &TerminalSession::notice, this, [this](const Notice& notice) { m_prompts.notify(notice); },
            Qt::QueuedConnection);
    connect(s, &TerminalSession::configurationViewEnabled, this, &TMainForm::setConfigurationView);
    connect(s, &TerminalSession::identityReceived, this, &TMainForm::showIdentity);
    connect(s, &TerminalSession::modelDetected, this, [this] {
        setConfigurationView(true);
        applyModelView();
    });
    connect(s, &TerminalSession::connectionStateChanged, this, &TMainForm::updateStartButton);
    connect(s, &TerminalSession::menuStateChanged, this, &TMainForm::updateMenuStates);
    // setBusyLock's argument means free, so disconnecting releases the lock and unfreezes the
    // locked menus.
    connect(s, &TerminalSession::disconnecting, this, [this] { setBusyLock(true); });
    connect(s, &TerminalSession::searchClosed, this, &TMainForm::onSearchClosed);
    // The pages take no edits while a read is about to replace them.
    const auto fill = [this](bool filling) {
        m_pagesFilling = filling;
        m_mainPanel->setEnabled(m_busyFree && !m_pagesFilling);
    };
    connect(s, &TerminalSession::configReadStarted, this, [fill] { fill(true); });
    connect(s, &TerminalSession::configReadFinished, this, [fill] { fill(false); });
    connect(s, &TerminalSession::disconnected, this, [fill] { fill(false); });
}

void TMainForm::connectMenus()
{
    const auto on = [this](const char* name, auto&& slot) {
        connect(menuAction(QLatin1String(name)), &QAction::triggered, this, std::forward<decltype(slot)>(slot));
    };
    QMenu* fileConfig = menuBar()->findChild<QMenu*>(QStringLiteral("FileConfig"));
    connect(fileConfig, &QMenu::aboutToShow, m_memo, [this] { m_memo->setFocus(); });

    on("ReadConfigItem", [this] {
        // With no read check set, the read starts at once; a check returning false cancels it.
        if (!m_readCheck || m_readCheck())
            m_session.readConfig();
    });
    on("ViewLogItem", [this] { toggleWindow(m_logForm); });
    on("TelemetriaItem", [this] { toggleWindow(m_telemetryForm); });
    on("RequestBalanceItem", [this] { m_session.requestBalance(); });
    on("CSDItem", [this] { toggleWindow(m_csdForm); });
    for (const ServiceItem& item : kServiceItems)
        on(item.name, [this, command = item.command] { m_session.serviceCommand(command); });
    on("AccelProfileItem", [this] { m_session.readAccelProfiles(); });
    on("RawMeasurementsItem", [this] { m_session.readRawMeasurements(); });
    on("EphemerisItem", [this] { m_session.readEphemerides(); });
    on("StyleItem", [this] { m_styleForm->showFor(m_styleName); });
    on("Help1", [this] { openOperatorManual(); });
    on("DebugButton", [this] { toggleDebugWindow(); });

    connect(m_startButton, &QPushButton::clicked, this, &TMainForm::startButtonClick);
    connect(m_styleForm, &TStyleForm::styleChosen, this, &TMainForm::onStyleChosen);
}

void TMainForm::start()
{
    show();
    m_startForm->show();
}

void TMainForm::addBusyCheck(QObject* owner, std::function<bool()> check)
{
    m_busyChecks.emplace_back(owner, std::move(check));
    // The check is dropped when its owner is destroyed, so busyAllows never calls into a deleted
    // object.
    connect(owner, &QObject::destroyed, this, [this, owner] {
        std::erase_if(m_busyChecks, [owner](const auto& entry) { return entry.first == owner; });
    });
}

bool TMainForm::busyAllows() const
{
    // With no checks registered, all_of returns true and nothing is blocked.
    return std::all_of(m_busyChecks.begin(), m_busyChecks.end(), [](const auto& entry) { return entry.second(); });
}

void TMainForm::startButtonClick()
{
    // Any state other than Connected opens the search window. When connected, the discard check is
    // asked only after all busy checks allow it, and disconnecting needs both.
    if (m_session.connectionState() != ConnectionState::Connected)
        m_startForm->show();
    else if (busyAllows() && (!m_discardCheck || m_discardCheck()))
        m_session.disconnectByUser();
}

void TMainForm::setConfigurationView(bool connected)
{
    m_connected = connected;
    // Clearing the model and hardware version makes ModelMenuView see no terminal.
    if (!connected) {
        showPlaceholders();
        m_terminalModel = TerminalModel::None;
        m_hardwareVersion.clear();
    }
    setWindowTitle(captionBase() + (connected ? config::kInteractiveSuffix : config::kAutonomousSuffix));
    m_infoPanel->setEnabled(connected);
    updateMenuStates();
}

void TMainForm::applyModelView()
{
    m_terminalModel = m_session.flags().model;
    // Read from the identity label, so it is the placeholder text unless showIdentity has filled
    // the labels.
    m_hardwareVersion = m_identity[kLabelHardware]->text();
    updateMenuStates();
}

void TMainForm::setBusyLock(bool free)
{
    m_busyFree = free;
    m_mainPanel->setEnabled(m_busyFree && !m_pagesFilling);
    updateMenuStates();
}

void TMainForm::updateMenuStates()
{
    const auto set = [this](const char* name, bool enabled) {
        menuAction(QLatin1String(name))->setEnabled(enabled);
    };
    for (const char* name : kLockedMenus)
        set(name, m_busyFree);
    for (const char* name : kTerminalItems)
        set(name, m_connected);
    set("ReadDataMenu", m_busyFree && m_connected && m_session.dataReadMenuEnabled());
    set("FuelLimitsMenu", m_busyFree && m_connected && m_session.fuelLimitsMenuEnabled());
    // Done after the lists above so nothing enables these items.
    for (const QString& name : kDisabledByDesign)
        menuAction(name)->setEnabled(false);
    set("SystemFormatItem", false);

    const config::ModelMenus model = config::ModelMenuView(m_terminalModel, m_hardwareVersion);
    set("FormatSdItem", model.formatSdCardEnabled);
    // Visibility is recomputed here on every call: shown only for a model that wants it and if
    // hideUnhandledItems did not hide it.
    menuAction(QStringLiteral("UpdateRtkItem"))
        ->setVisible(model.rtkUpdateVisible && !m_unhandled.contains(QStringLiteral("UpdateRtkItem")));
}

void TMainForm::hideUnhandledItems()
{
    // Hides every item or command with no triggered connection, except those disabled by design,
    // and records its name in m_unhandled. Items connected only after this call stay hidden.
    // Menus' plain QActions fail the cast and are skipped.
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        const auto* item = qobject_cast<const MenuItemAction*>(it.value());
        if (!item || item->handled() || std::find(kDisabledByDesign.begin(), kDisabledByDesign.end(), it.key()) != kDisabledByDesign.end())
            continue;
        m_unhandled.insert(it.key());
        it.value()->setVisible(false);
    }
    updateMenuStates();
}


void TMainForm::updateStartButton()
{
    const bool connected = m_session.connectionState() == ConnectionState::Connected;
    m_startButton->setText(connected ? kDisconnectCaption : kConnectCaption);
    // Red and blue as they read on the button's own background, light or dark.
    const bool dark = telemetry::DarkBackground(palette().color(QPalette::Button));
    // On a light button, a connected terminal gives #d01010 and a disconnected one #1050d0; dark
    // backgrounds use the telemetry tones.
    const QColor colour = connected ? (dark ? telemetry::kRedOnDark : QColor(0xD0, 0x10, 0x10))
                                    : (dark ? telemetry::kBlueOnDark : QColor(0x10, 0x50, 0xD0));
    const QString sheet = QStringLiteral("color: %1; font-weight: bold;").arg(colour.name());
    // Setting a sheet re-polishes the button, so it is set only when the text actually changes.
    if (m_startButton->styleSheet() != sheet)
        m_startButton->setStyleSheet(sheet);
}

// A new style or theme: the start button takes the tones of its new background.
void TMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The null check matters because applyStyle in the constructor can send these events before
    // the button exists.
    if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) && m_startButton)
        updateStartButton();
}

void TMainForm::showIdentity()
{
    // Decodes the raw ident reply and fills the labels in the same order as kIdentityLabels.
    const auto texts = identityLabelTexts(DecodeIdentity(m_session.replies().ident));
    for (int i = 0; i < kIdentityLabelCount; ++i)
        m_identity[std::size_t(i)]->setText(texts[std::size_t(i)]);
}

void TMainForm::showPlaceholders()
{
    for (QLabel* label : m_identity)
        label->setText(kIdentityPlaceholder);
}

void TMainForm::onSearchClosed(bool connected)
{
    // An existing settings file is read and its style name kept; otherwise a new file is written
    // holding the current style name.
    if (m_settings->exists()) {
        m_settings->readAll();
        m_styleName = m_settings->values().style;
    } else {
        writeProgramSettings();
    }
    // The main timer starts only when the update check arms itself for this session.
    if (m_updateCheck->arm(connected))
        m_session.startMainTimer();
}

void TMainForm::connectUpdateCheck()
{
    m_updateCheck->setTerminalVersions([this] {
        const Identity& id = m_session.identity();
        return update::TerminalVersions{id.type, id.hardware, id.software, id.gnss};
    });
    m_session.setUpdateCheckTickHook([this] {
        // Once a tick reports the check done while the port is closed, the main timer is stopped.
        if (m_updateCheck->tick() && !m_session.flags().portOpen)
            m_session.stopMainTimer();
    });
    connect(m_updateCheck, &update::UpdateCheck::resultReady, m_showLinkForm, &update::TShowLinkForm::showResult);
    connect(m_updateCheck, &update::UpdateCheck::notice, this, [this](const Notice& n) { m_prompts.notify(n); });
    // The store's own error text ("Unknown error") tells a user nothing.
    connect(m_settings, &ProgramSettingsStore::passwordNotStored, this, [this] {
        m_prompts.notify(Notice::warning(
            QStringLiteral("Хранилище паролей рабочего стола недоступно, поэтому пароль прокси-сервера не сохранён: "
                           "он действует до закрытия программы, после перезапуска его нужно ввести снова.")));
    });
    connect(&m_session, &TerminalSession::disconnected, this, [this] {
        // Both update windows relate to the connected terminal, so disconnecting closes them.
        for (QWidget* w : {static_cast<QWidget*>(m_checkUpdateForm), static_cast<QWidget*>(m_showLinkForm)}) {
            if (w->isVisible())
                w->close();
        }
    });
    connect(menuAction(QStringLiteral("UpdateSettingsItem")), &QAction::triggered, m_checkUpdateForm,
            &update::TCheckUpdateForm::showUpdatePanel);
    connect(menuAction(QStringLiteral("ProxyItem")), &QAction::triggered, m_checkUpdateForm,
            &update::TCheckUpdateForm::showProxyPanel);
}

void TMainForm::writeProgramSettings()
{
    // Only the style is put into the values before writing; the other values are written as they
    // stand.
    m_settings->values().style = m_styleName;
    m_settings->write();
}

void TMainForm::onStyleChosen(const QString& name)
{
    m_styleName = name;
    writeProgramSettings();
}

QStringList TMainForm::messages() const
{
    const QString text = m_memo->toPlainText();
    // An empty memo gives an empty list, not the single empty string that split would return.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TMainForm::toggleWindow(QWidget* window)
{
    ToggleToolWindow(*window);
}

void TMainForm::toggleDebugWindow()
{
    // A visible, unminimised window is closed. A hidden or minimised one is brought forward, and
    // its save folder is refreshed each time.
    if (m_debugForm->isVisible() && !m_debugForm->isMinimized()) {
        m_debugForm->close();
        return;
    }
    m_debugForm->setSaveFolder(m_session.workingDirectory());
    if (!m_debugForm->isVisible()) {
        // Its frame as the main window's: the title bar stays on screen.
        QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        const QRect frame = frameGeometry();
        const QRect client = geometry();
        // The frame margins are the differences between the main window's frame and its client
        // area.
        const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                               frame.right() - client.right(), frame.bottom() - client.bottom());
        const QRect buttons = QRect(menuBar()->mapToGlobal(QPoint(0, 0)), menuBar()->size())
                                  .united(QRect(m_startButton->mapToGlobal(QPoint(0, 0)), m_startButton->size()));
        m_debugForm->setGeometry(
            PlaceBeside(frame, buttons, m_debugForm->size(), margins, screen->availableGeometry()));
        BringToFront(*m_debugForm);
        // Where its own frame, once known, is wider than the main window's.
        KeepOnScreen(*m_debugForm);
        return;
    }
    BringToFront(*m_debugForm);
}

void TMainForm::onMemoClick()
{
    // Trace: starting from 0, clicks raise the count to 8; the 9th sets it to 9 and emits; after
    // that, neither branch runs.
    if (m_memoClicks < kMemoClicksCounted) {
        ++m_memoClicks;
        return;
    }
    if (m_memoClicks == kMemoClicksCounted) {
        ++m_memoClicks;
        emit calibrationControlsRequested();
    }
}

void TMainForm::copyImei()
{
    const QString text = m_session.imeiText();
    // Without an IMEI or a clipboard set, nothing is copied and no message is added.
    if (text.isEmpty() || !m_clipboard)
        return;
    m_clipboard->setText(text);
    m_session.addMessage(QStringLiteral("IMEI скопирован в буфер обмена"));
}

void TMainForm::openOperatorManual()
{
    QString error;
    // The same error string serves both calls, so the temporary folder's failure reason reaches
    // the warning.
    const QString path = writeOperatorManual(m_session.tempFolder(&error), &error);
    // The warning also appears when the PDF was written but the desktop could not open it.
    if (path.isEmpty() || !QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        m_prompts.warning(kWarningTitle, QStringLiteral("Не удалось открыть руководство оператора. ") + error);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // The release, not the press, triggers the action, after the click is complete.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_identity[kLabelImei])
            copyImei();
        else if (watched == m_memo->viewport())
            onMemoClick();
    }
    // The event is always passed on and never consumed here.
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::addOperationPanel(QWidget* panel)
{
    // Each panel is inserted directly above the pages, so earlier panels end up above later ones.
    m_centralLayout->insertWidget(m_centralLayout->indexOf(m_mainPanel), panel);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // A busy check's veto keeps the window open. After that, m_closeCheck is asked if set,
    // otherwise m_discardCheck; with neither set, the window closes.
    if (!busyAllows()) {
        event->ignore();
        return;
    }
    if (const auto& check = m_closeCheck ? m_closeCheck : m_discardCheck; check && !check()) {
        event->ignore();
        return;
    }
    // The session is closed before the owned windows, and only the visible ones are closed.
    m_session.closeSession();
    for (QWidget* w : {static_cast<QWidget*>(m_logForm), static_cast<QWidget*>(m_csdForm),
                       static_cast<QWidget*>(m_telemetryForm),
                       static_cast<QWidget*>(m_debugForm), static_cast<QWidget*>(m_styleForm),
                       static_cast<QWidget*>(m_checkUpdateForm), static_cast<QWidget*>(m_showLinkForm),
                       static_cast<QWidget*>(m_startForm)}) {
        if (w->isVisible())
            w->close();
    }
    event->accept();
}

} // namespace orbel::app
