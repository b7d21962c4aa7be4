/*
 * Moves the fuel limits table between a PC file and the terminal. An upload reads the whole file
 * into a ChunkedWrite, claims the session's FuelLimits transfer and sends the next chunk each time
 * the session reports the previous one accepted, until the last one. A download only hands the
 * target to the session and waits for its file-saved signal. m_direction is the state every
 * handler checks; finish clears it, so finished is emitted once per transfer however many end
 * signals arrive.
 */
#include "link/FuelLimitsTransfer.h"

#include "core/Prompts.h"
#include "link/ReplyDispatch.h"
#include "link/ReplyRecord.h"
#include "link/Requests.h"
#include "link/TerminalSession.h"

#include <QFile>

namespace orbel {

namespace {

constexpr int kChunkSize = 1000;

} // namespace

FuelLimitsTransfer::FuelLimitsTransfer(TerminalSession& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
{
    connect(&session, &TerminalSession::fuelLimitsChunkAccepted, this, &FuelLimitsTransfer::onChunkAccepted);
    // This route runs for every acknowledgement the dispatcher sees, whatever is in progress, so
    // onAck filters by direction and running transfer itself.
    session.dispatch().addRoute(kReplyAck, [this] { onAck(); });
    // Only a download ends on the saved file; an upload ends in onChunkAccepted after its last
    // chunk.
    connect(&session, &TerminalSession::fuelLimitsFileSaved, this, [this](const QString& path) {
        if (m_direction == Direction::Download)
            finish(true, path);
    });
    // Both end signals finish as a failure in either direction; when nothing runs, finish ignores
    // them.
    connect(&session, &TerminalSession::fuelLimitsTransferEnded, this, [this] { finish(false); });
    connect(&session, &TerminalSession::disconnected, this, [this] { finish(false); });
}

bool FuelLimitsTransfer::upload(const QString& path)
{
    if (!load(path))
        return false;
    startUpload();
    return true;
}

bool FuelLimitsTransfer::load(const QString& path)
{
    // The writer is reset first, so a failed load leaves no chunks of an earlier file and a later
    // startUpload sends nothing.
    m_writer = ChunkedWrite{};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_session.notify(Notice::warning(QStringLiteral("Не удается открыть файл")));
        return false;
    }
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_session.notify(Notice::warning(QStringLiteral("Не удается открыть файл")));
        return false;
    }
    // An empty table has no chunks; the terminal would never see an end.
    if (data.isEmpty()) {
        m_session.notify(Notice::warning(QStringLiteral("Файл лимитов топлива пуст!")));
        return false;
    }
    m_writer.start(kFileFuelLimits, std::move(data), kChunkSize);
    // Kept so the successful upload can report the path in finished.
    m_path = path;
    return true;
}

void FuelLimitsTransfer::startUpload()
{
    // Guards a call without a successful load.
    if (m_writer.chunkCount() == 0)
        return;
    // When the session refuses the transfer, nothing is sent and m_direction stays as it was, so
    // no handler reacts to later replies.
    if (!m_session.beginTransfer(Transfer::FuelLimits))
        return;
    m_direction = Direction::Upload;
    emit progress(0, m_writer.size());
    sendNext();
}

void FuelLimitsTransfer::download(const QString& target)
{
    // Set before the request, so a saved-file signal raised from within readFuelLimits is not
    // dropped by the Download check.
    m_direction = Direction::Download;
    m_path = target;
    m_session.readFuelLimits(target);
}

void FuelLimitsTransfer::sendNext()
{
    // Progress counts the chunk just sent, before its acknowledgement.
    m_session.sendPacket(m_writer.nextPayload());
    emit progress(m_writer.bytesSent(), m_writer.size());
}

void FuelLimitsTransfer::onAck()
{
    if (m_direction != Direction::Upload || !m_session.transfers().running(Transfer::FuelLimits))
        return;
    // The refusal's line is already in the message list; the terminal has
    // dropped the transfer, and the stall time-out ends it here.
    const auto& ack = m_session.replies().ack;
    // ack[0] is the acknowledged request group and ack[1] its result; any nonzero result on a file
    // write is a refusal.
    if (ack[0] == kRequestFileWrite && ack[1] != 0)
        finish(false);
}

void FuelLimitsTransfer::onChunkAccepted()
{
    if (m_direction != Direction::Upload)
        return;
    // Each accepted chunk counts as link activity, so a long upload is not ended by the link-loss
    // or stall time-outs.
    m_session.resetLinkLoss();
    m_session.restartStallCount();
    if (!m_writer.lastSent()) {
        sendNext();
        return;
    }
    // The session's transfer is ended before finished goes out, so listeners see no running
    // transfer.
    m_session.endTransfer(Transfer::FuelLimits, true);
    finish(true, m_path);
    m_session.notify(Notice::information(kWarningTitle, QStringLiteral("Файл лимитов топлива загружен!")));
}

void FuelLimitsTransfer::finish(bool ok, const QString& path)
{
    // Makes finish idempotent: a disconnect after a normal end emits nothing more.
    if (m_direction == Direction::None)
        return;
    m_direction = Direction::None;
    emit finished(ok, path);
}

} // namespace orbel
