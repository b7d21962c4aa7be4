/*
 * Runs a firmware update from choosing a file to confirming the result, as a phase machine driven
 * by session events. open resets all state and enters Choosing. start reads and checks the file
 * and asks the user, then goes through a configuration backup first (terminal firmware with backup
 * enabled) or straight to beginSending. beginSending hands the buffer to the chunk writer under a
 * link-holding transfer. File-write acknowledgements move the writer on, and the session's
 * firmware tick counts time-outs and finishes the Confirm phase. The restart follower reports when
 * the device answers again. endUpload, closePanel and conclude close each path, and a disconnect
 * drops any active phase back to Idle.
 */
#include "firmware/FirmwareLoad.h"

#include "core/Prompts.h"
#include "history/ConfigBackup.h"
#include "firmware/FirmwareFile.h"
#include "link/Identity.h"
#include "link/ReplyDispatch.h"
#include "link/Requests.h"
#include "link/RestartFollower.h"
#include "link/TerminalSession.h"

#include <QFile>
#include <QPointer>

namespace orbel {

namespace {

// Result codes in the second byte of a file-write acknowledgement. onAck treats any other value as
// a failure.
constexpr std::uint8_t kAccepted = 0;
constexpr std::uint8_t kBadData = 1;
constexpr std::uint8_t kNoRoom = 2;
constexpr std::uint8_t kWriteError = 4;
// A GNSS module's version is read after this many polls; an RTK module's too.
constexpr int kModuleFirstRead = 10;
constexpr int kGnssPollLimit = 75;
constexpr int kRtkPollLimit = 200;

const QString kUpdating = QStringLiteral("Идет обновление ПО, пожалуйста ожидайте...");

} // namespace

FirmwareLoad::FirmwareLoad(TerminalSession& session, Prompts& prompts, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_prompts(prompts)
    , m_backup(new ConfigBackup(session, prompts, this))
    , m_writer(session, std::uint8_t(FirmwareKind::Terminal), kFirmwarePartSize)
{
    // The dispatch route is not removed here, so the lambda checks through QPointer that the
    // object still exists. The tick hook captures a raw this instead and is cleared in the
    // destructor.
    const QPointer<FirmwareLoad> self(this);
    session.dispatch().addRoute(kReplyAck, [self] {
        if (self)
            self->onAck();
    });
    session.setFirmwareTickHook([this] { tick(); });
    connect(&session.restartFollower(), &RestartFollower::finished, this, &FirmwareLoad::onRestartFollowed);
    connect(m_backup, &ConfigBackup::saved, this, &FirmwareLoad::onBackupSaved);
    connect(m_backup, &ConfigBackup::verified, this, [this] {
        // Only a verification started by confirm ends the update.
        if (m_phase != Phase::Verifying)
            return;
        setPhase(Phase::Idle);
        emit finished(true);
    });
    connect(&session, &TerminalSession::disconnected, this, [this] {
        if (m_phase == Phase::Idle)
            return;
        // closed is emitted from any active phase, but finished(false) only when a transfer or
        // backup was running.
        const bool wasRunning = running();
        m_writer.reset();
        m_buffer.clear();
        setPhase(Phase::Idle);
        emit closed();
        if (wasRunning)
            emit finished(false);
    });
}

FirmwareLoad::~FirmwareLoad()
{
    m_session.setFirmwareTickHook({});
}

bool FirmwareLoad::running() const
{
    // A running backup counts too, so closing during the backup asks before cancelling.
    return m_session.transfers().running(Transfer::Firmware) || m_phase == Phase::BackingUp;
}

void FirmwareLoad::setPhase(Phase phase)
{
    // Setting the same phase again emits nothing.
    if (m_phase == phase)
        return;
    m_phase = phase;
    emit phaseChanged(phase);
}

void FirmwareLoad::open(FirmwareKind kind)
{
    m_kind = kind;
    m_path.clear();
    m_buffer.clear();
    m_writer.reset();
    m_error = false;
    m_percent = 0;
    m_status.clear();
    m_newVersion.clear();
    setPhase(Phase::Choosing);
    emit progress(0);
    emit opened(kind);
}

void FirmwareLoad::setFile(const QString& path)
{
    m_path = path;
}

// Steps run in order: open, size check, read, identity check (terminal kind only), buffer. A
// refusal shows a warning, and declining the question stops without one. buffer is written only on
// success.
bool FirmwareLoad::prepare(QByteArray& buffer)
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_session.notify(Notice::warning(QStringLiteral("Не могу открыть файл!")));
        return false;
    }
    const QString sizeProblem = FirmwareSizeProblem(file.size());
    if (!sizeProblem.isEmpty()) {
        m_session.notify(Notice::warning(sizeProblem));
        return false;
    }
    const QByteArray bytes = file.readAll();
    const Identity terminal = DecodeIdentity(m_session.replies().ident);
    if (m_kind == FirmwareKind::Terminal) {
        const QString versionBlock =
            FirmwareVersionBlock(bytes, terminal.type, terminal.hardware, IsBinFileName(m_path));
        const FirmwareFileCheck check = CheckTerminalFirmware(versionBlock, terminal);
        if (check.verdict == FirmwareFileCheck::Verdict::Refuse) {
            m_session.notify(Notice::warning(check.text));
            return false;
        }
        if (check.verdict == FirmwareFileCheck::Verdict::Ask && !m_prompts.question(kWarningTitle, check.text))
            return false;
    }
    buffer = FirmwareUploadBuffer(bytes, TakesHeader(m_kind, m_path));
    return true;
}

bool FirmwareLoad::start()
{
    if (m_phase != Phase::Choosing || m_path.isEmpty())
        return false;
    QByteArray buffer;
    if (!prepare(buffer))
        return false;
    // The module questions come after the file checks, so a bad file is refused before the user is
    // asked.
    if (m_kind == FirmwareKind::Gnss && !m_prompts.question(kWarningTitle, QStringLiteral("Обновить ПО модуля GNSS?")))
        return false;
    if (m_kind == FirmwareKind::Rtk && !m_prompts.question(kWarningTitle, QStringLiteral("Обновить ПО модуля RTK?")))
        return false;
    // The buffer is kept in the member so that onBackupSaved can still send it once the backup
    // completes.
    m_buffer = buffer;
    if (m_kind == FirmwareKind::Terminal && m_backupEnabled) {
        setPhase(Phase::BackingUp);
        m_backup->save();
        return true;
    }
    beginSending();
    return true;
}

void FirmwareLoad::onBackupSaved(bool ok)
{
    if (m_phase != Phase::BackingUp)
        return;
    if (!ok
        && !m_prompts.question(kWarningTitle, QStringLiteral("Не удалось сохранить конфигурацию терминала.\r"
                                                             "Продолжить обновление ПО без резервной копии?"))) {
        // The user declined to go on without a backup: the link is marked ready again and the file
        // can be chosen anew.
        m_session.flags().linkReady = true;
        setPhase(Phase::Choosing);
        return;
    }
    beginSending();
}

void FirmwareLoad::beginSending()
{
    // Parts round up. For example, a 2500-byte ".bin" file plus its 8-byte header gives (2508 +
    // 1023) / 1024 = 3 parts, so each counts about 33.3%.
    const qsizetype parts = (m_buffer.size() + kFirmwarePartSize - 1) / kFirmwarePartSize;
    m_percentPerPart = 100.0 / double(parts);
    // Another transfer running holds the link (the menus keep this from
    // happening): say so rather than send into it, and leave that transfer the link.
    if (!m_session.transfers().mayBegin(Transfer::Firmware)) {
        // Only the panel is hidden here, so the link state that the other transfer holds stays
        // untouched.
        hidePanel();
        conclude(false, Notice::warning(QStringLiteral("Дождитесь окончания обмена с устройством и повторите обновление.")));
        return;
    }
    // The transfer is begun before the writer starts, so acknowledgements of the first part
    // already count as firmware acknowledgements.
    m_session.beginTransfer(Transfer::Firmware, TransferHold::Link);
    emit uploadStarting();
    m_ticks = 0;
    m_error = false;
    setPhase(Phase::Sending);
    m_writer.setFileType(std::uint8_t(m_kind));
    // std::exchange moves the buffer into the writer and leaves m_buffer empty.
    m_writer.start(std::exchange(m_buffer, QByteArray()));
    m_session.addDebugLine(QStringLiteral("start send file"));
    // A one-part file's first send is already the last one.
    if (m_writer.lastSent())
        m_session.addDebugLine(QStringLiteral("last part file"));
}

void FirmwareLoad::onAck()
{
    const auto& ack = m_session.replies().ack;
    // ack[0] names the request answered. Only file-write acknowledgements during the firmware
    // transfer are handled.
    if (!m_session.transfers().running(Transfer::Firmware) || ack[0] != kRequestFileWrite)
        return;
    if (ack[1] == kWriteError) {
        // The flag is acted on by the next tick, which ends the upload.
        m_error = true;
        return;
    }
    if (ack[1] == kBadData || ack[1] == kNoRoom) {
        // The refusal's line is in the message list; the upload ends by its
        // time-out, counted from the last accepted part whatever comes meanwhile.
        m_session.flags().linkReady = false;
        return;
    }
    // Acknowledgements arriving after Sending ends are ignored.
    if (m_phase != Phase::Sending)
        return;
    if (ack[1] != kAccepted) {
        // A result the upload does not know cannot be waited out.
        endUpload(false);
        closePanel();
        conclude(false,
                 Notice::warning(
                     QStringLiteral("Возникла ошибка при передаче файла!\rУстройство ответило кодом %1.").arg(ack[1]),
                     QStringLiteral("Ошибка!")));
        return;
    }
    // Every accepted part restarts the time-out count.
    m_ticks = 0;
    if (m_writer.lastSent()) {
        m_writer.accept();
        onLastPartAccepted();
        return;
    }
    // Truncated to int: with 3 parts, 2 chunks sent give int(66.67) = 66.
    m_percent = int(m_writer.chunksSent() * m_percentPerPart);
    emit progress(m_percent);
    m_writer.accept();
    if (m_writer.lastSent())
        m_session.addDebugLine(QStringLiteral("last part file"));
}

void FirmwareLoad::onLastPartAccepted()
{
    m_percent = 100;
    emit progress(m_percent);
    RestartFollower& follower = m_session.restartFollower();
    // The terminal waits in Restarting for the follower. GNSS on models other than M2611 enters
    // Confirm without a follower, so the next tick confirms at once. RTK asks for telemetry, then
    // follows the module.
    switch (m_kind) {
    case FirmwareKind::Terminal:
        m_status = kUpdating;
        setPhase(Phase::Restarting);
        follower.followTerminal();
        break;
    case FirmwareKind::Gnss:
        m_status = QStringLiteral("Для продолжения обновления ПО приемника отключите зажигание...");
        setPhase(Phase::Confirm);
        // Only this model reports the module's version while it installs.
        if (m_session.flags().model == TerminalModel::M2611)
            follower.followModule(kModuleFirstRead, kGnssPollLimit);
        break;
    case FirmwareKind::Rtk:
        m_status = kUpdating;
        m_session.sendPacket(QueryRequest(kReplyTelemetry2));
        setPhase(Phase::Confirm);
        follower.followModule(kModuleFirstRead, kRtkPollLimit);
        break;
    }
    emit statusChanged(m_status);
}

void FirmwareLoad::onRestartFollowed(bool ok)
{
    if (m_phase == Phase::Restarting) {
        // On success the tick finishes the update, because the follower is no longer active.
        if (ok) {
            // The final step runs on the next tick, as for the modules.
            setPhase(Phase::Confirm);
            return;
        }
        endUpload(false);
        closePanel();
        conclude(false, Notice::warning(QStringLiteral("Не удается подключиться к устройству!")));
        // Disconnecting comes after the panel is closed and the notice is shown.
        m_session.disconnectTerminal();
        return;
    }
    if (m_phase == Phase::Confirm)
        confirm();
}

void FirmwareLoad::tick()
{
    const int limit = m_session.dataCallUp() ? kSendTimeoutTicksDataCall : kSendTimeoutTicks;
    // The time-out applies only while Sending. The limit is longer while a data call is up.
    if (m_phase == Phase::Sending && m_ticks >= limit) {
        m_ticks = 0;
        endUpload(false);
        closePanel();
        conclude(false, Notice::warning(QStringLiteral("Превышено время ожидания ответа на отправленный пакет!\rОтправка файла отменена...")));
        return;
    }
    if (m_phase == Phase::Confirm && !m_session.restartFollower().active())
        confirm();
    // A write error reported by onAck ends the upload here, one tick later.
    if (m_error && m_session.transfers().running(Transfer::Firmware)) {
        endUpload(false);
        closePanel();
        conclude(false, Notice::warning(QStringLiteral("Возникла ошибка при передаче файла!"), QStringLiteral("Ошибка!")));
        return;
    }
    ++m_ticks;
}

void FirmwareLoad::confirm()
{
    m_session.addDebugLine(QStringLiteral("setConnect"));
    m_session.addDebugLine(QStringLiteral("next"));
    // The model and module version are read before endUpload, which stops the follower.
    const TerminalModel model = m_session.flags().model;
    const QString moduleVersion = m_session.restartFollower().moduleVersion();
    endUpload(true);
    m_ticks = 0;
    closePanel();
    switch (m_kind) {
    case FirmwareKind::Terminal:
        m_newVersion = DecodeIdentity(m_session.replies().ident).software;
        m_session.notify(Notice::information({}, QStringLiteral("Обновление ПО терминала успешно завершено!")));
        // With a saved backup, finished is emitted later by the verified handler, after Verifying.
        if (!m_backup->image().isEmpty()) {
            setPhase(Phase::Verifying);
            m_backup->verify();
            return;
        }
        emit finished(true);
        return;
    case FirmwareKind::Gnss:
        // Only M2611 reports the installed module version. M2614 gets a success notice only, and
        // other models finish without a notice.
        if (model == TerminalModel::M2611) {
            m_newVersion = moduleVersion;
            if (moduleVersion.isEmpty())
                conclude(false, Notice::information({}, QStringLiteral("Ошибка обновления ПО модуля GNSS!")));
            else
                conclude(true, Notice::information({}, QStringLiteral("Установленно обновление  ") + moduleVersion));
        } else if (model == TerminalModel::M2614) {
            conclude(true, Notice::information(QStringLiteral("Успех!"),
                            QStringLiteral("Передача файла прошивки модуля GNSS завершена.             \n"
                                           "Для продолжения процесса обновления отключите, пожалуйста, зажигание, если "
                                           "оно включено, и подождите 2-3 минуты для завершения обновления "
                                           "программного обеспечения.             \nВажно: не отключайте питание "
                                           "терминала и не перезапускайте терминал в течение 2-3 минут, пока "
                                           "выполняется процесс обновления.")));
        } else {
            emit finished(true);
        }
        return;
    case FirmwareKind::Rtk: {
        // Read once more: a reply may have come after the last poll.
        m_newVersion = IdentityShownText(m_session.replies().ident, IdentityField::Gnss);
        if (m_newVersion.isEmpty())
            conclude(false, Notice::information({}, QStringLiteral("Ошибка обновления ПО модуля RTK!")));
        else
            conclude(true, Notice::information({}, QStringLiteral("Версия модуля RTK - ") + m_newVersion + QStringLiteral("!")));
        return;
    }
    }
}

void FirmwareLoad::endUpload(bool ok)
{
    // The transfer ends before the follower stops. The follower runs only in Restarting and
    // Confirm, so it is stopped only there.
    m_session.endTransfer(Transfer::Firmware, ok);
    m_error = false;
    m_writer.reset();
    if (m_phase == Phase::Restarting || m_phase == Phase::Confirm)
        m_session.restartFollower().stop();
}

void FirmwareLoad::closePanel()
{
    // Unlike hidePanel alone, marks the link ready for other exchanges.
    m_session.flags().linkReady = true;
    hidePanel();
}

void FirmwareLoad::hidePanel()
{
    m_buffer.clear();
    m_writer.reset();
    setPhase(Phase::Idle);
    emit closed();
}

bool FirmwareLoad::requestClose()
{
    if (m_phase == Phase::Idle)
        return true;
    // Only declining to cancel a running update keeps the panel open.
    if (running()) {
        if (!m_prompts.question(kWarningTitle, QStringLiteral("Отменить обновление ПО?")))
            return false;
        endUpload(false);
    }
    closePanel();
    return true;
}

QString FirmwareLoad::stop()
{
    const QString device = m_kind == FirmwareKind::Terminal ? QStringLiteral("терминала")
                           : m_kind == FirmwareKind::Gnss   ? QStringLiteral("модуля GNSS")
                                                            : QStringLiteral("модуля RTK");
    QString outcome;
    // The text is chosen from the phase before endUpload and closePanel reset it to Idle. The
    // Sending text gives the chunks sent out of the total.
    switch (m_phase) {
    case Phase::Idle:
    case Phase::Choosing:
    case Phase::BackingUp:
        outcome = QStringLiteral("Обновление ПО %1 остановлено до передачи файла: ПО не изменено. "
                                 "Обновление можно повторить.")
                      .arg(device);
        break;
    case Phase::Sending:
        // The terminal installs a file only after its last part.
        outcome = QStringLiteral("Передача файла обновления ПО %1 прервана: передано частей %2 из %3. "
                                 "Неполный файл не устанавливается, работает прежняя версия ПО. "
                                 "Повторите обновление.")
                      .arg(device)
                      .arg(m_writer.chunksSent())
                      .arg(m_writer.chunkCount());
        break;
    case Phase::Restarting:
    case Phase::Confirm:
        outcome = QStringLiteral("Файл обновления ПО %1 передан полностью, новое ПО устанавливается. "
                                 "Не отключайте питание терминала; через несколько минут проверьте версию ПО.")
                      .arg(device);
        break;
    case Phase::Verifying:
        outcome = QStringLiteral("ПО терминала обновлено; сравнение конфигурации с сохранённой копией не закончено, "
                                 "копия хранится в истории конфигураций.");
        break;
    }
    if (running())
        endUpload(false);
    if (m_phase != Phase::Idle)
        closePanel();
    return outcome;
}

void FirmwareLoad::conclude(bool ok, const Notice& notice)
{
    // The notice is shown before finished is emitted.
    m_session.notify(notice);
    emit finished(ok);
}

} // namespace orbel
