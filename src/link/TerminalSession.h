#pragma once

#include "core/Prompts.h"
#include "link/ConfigTransfer.h"
#include "link/FileReads.h"
#include "link/Identity.h"
#include "link/OperationFlags.h"
#include "link/ReplyRecord.h"
#include "link/Requests.h"
#include "link/TransferBook.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class QTimer;

namespace orbel {

struct FoundTerminal;
class DataCall;
class ReplyDispatch;
class SerialComm;
class PortSearch;
class RestartFollower;

// Link time limits in main-timer ticks.
inline constexpr int kLinkLossLimit = 4;
inline constexpr int kLinkLossLimitDataCall = 15;
inline constexpr int kStallLimit = 6;
inline constexpr int kStallLimitDataCall = 15;
inline constexpr int kBalanceTickLimit = 12;

// The one-shot service commands of the "Управление" menu.
enum class ServiceCommand {
    FormatFlash,
    RestartGnss,
    RestartTerminal,
    ClearEventLog,
    ClearBasket1,
    FormatSdCard,
};

// What a transfer holds while it runs.
enum class TransferHold {
    // Nothing: the event log panel holds the link for each download itself.
    None,
    // The stall time-out only: the read after connecting, between whose
    // chunks polling goes on.
    Watch,
    // The link (no polling): the firmware, which has time-outs of its own.
    Link,
    // The link, the "Считывание данных" and "Лимиты топлива" menus and the
    // stall time-out: every transfer the session starts itself.
    LinkAndMenus,
};

enum class ConnectionState {
    Disconnected,
    Searching,
    Connected,
};

// Everything that lives as long as a connection: the terminal's port, the
// parser and reply record, the operation flags, the configuration image, the
// transfer state and the one-second main tick. No widgets: the GUI and the CLI
// both drive it, and tests call tick()/searchTick() instead of waiting.
class TerminalSession : public QObject {
    Q_OBJECT
public:
    // With realTimers the session runs its own 1000 ms main timer, 500 ms
    // search timer and 1500 ms configuration-read timer; without them the
    // caller drives tick(), searchTick() and delayedConfigRead().
    explicit TerminalSession(Prompts& prompts, bool realTimers = true, QObject* parent = nullptr);
    ~TerminalSession() override;

    // --- collaborators ---------------------------------------------------
    // Folder in which profile, raw measurement, ephemeris and fuel limits
    // reads create their folders and files (the working directory by default).
    void setWorkingDirectory(const QString& path);
    QString workingDirectory() const;
    // Folder of the private copy of the error log (the user's private
    // temporary folder by default; empty, with the reason in *error, when it
    // cannot be made private).
    void setTempFolder(const QString& path);
    QString tempFolder(QString* error = nullptr) const;
    // Where the port search finds candidate ports (USB serial ports by default).
    void setPortCandidates(std::function<QStringList()> candidates);

    // Hook points of the main tick, owned by other subsystems. Each runs in
    // its step of tick(), in the order firmware, event log, update check.
    void setFirmwareTickHook(std::function<void()> hook);
    void setEventLogTickHook(std::function<void()> hook);
    void setUpdateCheckTickHook(std::function<void()> hook);
    // The poll of each tick while the link is ready: the identity query,
    // unless the hook sends queries of its own instead and says so (true).
    void setPollHook(std::function<bool()> hook);

    // --- state -----------------------------------------------------------
    OperationFlags& flags() { return m_flags; }
    const OperationFlags& flags() const { return m_flags; }
    const ReplyRecord& replies() const;
    // The receive path: other subsystems add their routes here (telemetry,
    // event log, error log, CAN, firmware and fuel limits acknowledgements).
    ReplyDispatch& dispatch() { return *m_dispatch; }
    ConnectionState connectionState() const { return m_state; }
    bool dataCallUp() const;
    DataCall& dataCall();
    QString portName() const;
    // Identity texts as the information panel shows them ("---" before the
    // first identity reply, "err" for an over-long text).
    QString deviceTypeText() const;
    QString imeiText() const;
    // The same texts as the terminal sent them, without display rules.
    QString deviceTypeRaw() const;
    QString imeiRaw() const;
    // The last identity reply of this terminal, as the panel shows it; empty
    // texts before the first one.
    const Identity& identity() const { return m_identity; }

    // The last finished download of a kind: its folder and files.
    DownloadedFiles lastDownload(DownloadKind kind) const;

    // The 4096-byte configuration image, assembled by a read or sent by a write.
    const QByteArray& configImage() const;

    // Menus "Считывание данных" and "Лимиты топлива" are disabled while a
    // transfer runs.
    bool dataReadMenuEnabled() const { return m_transferMenusEnabled; }
    bool fuelLimitsMenuEnabled() const { return m_transferMenusEnabled; }

    // What is in progress, and what may start.
    const TransferState& transfers() const { return m_transfers.state(); }
    // Starts a transfer, also one owned elsewhere (fuel limits upload,
    // firmware, event log panel), holding what `hold` says; false, with
    // nothing held and the busy notice, when another transfer runs (see
    // TransferState). The running one goes on untouched.
    bool beginTransfer(Transfer t, TransferHold hold = TransferHold::LinkAndMenus);
    // A read into a file that cannot go on (a lost packet, its size limit, a
    // refused write): its failure message with `why` and, when what arrived
    // was kept, where; the read ends failed.
    void failFileRead(Transfer t, const QString& why, const QString& part);
    // Ends t. When nothing else runs the link is polled again (unless a
    // written configuration's restart is being followed), the two menus are
    // enabled and the stall time-out stops. A configuration read or write
    // reports `ok` in configReadFinished / configWriteFinished.
    void endTransfer(Transfer t, bool ok);
    // Whether the stall time-out watches the running transfers.
    bool stallWatched() const { return m_transfers.watched(); }
    void restartStallCount() { m_transfers.restartStallCount(); }
    void resetLinkLoss() { m_linkLossCount = 0; }

    int linkLossCount() const { return m_linkLossCount; }
    // Ticks a transfer may go without a chunk on the link in use.
    int stallLimit() const;
    // Unanswered polls before the terminal counts as lost, on the link in use.
    int lossLimit() const;
    int stallCount() const { return m_transfers.stallCount(); }
    bool mainTimerActive() const { return m_mainTimerActive; }

    // Follows the terminal through a restart (firmware update, configuration
    // write); ticked by tick() while it is active, before the firmware step.
    RestartFollower& restartFollower() { return *m_restartFollower; }
    // A stored configuration restarts the terminal: between the last
    // accepted chunk and restartAfterWriteFinished the session neither polls
    // nor counts the silence as a lost link.
    bool followingWriteRestart() const { return m_followingWriteRestart; }

    // A line for the debug window, also from those who build what is sent.
    void addDebugLine(const QString& line);
    // A report for the user from any engine on this session; see notice().
    void notify(const Notice& notice);
    // A line of the main message list, also from operations owned elsewhere.
    void addMessage(const QString& line);

    // --- sending ---------------------------------------------------------
    // Frames the payload and writes it to the modem port while a data call is
    // up, otherwise to the terminal's port (nothing happens when it is closed).
    void sendPacket(const QByteArray& payload);
    void sendPacket(std::initializer_list<std::uint8_t> payload);

    // --- main timer ------------------------------------------------------
    // One step of the one-second main timer; does nothing while it is stopped.
    void tick();
    void startMainTimer();
    void stopMainTimer();
    // The one-shot read 1500 ms after connecting: polling goes on between
    // its chunks; the stall time-out reports a read that never comes. While
    // another transfer runs it waits for another 1500 ms.
    void delayedConfigRead();
    // Asked before the read after connecting replaces what the window holds;
    // false skips that read.
    void setAutomaticReadCheck(std::function<bool()> check);

    // --- port search and connection ---------------------------------------
    void startPortSearch();
    // One probe step (every 500 ms while searching).
    void searchTick();
    // "name=port" entries of the last finished pass; the first is preselected.
    QStringList foundDevices() const;
    // The same terminals with their models.
    const std::vector<FoundTerminal>& foundTerminals() const;
    // "Подключиться" for a found entry; false (with the message and the cancel
    // path) when the port does not open.
    bool connectFound(int index);
    // Opens the given port directly, as connecting to a found entry does.
    bool connectToPort(const QString& portName);
    // "Отмена" in the search window.
    void cancelPortSearch();
    void disconnectTerminal();
    // "Отключить устройство": the streams the terminal sends are stopped with
    // their stop queries, then the connection ends as disconnectTerminal().
    void disconnectByUser();
    // True while disconnectByUser() runs (for the disconnecting() handlers).
    bool userDisconnecting() const { return m_userDisconnecting; }
    // Main window close: stops transfers on the terminal, says "end_connect"
    // through a data call and closes the ports.
    void closeSession();

    // --- transfers -------------------------------------------------------
    // Each starts its transfer; false (with the busy notice) while another runs.
    bool readConfig();
    // Reads the configuration into configImage() without handing it to the
    // pages (a backup before a firmware update); configReadFinished follows.
    bool readConfigCopy();
    // Sends the image in five acknowledged chunks. An image that is not 4096
    // bytes (a failed build) sends nothing; the write then ends by time-out.
    bool writeConfig(const QByteArray& image);
    bool readAccelProfiles();
    bool readRawMeasurements();
    bool readEphemerides();
    bool readErrorLog();
    // Reads the fuel limits table into target (empty: the name the program
    // gives it in the working directory); fuelLimitsFileSaved follows.
    bool readFuelLimits(const QString& target = {});
    // Profile and raw measurement reads can be stopped (the terminal has a
    // stop query for them), and a configuration write before its last chunk.
    bool transferCancellable() const;
    // Stops such a transfer: the files read so far are kept, a write leaves
    // the terminal's configuration as it was; transferEnded follows.
    void cancelTransfer();

    // --- service commands --------------------------------------------------
    // Asks for confirmation; sends 04 00 ff with the bit only on yes, and
    // always sends.
    void serviceCommand(ServiceCommand command);
    // The two steps of serviceCommand: the question, and the command with
    // its bit when confirmed (a restart is then followed back).
    bool confirmServiceCommand(ServiceCommand command);
    void sendServiceCommand(ServiceCommand command, bool confirmed);
    // Whether a confirmed command still waits for its acknowledgement.
    bool serviceCommandPending(ServiceCommand command) const;
    void requestBalance();
    // "ID" button of an identifier edit (targets 1 to 7, or kKeyIdTextOnly).
    void requestKeyId(int target);
    // Asks the terminal for the CAN frames it sees; canScanReceived follows.
    void requestCanScan();

signals:
    // A line of the main message list.
    void message(const QString& line);
    // A report the window shows in a box of its own; it may come from inside
    // the receive path or the tick, so it is shown without waiting for it.
    void notice(const orbel::Notice& notice);
    // A line of the debug window.
    void debugLine(const QString& line);
    void connectionStateChanged(orbel::ConnectionState state);
    // The search pass ended with answers: show foundDevices().
    void searchFinished(const QStringList& found);
    // The listed terminals all went away; the search runs again.
    void searchRestarted();
    // A pass over the ports ended without an answer; the next one starts.
    void searchPassEmpty();
    // No port at all for a while (true), or ports again (false).
    void searchPortsMissing(bool missing);
    // A candidate port this user may not open.
    void searchPortDenied(const QString& port);
    // The search window closes (connected or cancelled); the update check is due.
    void searchClosed(bool connected);
    // Identity reply shown in the information panel; replies().ident holds it.
    void identityReceived();
    // First identity after connecting: model flags are set, adapt the view.
    void modelDetected();
    // Enable or disable the configuration view.
    void configurationViewEnabled(bool enabled);
    // A checked image was read: decode it into the settings.
    void configImageReceived(const QByteArray& image);
    // Bytes of a configuration read or write so far, of 4096.
    void configProgress(int bytes);
    // A configuration read was asked for; configReadFinished ends it.
    void configReadStarted();
    void configReadFinished(bool ok);
    void configWriteFinished(bool ok);
    // The terminal answers again after storing a written configuration
    // (true), or did not within the restart limit (false; the session then
    // disconnects).
    void restartAfterWriteFinished(bool back);
    // Key identifier text for the identifier edit chosen by target.
    void keyIdReceived(int target, const QString& hex);
    // The balance asked for arrived, or did not within kBalanceTickLimit ticks.
    void balanceReceived(const QString& text);
    void balanceExpired();
    // A pending service command was answered (see ReplyDispatch).
    void serviceCommandReported(int bit, bool ok, const QString& text);
    void serviceAcknowledged(int result);
    // The end of each main tick (the waits counted in ticks).
    void ticked();
    // A CAN scan reply was filed in replies().
    void canScanReceived();
    void menuStateChanged();
    // Before the port closes on disconnect (exchange log stream, file panel).
    void disconnecting();
    void disconnected();
    // Any block from the terminal's port (a firmware update waits for it).
    void portDataArrived();
    // A fuel limits transfer ended without success: the stall time-out, or a
    // downloaded table that could not be saved (hide its progress bar).
    void fuelLimitsTransferEnded();
    // Bytes received so far by the running read into files or the error log
    // (the size is not known beforehand).
    void fileReadProgress(qint64 bytes);
    // A profile, raw measurement or ephemeris download is complete.
    void downloadFinished(orbel::DownloadKind kind, const orbel::DownloadedFiles& files);
    // The last chunk of the error log is in its temporary copy at path.
    void errorLogReceived(const QString& path);
    // The stall time-out ended a transfer; dataArrived says whether any
    // chunk came (else its time-out message was shown).
    void transferEnded(bool dataArrived);
    // 03 00 while a fuel limits transfer runs: the upload's next chunk.
    void fuelLimitsChunkAccepted();
    // The whole fuel limits table arrived and was saved under path.
    void fuelLimitsFileSaved(const QString& path);

private:
    void otherDeviceAnswered(const QString& imei);
    // The stop queries of the event log and profile streams that run.
    void stopStreams();
    // Starts a read of one file type (02 tt).
    bool beginFileRead(Transfer t, FileType fileType);
    // After the last chunk of a configuration write was accepted, or the
    // restart command went out: the terminal is followed back.
    void followWriteRestart();
    void onRestartFollowed(bool back);


    void onPortData(const QByteArray& block);
    void feedBytes(const QByteArray& block);
    // Makes the parts and joins their signals to the session (SessionParts.cpp).
    void makeParts();
    void connectConfigTransfer();
    void connectFileReads();
    void addRoutes();
    void routeAck();
    void routeIdentity();
    void routeFileChunk();
    void routeProfileChunk();
    void endStalledTransfer();
    void reportFailedTransfers(bool toMessages);
    // Nothing runs any more: polling, the menus, no stall time-out.
    void freeLink();
    void setTransferMenusEnabled(bool enabled);
    void onPortError();
    void detectModel();
    void setState(ConnectionState state);
    bool openTerminalPort(const QString& name);
    void closeTerminalPort();
    void stopSearchTimer();
    void onDataCallUp();
    void onDataCallHungUp();

    Prompts& m_prompts;
    std::function<void()> m_firmwareTickHook;
    std::function<void()> m_eventLogTickHook;
    std::function<void()> m_updateCheckTickHook;
    std::function<bool()> m_pollHook;
    std::function<bool()> m_automaticReadCheck;

    OperationFlags m_flags;
    TransferBook m_transfers;
    ReplyDispatch* m_dispatch;
    SerialComm* m_port;
    std::unique_ptr<DataCall> m_dataCall;
    std::unique_ptr<PortSearch> m_search;
    std::unique_ptr<ConfigTransfer> m_configTransfer;
    std::unique_ptr<FileReads> m_fileReads;
    RestartFollower* m_restartFollower = nullptr;
    bool m_followingWriteRestart = false;

    ConnectionState m_state = ConnectionState::Disconnected;
    bool m_identSeen = false;
    bool m_userDisconnecting = false;
    Identity m_identity;
    // Who answered the first identity query of this connection.
    QString m_terminalImei;
    std::uint32_t m_terminalId = 0;
    bool m_transferMenusEnabled = true;
    bool m_mainTimerActive = false;
    int m_linkLossCount = 0;
    int m_balanceTicks = 0;

    bool m_realTimers;
    QTimer* m_mainTimer = nullptr;
    QTimer* m_searchTimer = nullptr;
    QTimer* m_configReadTimer = nullptr;
};

// Shows the session's notices through prompts as they come: for the command
// line and scripted tests, where nothing waits for a box to close.
void ShowNoticesThrough(TerminalSession& session, Prompts& prompts);

} // namespace orbel
