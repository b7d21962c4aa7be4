/*
 * Owns one connection to a terminal. Framed packets go out over a data call or the serial port,
 * and incoming bytes go through ReplyDispatch, whose routes here hand identity, acknowledgement
 * and file chunks to the configuration transfer and file reads. TransferBook records what runs;
 * beginTransfer and endTransfer gate each transfer and, through freeLink, restore polling and the
 * menus when the last one ends. The one-second tick polls the identity while linkReady is set,
 * counts silent polls towards a disconnect, drives the restart follower and the hooks, and ends
 * stalled transfers. A connection runs from startPortSearch through connectToPort to
 * disconnectTerminal, which undoes all of it.
 */
#include "link/TerminalSession.h"

#include "core/Prompts.h"
#include "core/SaveFile.h"
#include "core/TerminalModel.h"
#include "link/ConfigTransfer.h"
#include "link/DataCall.h"
#include "link/DebugLog.h"
#include "link/FileReads.h"
#include "link/Identity.h"
#include "link/LinkLog.h"
#include "link/Packet.h"
#include "link/PortSearch.h"
#include "link/ReplyDispatch.h"
#include "link/Requests.h"
#include "link/RestartFollower.h"
#include "link/SerialComm.h"

#include <QTimer>

#include <algorithm>

namespace orbel {

namespace {

// Only openTerminalPort uses this rate; the data call path never opens the serial port.
constexpr qint32 kTerminalBaud = 115200;

} // namespace

// m_dispatch is built from m_flags and m_transfers, which are declared before it and so are
// already constructed. makeParts runs before addRoutes because the parts are built on m_dispatch
// and the routes call into them.
TerminalSession::TerminalSession(Prompts& prompts, bool realTimers, QObject* parent)
    : QObject(parent)
    , m_prompts(prompts)
    , m_dispatch(new ReplyDispatch(m_flags, m_transfers.state(), this))
    , m_port(new SerialComm(this))
    , m_realTimers(realTimers)
{
    makeParts();
    addRoutes();
    connect(m_port, &SerialComm::dataAvailable, this, &TerminalSession::onPortData);
    connect(m_port, &SerialComm::errorOccurred, this, &TerminalSession::onPortError);
    // Without real timers the three timer pointers stay null, and every start and stop below
    // checks for that.
    if (realTimers) {
        m_mainTimer = new QTimer(this);
        m_mainTimer->setInterval(1000);
        connect(m_mainTimer, &QTimer::timeout, this, &TerminalSession::tick);
        m_searchTimer = new QTimer(this);
        m_searchTimer->setInterval(500);
        connect(m_searchTimer, &QTimer::timeout, this, &TerminalSession::searchTick);
        m_configReadTimer = new QTimer(this);
        m_configReadTimer->setSingleShot(true);
        m_configReadTimer->setInterval(1500);
        connect(m_configReadTimer, &QTimer::timeout, this, &TerminalSession::delayedConfigRead);
    }
}

TerminalSession::~TerminalSession()
{
    // The data call reports to the session while it is torn down.
    m_dataCall.reset();
}

// --- collaborators --------------------------------------------------------

void TerminalSession::setWorkingDirectory(const QString& path) { m_fileReads->setWorkingDirectory(path); }
QString TerminalSession::workingDirectory() const { return m_fileReads->workingDirectory(); }
void TerminalSession::setTempFolder(const QString& path) { m_fileReads->setTempFolder(path); }
QString TerminalSession::tempFolder(QString* error) const { return m_fileReads->tempFolder(error); }

const QByteArray& TerminalSession::configImage() const { return m_configTransfer->image(); }
DownloadedFiles TerminalSession::lastDownload(DownloadKind kind) const { return m_fileReads->lastDownload(kind); }
void TerminalSession::setPortCandidates(std::function<QStringList()> candidates) { m_search->setCandidates(std::move(candidates)); }
void TerminalSession::setFirmwareTickHook(std::function<void()> hook) { m_firmwareTickHook = std::move(hook); }
void TerminalSession::setEventLogTickHook(std::function<void()> hook) { m_eventLogTickHook = std::move(hook); }
void TerminalSession::setUpdateCheckTickHook(std::function<void()> hook) { m_updateCheckTickHook = std::move(hook); }
void TerminalSession::setPollHook(std::function<bool()> hook) { m_pollHook = std::move(hook); }

bool TerminalSession::dataCallUp() const { return m_dataCall->callUp(); }
DataCall& TerminalSession::dataCall() { return *m_dataCall; }
QString TerminalSession::portName() const { return m_port->portName(); }

const ReplyRecord& TerminalSession::replies() const { return m_dispatch->record(); }

QString TerminalSession::deviceTypeRaw() const { return IdentityText(replies().ident, IdentityField::Type); }
QString TerminalSession::imeiRaw() const { return IdentityText(replies().ident, IdentityField::Imei); }

QString TerminalSession::deviceTypeText() const
{
    // m_identSeen is set only by a matching identity reply and cleared on disconnect, so a reply
    // left in the record from an earlier connection is never shown.
    return m_identSeen ? IdentityShownText(replies().ident, IdentityField::Type) : kIdentityPlaceholder;
}

QString TerminalSession::imeiText() const
{
    return m_identSeen ? IdentityShownText(replies().ident, IdentityField::Imei) : kIdentityPlaceholder;
}

void TerminalSession::addMessage(const QString& line)
{
    emit message(line);
}

void TerminalSession::addDebugLine(const QString& line)
{
    emit debugLine(line);
}

void TerminalSession::notify(const Notice& notice)
{
    emit this->notice(notice);
}

// The session is the connection's context object, so the lambda goes away with it. prompts is
// captured by reference and must outlive the session.
void ShowNoticesThrough(TerminalSession& session, Prompts& prompts)
{
    QObject::connect(&session, &TerminalSession::notice, &session,
                     [&prompts](const Notice& notice) { prompts.notify(notice); });
}

void TerminalSession::setState(ConnectionState state)
{
    // Only a real change signals, so repeated calls with the same state stay silent.
    if (m_state == state)
        return;
    m_state = state;
    emit connectionStateChanged(state);
}

// --- ports ----------------------------------------------------------------

bool TerminalSession::openTerminalPort(const QString& name)
{
    // Closing first lets a caller reopen the same name or switch to another. A failed open leaves
    // portOpen false, because closeTerminalPort has already cleared it.
    closeTerminalPort();
    if (!m_port->open(name, kTerminalBaud))
        return false;
    m_flags.portOpen = true;
    return true;
}

void TerminalSession::closeTerminalPort()
{
    m_port->close();
    m_flags.portOpen = false;
}

void TerminalSession::sendPacket(std::initializer_list<std::uint8_t> payload)
{
    // The list's bytes are copied into a QByteArray and framed like any other payload; for
    // example, {0x04, 0x00, 0xff} becomes a three-byte payload.
    sendPacket(QByteArray(reinterpret_cast<const char*>(std::data(payload)), qsizetype(payload.size())));
}

void TerminalSession::sendPacket(const QByteArray& payload)
{
    const QByteArray frame = FramePacket(payload);
    // A data call takes precedence even while the terminal's port is open. Only writes to the port
    // get a debug line here.
    if (m_dataCall->callUp()) {
        m_dataCall->write(frame);
        return;
    }
    if (!m_port->isOpen())
        return;
    m_port->write(frame);
    addDebugLine(SendDebugLine(payload));
}

void TerminalSession::onPortData(const QByteArray& block)
{
    // The parser runs first, so routes and the record are up to date before portDataArrived
    // reaches the restart follower.
    feedBytes(block);
    emit portDataArrived();
}

void TerminalSession::feedBytes(const QByteArray& block)
{
    m_dispatch->receive(block);
}

// --- reply routing --------------------------------------------------------

void TerminalSession::addRoutes()
{
    ReplyDispatch::Callbacks callbacks;
    // Any byte resets the count that tick() raises once per poll, so the link counts as lost only
    // after lossLimit() silent ticks in a row.
    callbacks.byteReceived = [this] { m_linkLossCount = 0; };
    callbacks.configChunkAccepted = [this] { m_configTransfer->onChunkAccepted(); };
    callbacks.fuelLimitsChunkAccepted = [this] { emit fuelLimitsChunkAccepted(); };
    m_dispatch->setCallbacks(std::move(callbacks));
    // The handlers take no arguments; each reads its reply from replies().
    m_dispatch->addRoute(kReplyAck, [this] { routeAck(); });
    m_dispatch->addRoute(kReplyIdent, [this] { routeIdentity(); });
    m_dispatch->addRoute(kReplyFileChunk, [this] { routeFileChunk(); });
    m_dispatch->addRoute(kReplyProfileChunk, [this] { routeProfileChunk(); });
    m_dispatch->addRoute(kReplyCanScan, [this] { emit canScanReceived(); });
    connect(m_dispatch, &ReplyDispatch::message, this, &TerminalSession::addMessage);
    connect(m_dispatch, &ReplyDispatch::debugLine, this, &TerminalSession::addDebugLine);
    connect(m_dispatch, &ReplyDispatch::keyIdReceived, this, &TerminalSession::keyIdReceived);
    connect(m_dispatch, &ReplyDispatch::balanceReceived, this, &TerminalSession::balanceReceived);
    connect(m_dispatch, &ReplyDispatch::serviceCommandReported, this, &TerminalSession::serviceCommandReported);
    connect(m_dispatch, &ReplyDispatch::serviceAcknowledged, this, &TerminalSession::serviceAcknowledged);
    connect(m_dispatch, &ReplyDispatch::notice, this, &TerminalSession::notify);
}

// A refused chunk (any result but acceptance and the firmware's own signal)
// ends a configuration write at once for those who wait on it.
void TerminalSession::routeAck()
{
    const auto& ack = replies().ack;
    // For example, 03 00 and 03 04 pass, 03 02 refuses the chunk, and a reply whose first byte is
    // not 3 is ignored.
    if (ack[0] == 3 && ack[1] != 0 && ack[1] != 4)
        m_configTransfer->onChunkRefused();
}

void TerminalSession::routeIdentity()
{
    // A short reply is only logged; identity, model and the pinned IMEI stay as they were.
    if (!IdentityComplete(replies())) {
        addDebugLine(QStringLiteral("неполный ответ идентификации: %1 байт").arg(replies().identLength));
        return;
    }
    // During a search each answer is only recorded against the probed port; pinning a terminal
    // waits for connectToPort.
    if (m_search->active()) {
        m_search->recordAnswer(imeiRaw(), deviceTypeRaw(), m_port->portName());
        return;
    }
    const QString imei = imeiRaw();
    const std::uint32_t id = DecodeIdentity(replies().ident).id;
    // The first complete reply after connecting pins the IMEI and the id. Every later reply must
    // match both, or the connection is treated as another device's.
    if (m_flags.firstIdentPending) {
        m_terminalImei = imei;
        m_terminalId = id;
    } else if (imei != m_terminalImei || id != m_terminalId) {
        otherDeviceAnswered(imei);
        return;
    }
    m_identSeen = true;
    m_identity = DecodeIdentity(replies().ident);
    emit identityReceived();
    // The flag is read again after identityReceived, so handlers of that signal still see the
    // first reply as the first. detectModel runs once per connection.
    if (m_flags.firstIdentPending) {
        emit configurationViewEnabled(true);
        m_flags.firstIdentPending = false;
        detectModel();
    }
}

// After a restart another device may answer on the same port: nothing is
// reported as done with it or written to it.
void TerminalSession::otherDeviceAnswered(const QString& imei)
{
    const QString text =
        QStringLiteral("На порту %1 ответило другое устройство (IMEI %2, ожидался %3)!\rСвязь с терминалом прервана.")
            .arg(portName(), imei.isEmpty() ? QStringLiteral("—") : imei, m_terminalImei);
    addMessage(QStringLiteral("ответило другое устройство"));
    notify(Notice::warning(text));
    // disconnectTerminal runs only in the Connected state; in any other state only the follower
    // stops.
    m_restartFollower->abandon();
    if (m_state == ConnectionState::Connected)
        disconnectTerminal();
}

void TerminalSession::detectModel()
{
    // The model comes from the raw type text, not the displayed one.
    m_flags.model = TerminalModelFromType(deviceTypeRaw());
    emit modelDetected();
}

void TerminalSession::routeFileChunk()
{
    const ReplyRecord& r = replies();
    const std::uint8_t type = r.fileChunk[0];
    // Byte 0 is the chunk type, so the payload can be at most one byte shorter than the buffer.
    // With a 100-byte buffer, a length of 120 becomes 99 and a negative length becomes 0.
    const auto length = std::clamp<int>(r.fileChunkLength, 0, int(r.fileChunk.size()) - 1);
    const std::span<const std::uint8_t> data(r.fileChunk.data() + 1, size_t(length));
    // The last-chunk bit is masked off only for matching the file type; the unmasked type goes on,
    // so the receiver can tell the final chunk.
    const std::uint8_t base = type & ~kLastChunk;
    // The checks are independent. A chunk counts for the stall time-out only when its own transfer
    // runs, and a file type that no running transfer reads is dropped.
    if (m_transfers.running(Transfer::ConfigRead) && base == kFileConfig) {
        addDebugLine(QStringLiteral("    файл конфигурации"));
        m_transfers.chunkArrived();
        m_configTransfer->onChunk(type, data);
    }
    if (m_transfers.running(Transfer::ErrorLog) && base == kFileErrorLog) {
        addDebugLine(QStringLiteral("    журнал ошибок"));
        m_transfers.chunkArrived();
        m_fileReads->onErrorLogChunk(type, data);
    }
    if (m_transfers.running(Transfer::Ephemerides) && base == kFileEphemerides) {
        m_transfers.chunkArrived();
        m_fileReads->onEphemerisChunk(type, data);
    }
    if (m_transfers.running(Transfer::FuelLimits) && base == kFileFuelLimits) {
        m_transfers.chunkArrived();
        m_fileReads->onFuelLimitsChunk(type, data);
    }
}

void TerminalSession::routeProfileChunk()
{
    const ReplyRecord& r = replies();
    const std::uint8_t type = r.profileChunk[0];
    const std::uint8_t number = r.profileChunk[1];
    // Two header bytes, the type and the profile number, come before the payload, so the limit is
    // the buffer size minus 2.
    const auto length = std::clamp<int>(r.profileChunkLength, 0, int(r.profileChunk.size()) - 2);
    const std::span<const std::uint8_t> data(r.profileChunk.data() + 2, size_t(length));
    const std::uint8_t base = type & ~kLastChunk;
    if (m_transfers.running(Transfer::AccelProfiles) && base == kFileAccelProfiles) {
        m_transfers.chunkArrived();
        m_fileReads->onAccelProfileChunk(type, number, data);
    }
    if (m_transfers.running(Transfer::RawMeasurements) && base == kFileRawMeasurements) {
        m_transfers.chunkArrived();
        m_fileReads->onRawChunk(type, number, data);
    }
}

// --- main timer -----------------------------------------------------------

void TerminalSession::startMainTimer()
{
    m_mainTimerActive = true;
    if (m_mainTimer)
        m_mainTimer->start();
}

void TerminalSession::stopMainTimer()
{
    m_mainTimerActive = false;
    if (m_mainTimer)
        m_mainTimer->stop();
}

void TerminalSession::tick()
{
    // tick() can be called directly without the timer; this flag makes it do nothing after
    // stopMainTimer.
    if (!m_mainTimerActive)
        return;
    const int stallTicks = stallLimit();

    if (m_flags.linkReady) {
        // The hook may send its own queries instead of the identity query. Either way, this tick
        // adds one to the loss count; with kLinkLossLimit at 4, the fourth silent tick in a row
        // disconnects, and 15 are needed over a data call.
        if (!m_pollHook || !m_pollHook())
            sendPacket(QueryRequest(kReplyIdent));
        if (++m_linkLossCount >= lossLimit()) {
            m_linkLossCount = 0;
            disconnectTerminal();
        }
    }
    if (m_restartFollower->active())
        m_restartFollower->tick();
    if (m_transfers.running(Transfer::Firmware) && m_firmwareTickHook)
        m_firmwareTickHook();
    if ((m_transfers.running(Transfer::EventLog) || m_transfers.running(Transfer::Images)) && m_eventLogTickHook)
        m_eventLogTickHook();
    if (m_flags.balancePending) {
        // The check comes before the increment. Counting from zero, ticks 1 to 12 raise the count
        // to 12, and the 13th emits balanceExpired.
        if (m_balanceTicks >= kBalanceTickLimit) {
            m_flags.balancePending = false;
            m_balanceTicks = 0;
            emit balanceExpired();
        }
        ++m_balanceTicks;
    }
    if (m_transfers.watched()) {
        // The stall check uses the count so far, before this tick is added.
        if (m_transfers.stalled(stallTicks))
            endStalledTransfer();
        m_transfers.countStallTick();
    }
    if (m_updateCheckTickHook)
        m_updateCheckTickHook();
    emit ticked();
}

int TerminalSession::stallLimit() const { return dataCallUp() ? kStallLimitDataCall : kStallLimit; }

int TerminalSession::lossLimit() const { return dataCallUp() ? kLinkLossLimitDataCall : kLinkLossLimit; }

// Each transfer still running gets its failure notice (and, for a lost
// line, a line in the message list); the caller ends them.
void TerminalSession::reportFailedTransfers(bool toMessages)
{
    for (const QString& text : m_transfers.failureTexts()) {
        if (toMessages)
            addMessage(text);
        notify(Notice::warning(text));
    }
}

void TerminalSession::failFileRead(Transfer t, const QString& why, const QString& part)
{
    // The failure text goes to the message list on one line and into the notice split by carriage
    // returns, with the kept-part line added when a part was kept.
    const QString text = FailureText(t);
    addMessage(text + u' ' + why);
    QString notice = text + u'\r' + why;
    if (!part.isEmpty()) {
        addMessage(PartKeptText(part));
        notice += u'\r' + PartKeptText(part);
    }
    notify(Notice::warning(notice));
    endTransfer(t, false);
    // Fuel limits listeners get their own end signal before transferEnded, which is always raised
    // with true here.
    if (t == Transfer::FuelLimits)
        emit fuelLimitsTransferEnded();
    emit transferEnded(true);
}

// Every transfer the stall time-out watches ends here, failed: a write never
// finishes after its time-out; a read that got data and still waits has
// failed a check or lost its last chunk (profiles and raw measurements end
// this way, with the files read so far).
void TerminalSession::endStalledTransfer()
{
    // This is read first, because the endTransfer calls below end the fuel limits transfer.
    const bool fuelLimitsRunning = m_transfers.running(Transfer::FuelLimits);
    // stopReads returns the text naming where partial files were kept, empty when none were kept.
    const QString kept = m_fileReads->stopReads();
    // With no chunk at all, every running transfer gets a failure notice; once data has arrived,
    // only message lines are written.
    if (!m_transfers.dataArrived())
        reportFailedTransfers(false);
    // A table that stopped part way does not take the target's place, and
    // the user is told, with where what arrived was kept, in one line.
    else if (fuelLimitsRunning)
        addMessage(FailureText(Transfer::FuelLimits) + (kept.isEmpty() ? QString() : u' ' + kept));
    else if (!kept.isEmpty())
        addMessage(kept);
    m_configTransfer->finishWrite(false);
    m_configTransfer->finishRead(false);
    // Each candidate transfer is ended; endTransfer does nothing for one that is not running.
    for (Transfer t : {Transfer::ErrorLog, Transfer::Ephemerides, Transfer::FuelLimits, Transfer::AccelProfiles,
                       Transfer::RawMeasurements})
        endTransfer(t, false);
    // freeLink runs even if a transfer outside this list is still recorded, so polling and the
    // menus return after any stall.
    freeLink();
    if (fuelLimitsRunning)
        emit fuelLimitsTransferEnded();
    m_fileReads->onTransferStalled();
    emit transferEnded(m_transfers.dataArrived());
}

bool TerminalSession::transferCancellable() const
{
    return m_transfers.running(Transfer::AccelProfiles) || m_transfers.running(Transfer::RawMeasurements)
        || m_transfers.running(Transfer::ConfigWrite);
}

void TerminalSession::cancelTransfer()
{
    if (!transferCancellable())
        return;
    if (m_transfers.running(Transfer::AccelProfiles) || m_transfers.running(Transfer::RawMeasurements)) {
        // One stop query covers both profile streams, so both transfers are ended whichever one
        // ran.
        sendPacket(QueryRequest(kReplyProfileChunk, kQueryStop));
        endTransfer(Transfer::AccelProfiles, false);
        endTransfer(Transfer::RawMeasurements, false);
        addMessage(QStringLiteral("чтение файлов прервано"));
        if (const QString kept = m_fileReads->stopReads(); !kept.isEmpty())
            addMessage(kept);
        m_fileReads->onTransferStalled();
    }
    if (m_transfers.running(Transfer::ConfigWrite)) {
        // No further chunk goes out; the terminal keeps its configuration.
        addMessage(QStringLiteral("запись конфигурации прервана"));
        m_configTransfer->finishWrite(false);
    }
    // The link is freed whether a read, a write or both were stopped.
    freeLink();
    emit transferEnded(m_transfers.dataArrived());
}

void TerminalSession::delayedConfigRead()
{
    // While another transfer runs, the single-shot timer is restarted for another 1500 ms. Without
    // real timers nothing retries, and the caller must call again.
    if (!m_transfers.mayBegin(Transfer::ConfigRead)) {
        if (m_configReadTimer)
            m_configReadTimer->start();
        return;
    }
    // The check runs only once the read may begin; a false answer drops this read for good.
    if (m_automaticReadCheck && !m_automaticReadCheck())
        return;
    // Watch holds only the stall time-out. linkReady stays set, so the identity poll and the loss
    // count go on between chunks.
    beginTransfer(Transfer::ConfigRead, TransferHold::Watch);
    m_configTransfer->startRead();
}

void TerminalSession::setAutomaticReadCheck(std::function<bool()> check)
{
    m_automaticReadCheck = std::move(check);
}

bool TerminalSession::beginTransfer(Transfer t, TransferHold hold)
{
    // The second argument says whether the stall time-out watches the transfer: true for Watch and
    // LinkAndMenus, false for None and Link.
    if (!m_transfers.begin(t, hold == TransferHold::Watch || hold == TransferHold::LinkAndMenus)) {
        notify(Notice::warning(QStringLiteral("Дождитесь окончания обмена с устройством и повторите")));
        return false;
    }
    // Clearing linkReady stops tick()'s poll and its loss count, so a long transfer never counts
    // as a lost link.
    if (hold == TransferHold::Link || hold == TransferHold::LinkAndMenus)
        m_flags.linkReady = false;
    if (hold == TransferHold::LinkAndMenus) {
        setTransferMenusEnabled(false);
        // FileReads is reset only for the transfers that also take the menus.
        m_fileReads->reset();
    }
    return true;
}

void TerminalSession::endTransfer(Transfer t, bool ok)
{
    // Ending a transfer that is not recorded as running does nothing, so a second end of the same
    // transfer emits nothing.
    if (!m_transfers.end(t))
        return;
    // freeLink waits for the last transfer. With a read and a write running, ending one leaves
    // polling off.
    if (m_transfers.idle())
        freeLink();
    if (t == Transfer::ConfigRead)
        emit configReadFinished(ok);
    else if (t == Transfer::ConfigWrite)
        emit configWriteFinished(ok);
}

void TerminalSession::freeLink()
{
    m_transfers.unwatch();
    // Polling stays off while a written configuration's restart is followed; onRestartFollowed
    // sets linkReady itself.
    m_flags.linkReady = !m_followingWriteRestart;
    setTransferMenusEnabled(true);
}

void TerminalSession::onPortError()
{
    qCDebug(lcLink) << "SerialComm1ErrorOccurred";
    // Only the loss of the connected terminal's line; a firmware update or
    // a stored configuration follows the restart of the terminal itself.
    if (m_port->isOpen() || !m_flags.portOpen || m_state != ConnectionState::Connected || dataCallUp()
        || m_transfers.running(Transfer::Firmware) || m_followingWriteRestart)
        return;
    m_flags.portOpen = false;
    reportFailedTransfers(true);
    disconnectTerminal();
}

// --- transfers ------------------------------------------------------------

void TerminalSession::setTransferMenusEnabled(bool enabled)
{
    // menuStateChanged is emitted only on a real change.
    if (m_transferMenusEnabled == enabled)
        return;
    m_transferMenusEnabled = enabled;
    emit menuStateChanged();
}

bool TerminalSession::readConfig()
{
    // This uses the default LinkAndMenus hold, as do the other reads and the write below.
    if (!beginTransfer(Transfer::ConfigRead))
        return false;
    m_configTransfer->startRead();
    return true;
}

bool TerminalSession::readConfigCopy()
{
    if (!beginTransfer(Transfer::ConfigRead))
        return false;
    m_configTransfer->startRead(false);
    return true;
}

bool TerminalSession::writeConfig(const QByteArray& image)
{
    if (!beginTransfer(Transfer::ConfigWrite))
        return false;
    m_configTransfer->startWrite(image);
    return true;
}

bool TerminalSession::readAccelProfiles() { return beginFileRead(Transfer::AccelProfiles, kFileAccelProfiles); }

bool TerminalSession::readRawMeasurements() { return beginFileRead(Transfer::RawMeasurements, kFileRawMeasurements); }

bool TerminalSession::readEphemerides() { return beginFileRead(Transfer::Ephemerides, kFileEphemerides); }

bool TerminalSession::readErrorLog() { return beginFileRead(Transfer::ErrorLog, kFileErrorLog); }

bool TerminalSession::readFuelLimits(const QString& target)
{
    if (!beginTransfer(Transfer::FuelLimits))
        return false;
    // The transfer is marked as a download here, then the target is handed over before the request
    // goes out.
    m_transfers.markFuelLimitsDownload();
    m_fileReads->setFuelLimitsTarget(target);
    sendPacket(FileReadRequest(kFileFuelLimits));
    return true;
}

bool TerminalSession::beginFileRead(Transfer t, FileType fileType)
{
    if (!beginTransfer(t))
        return false;
    sendPacket(FileReadRequest(fileType));
    return true;
}

// --- search and connection ------------------------------------------------

void TerminalSession::startPortSearch()
{
    setState(ConnectionState::Searching);
    // The flag survives the search, since routeIdentity returns before reading it while the search
    // is active.
    m_flags.firstIdentPending = true;
    m_search->start();
    if (m_searchTimer)
        m_searchTimer->start();
}

void TerminalSession::searchTick()
{
    m_search->step();
}

void TerminalSession::stopSearchTimer()
{
    if (m_searchTimer)
        m_searchTimer->stop();
}

QStringList TerminalSession::foundDevices() const
{
    return m_search->foundEntries();
}

const std::vector<FoundTerminal>& TerminalSession::foundTerminals() const
{
    return m_search->found();
}

bool TerminalSession::connectFound(int index)
{
    const auto& found = m_search->found();
    // An out-of-range index, including a negative one, returns false without stopping the search.
    if (index < 0 || size_t(index) >= found.size())
        return false;
    return connectToPort(found[size_t(index)].port);
}

bool TerminalSession::connectToPort(const QString& portName)
{
    // The search stops before the open, because it opens candidate ports through the same
    // SerialComm.
    stopSearchTimer();
    m_search->stop();
    if (!openTerminalPort(portName)) {
        QString text = QStringLiteral("Не удается подключиться к устройству!");
        if (m_port->lastOpenError() == SerialComm::OpenError::PermissionDenied)
            text += QLatin1Char('\n') + PortPermissionHint(portName);
        notify(Notice::warning(text));
        // A failed open also cancels the search: the configuration view is disabled, the state
        // becomes Disconnected and searchClosed(false) is raised.
        cancelPortSearch();
        return false;
    }
    // Set again so that the reply to the query below pins this terminal.
    m_flags.firstIdentPending = true;
    setState(ConnectionState::Connected);
    addMessage(QStringLiteral("устройство подключено"));
    sendPacket(QueryRequest(kReplyIdent));
    emit configurationViewEnabled(true);
    // linkReady follows the first query, so the poll and the loss count run from the first tick.
    m_flags.linkReady = true;
    startMainTimer();
    // 1500 ms later, delayedConfigRead reads the configuration once.
    if (m_configReadTimer)
        m_configReadTimer->start();
    emit searchClosed(true);
    return true;
}

void TerminalSession::cancelPortSearch()
{
    stopSearchTimer();
    m_search->stop();
    emit configurationViewEnabled(false);
    closeTerminalPort();
    setState(ConnectionState::Disconnected);
    emit searchClosed(false);
}

void TerminalSession::followWriteRestart()
{
    // A terminal still answering after this many polls did not restart.
    constexpr int kAnsweringTicks = 10;
    // With linkReady cleared, tick() neither polls nor counts silence; the follower sends its own
    // identity queries through its link.
    m_flags.linkReady = false;
    m_linkLossCount = 0;
    m_followingWriteRestart = true;
    m_restartFollower->followTerminal(kAnsweringTicks);
}

void TerminalSession::onRestartFollowed(bool back)
{
    // The follower's finished signal also arrives after restarts followed for others through
    // restartFollower(); only a followed write is handled here.
    if (!m_followingWriteRestart)
        return;
    m_followingWriteRestart = false;
    m_linkLossCount = 0;
    // The false report goes out before disconnectTerminal clears the session's state.
    if (!back) {
        addMessage(QStringLiteral("устройство не ответило после перезагрузки"));
        emit restartAfterWriteFinished(false);
        disconnectTerminal();
        return;
    }
    m_flags.linkReady = true;
    addMessage(QStringLiteral("устройство подключено"));
    emit restartAfterWriteFinished(true);
}

void TerminalSession::disconnectTerminal()
{
    // These signals go out while the port is still open, before the timers stop and the port
    // closes.
    emit configurationViewEnabled(false);
    emit disconnecting();
    stopMainTimer();
    if (m_configReadTimer)
        m_configReadTimer->stop();
    m_restartFollower->stop();
    m_followingWriteRestart = false;
    closeTerminalPort();
    if (m_dataCall->callUp())
        m_dataCall->hangUp();
    // A transfer cut by the disconnection has failed; nothing runs any more.
    m_configTransfer->finishWrite(false);
    m_configTransfer->finishRead(false);
    if (const QString kept = m_fileReads->stopReads(); !kept.isEmpty())
        addMessage(kept);
    // Every transfer is forgotten first; freeLink then enables the menus and stops the stall
    // watch.
    m_transfers.clear();
    freeLink();
    // After freeLink: the link is not ready until a terminal is connected again.
    m_flags.clearAllButPort();
    // The identity texts show the placeholder again until the next connection's first matching
    // reply.
    m_identSeen = false;
    m_identity = {};
    addMessage(QStringLiteral("устройство отключено"));
    setState(ConnectionState::Disconnected);
    emit disconnected();
}

void TerminalSession::stopStreams()
{
    // Each stream has its own stop query, and only the running streams get one.
    if (m_transfers.running(Transfer::AccelProfiles) || m_transfers.running(Transfer::RawMeasurements))
        sendPacket(QueryRequest(kReplyProfileChunk, kQueryStop));
    if (m_transfers.running(Transfer::EventLog) || m_transfers.running(Transfer::Images))
        sendPacket(QueryRequest(kReplyEventLogChunk, kQueryStop));
}

void TerminalSession::disconnectByUser()
{
    // The terminal stops streaming first, so it answers at once when connected again.
    stopStreams();
    // The flag is set only for the duration of disconnectTerminal.
    m_userDisconnecting = true;
    disconnectTerminal();
    m_userDisconnecting = false;
}

void TerminalSession::closeSession()
{
    // This does not go through disconnectTerminal, so no signals are raised and the state is
    // unchanged. The stop queries go out before the port closes.
    stopMainTimer();
    stopStreams();
    closeTerminalPort();
    m_dataCall->sayGoodbye();
}

void TerminalSession::onDataCallUp()
{
    m_linkLossCount = 0;
    // A data call replaces a terminal port connection: an open port closes and the view is
    // disabled; with no open port, the session becomes Connected. Either way polling starts, and
    // the next identity reply pins the terminal again.
    if (m_port->isOpen()) {
        closeTerminalPort();
        emit configurationViewEnabled(false);
    } else {
        setState(ConnectionState::Connected);
    }
    startMainTimer();
    m_flags.firstIdentPending = true;
    m_flags.linkReady = true;
}

void TerminalSession::onDataCallHungUp()
{
    // Only the message and the state change here; the main timer and the flags are left as they
    // are.
    addMessage(QStringLiteral("устройство отключено"));
    setState(ConnectionState::Disconnected);
}

} // namespace orbel
