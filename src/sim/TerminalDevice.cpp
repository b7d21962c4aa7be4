/*
 * Simulates the terminal's side of the link. receive feeds raw bytes to a deframer, and
 * handleRequest dispatches each request payload by its first byte to handlers for queries, file
 * reads and writes, service commands and event-log requests. Every answer passes through reply,
 * which frames it, applies the faults options (CRC damage, noise, duplicates, delay) and sends it
 * to the sink at once or later on the scheduler. Delayed sends are tagged, so a stream can be
 * stopped by tag. A multi-chunk upload lives in m_write between requests. restart sets a silence
 * deadline during which requests are dropped.
 */
#include "sim/TerminalDevice.h"

#include "config/io/ConfigImage.h"
#include "config/io/ImageCodec.h"
#include "config/model/ResetDefaults.h"
#include "config/model/SettingsForm.h"
#include "config/model/SettingsModel.h"
#include "core/Prompts.h"
#include "firmware/FirmwareFile.h"
#include "link/Packet.h"
#include "link/ReplyRecord.h"
#include "link/Requests.h"
#include "sim/ByteWriter.h"
#include "sim/CanReplies.h"
#include "sim/FileChunks.h"
#include "sim/PacedWriter.h"
#include "sim/SimLog.h"

#include <QDateTime>

#include <algorithm>
#include <memory>

namespace orbel::sim {

namespace {

// These are the result bytes carried in a write acknowledgement.
enum WriteResult : std::uint8_t { kAccepted = 0, kBadData = 1, kNoRoom = 2, kWriteError = 4, kWrongVersion = 5 };

// A write that pauses longer than this starts afresh with its next chunk.
constexpr qint64 kWriteIdleUs = 5'000'000;
constexpr qsizetype kFuelLimitsRoom = 64 * 1024;
// Room for the largest firmware body plus its header.
constexpr qsizetype kFirmwareRoom = kFirmwareMaxBytes + kFirmwareHeaderSize;

// Nobody answers questions inside the simulated terminal.
class SilentPrompts : public Prompts {
public:
    void warning(const QString&, const QString&) override {}
    void information(const QString&, const QString&) override {}
    // Any confirmation asked for while building defaults is declined.
    bool question(const QString&, const QString&) override { return false; }
};

// A terminal fresh from the factory holds the configurator's reset defaults.
// The reset defaults as an image; the same for every terminal, so built once
// per process (a settings model is costly, and tests and fuzzing make many).
QByteArray defaultConfigImage()
{
    config::SettingsModel model;
    SilentPrompts prompts;
    config::SettingsForm form(model, prompts);
    // The model is reset with no terminal model and an empty string, so the defaults are the
    // generic ones.
    config::ResetToDefaults(form, TerminalModel::None, QString());
    config::ConfigImage image{};
    // If encoding returns anything, the image is replaced by a blank one carrying only a header
    // and seal.
    if (!config::EncodeConfigImage(model, image).isEmpty()) {
        image = {};
        config::WriteConfigHeader(image);
        config::SealConfigImage(image);
    }
    return QByteArray(reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size()));
}

QByteArray initialConfigImage()
{
    // This is a function-local static, so it is built on first use and each call returns a copy.
    static const QByteArray image = defaultConfigImage();
    return image;
}

std::uint32_t u32At(const QByteArray& bytes, int at)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.constData()) + at;
    // Reads little-endian with no bounds check, so the caller must supply at least four bytes from
    // at. Bytes 01 02 00 00 give 513. The last byte is widened before shifting so the shift by 24
    // cannot overflow int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// A terminal or GNSS ".bin" file travels behind its length and byte sum: an
// upload whose header gives its length but not its sum arrived damaged.
bool HeaderSumMatches(std::uint8_t type, const QByteArray& upload)
{
    // The sum is checked only when the first word equals exactly the byte count after the header.
    // RTK uploads, uploads shorter than the header, and uploads whose first word differs are
    // accepted as they are.
    if (type == kFileFirmwareRtk || upload.size() < kFirmwareHeaderSize || u32At(upload, 0) != std::uint32_t(upload.size() - kFirmwareHeaderSize))
        return true;
    return u32At(upload, 4) == FirmwareByteSum(QByteArrayView(upload).sliced(kFirmwareHeaderSize));
}

} // namespace

// The seed drives the noise generator, the fuel limits table and the stored images. A start time
// of zero or less means the wall clock's current second, and negative record or image counts
// become zero.
TerminalDevice::TerminalDevice(const TerminalOptions& options, Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_options(options)
    , m_scheduler(scheduler)
    , m_rng(options.seed)
    , m_startTime(options.startTime > 0 ? options.startTime : QDateTime::currentSecsSinceEpoch())
    , m_config(initialConfigImage())
    , m_fuelLimits(FuelLimitsTable(options.seed))
    , m_blackBox(std::max(options.records, 0), static_cast<std::uint32_t>(m_startTime), static_cast<std::uint32_t>(m_startTime),
                 options.recordsPerTime)
    , m_images(StoredImages(std::max(options.images, 0), static_cast<std::uint32_t>(m_startTime), options.seed))
{
    m_identity.type = options.model;
    m_identity.identifier = options.identifier;
    m_identity.hardware = options.hardware;
    m_identity.software = options.software;
    m_identity.gnss = options.gnss;
    m_identity.gsm = options.gsm;
    m_identity.imei = options.imei;
    m_identity.mileageKm = options.mileageKm;
}

TerminalDevice::~TerminalDevice()
{
    // Outstanding callbacks capture this, so each one is cancelled before the device goes.
    if (m_logEvent)
        m_scheduler.cancel(m_logEvent);
    for (const DelayedSend& d : m_delayed)
        m_scheduler.cancel(d.id);
}

double TerminalDevice::elapsedSeconds() const
{
    return m_scheduler.nowUs() / 1e6;
}

std::uint32_t TerminalDevice::clockTime() const
{
    // Whole seconds are truncated: 2.9 s after start reads as the start time plus 2.
    return static_cast<std::uint32_t>(m_startTime + static_cast<std::int64_t>(elapsedSeconds()));
}

VehicleState TerminalDevice::vehicleNow() const
{
    // The vehicle state depends only on elapsed time, so two calls at the same moment agree.
    return VehicleMotion::at(elapsedSeconds());
}

Identity TerminalDevice::identity() const
{
    Identity id = m_identity;
    // Distance in metres is truncated to whole kilometres, so 2,499 m adds 2.
    id.mileageKm = m_identity.mileageKm + static_cast<std::uint32_t>(VehicleMotion::distanceM(elapsedSeconds()) / 1000);
    return id;
}

bool TerminalDevice::silent() const
{
    // At exactly m_silentUntilUs the terminal answers again.
    return m_scheduler.nowUs() < m_silentUntilUs;
}

void TerminalDevice::receive(const QByteArray& bytes)
{
    // Each complete request the deframer yields is handled in order.
    for (const QByteArray& request : m_deframer.feed(bytes))
        handleRequest(request);
}

void TerminalDevice::handleRequest(const QByteArray& payload)
{
    // The signal is emitted before the empty and silence checks, so observers see dropped requests
    // too.
    emit requestReceived(payload);
    if (payload.isEmpty())
        return;
    if (silent()) {
        qCDebug(lcSim) << "silent, request dropped:" << payload.left(3).toHex(' ');
        return;
    }
    const auto id = static_cast<std::uint8_t>(payload[0]);
    qCDebug(lcSim) << "request" << payload.left(3).toHex(' ') << "length" << payload.size();
    switch (id) {
    case kRequestQuery:
        query(payload);
        break;
    case kRequestFileRead:
        // Requests shorter than their case needs are ignored without any answer.
        if (payload.size() >= 2)
            fileRead(static_cast<std::uint8_t>(payload[1]));
        break;
    case kRequestFileWrite:
        fileWrite(payload);
        break;
    case kRequestService:
        if (payload.size() >= 3)
            serviceCommand(static_cast<std::uint8_t>(payload[2]));
        break;
    case kRequestEventLog:
        eventLogRequest(payload);
        break;
    case kRequestCanProgram:
        if (payload.size() >= 3)
            m_programNumber = static_cast<std::uint16_t>(static_cast<std::uint8_t>(payload[1]) | (static_cast<std::uint8_t>(payload[2]) << 8));
        break;
    case kRequestCanScan:
        reply(CanScanReply(BusFrames(vehicleNow(), clockTime(), identity().mileageKm)));
        break;
    default:
        break;
    }
}

void TerminalDevice::query(const QByteArray& payload)
{
    if (payload.size() < 2)
        return;
    const auto code = static_cast<std::uint8_t>(payload[1]);
    const std::uint8_t cmd = payload.size() > 2 ? static_cast<std::uint8_t>(payload[2]) : 0;
    // The query code named by the faults options is never answered.
    if (code == m_options.faults.unansweredQuery)
        return;
    switch (code) {
    case kReplyIdent:
        // After a module update the module reports nothing for a while, then its new version.
        if (m_moduleQueriesLeft > 0 && --m_moduleQueriesLeft == 0)
            m_identity.gnss = m_options.moduleVersionAfterUpdate;
        reply(IdentityReply(identity()));
        break;
    case kReplyTelemetry1:
        reply(ModuleInfoReply(identity()));
        break;
    case kReplyTelemetry2:
        // RTK values are reported only for model "2614".
        reply(LiveStateReply(vehicleNow(), clockTime(), m_identity.type == QLatin1String("2614")));
        break;
    case kReplyKeyId:
        reply(KeyIdReply(m_options.keyId));
        break;
    case kReplyBalance:
        reply(BalanceReply(m_options.balanceText));
        break;
    case kReplyEventLogChunk:
        // Querying a chunk code stops that stream rather than answering it.
        stopStream(kTagEventLog);
        break;
    case kReplyProfileChunk:
        stopStream(kTagProfiles);
        break;
    case kReplyLogText:
        // Command 0 stops the log stream; any other value starts it, and a repeated start is
        // ignored.
        if (cmd == 0)
            stopLogStream();
        else
            startLogStream();
        break;
    case kReplyCanValues:
        reply(CanConverterReply(m_options.canConverterType, m_programNumber, vehicleNow(), identity().mileageKm));
        break;
    default:
        break;
    }
}

void TerminalDevice::fileRead(std::uint8_t type)
{
    const std::uint32_t now = clockTime();
    switch (type) {
    case kFileConfig:
        replyAll(FileChunks(kFileConfig, m_config), kTagReply);
        break;
    case kFileErrorLog:
        replyAll(FileChunks(kFileErrorLog, ErrorLogText(now)), kTagReply);
        break;
    case kFileEphemerides:
        // The ephemerides are dated one hour before the device clock.
        replyAll(FileChunks(kFileEphemerides, Ephemerides(now - 3600, m_options.seed)), kTagReply);
        break;
    case kFileFuelLimits:
        replyAll(FileChunks(kFileFuelLimits, m_fuelLimits), kTagReply);
        break;
    case kFileRawMeasurements: {
        QList<QByteArray> files;
        // Files are numbered from 1. With rawFiles at zero or less, an empty list is passed on.
        for (int n = 1; n <= m_options.rawFiles; ++n)
            files.append(RawMeasurements(n, m_options.seed));
        replyAll(NumberedFileChunks(kFileRawMeasurements, files), kTagProfiles);
        break;
    }
    case kFileAccelProfiles: {
        QList<QByteArray> files;
        for (int n = 1; n <= m_options.profiles; ++n)
            files.append(AccelProfile(n, now - static_cast<std::uint32_t>((m_options.profiles - n + 1) * 5400), m_options.seed));
        replyAll(NumberedFileChunks(kFileAccelProfiles, files), kTagProfiles);
        break;
    }
    default:
        // Trajectory profiles and unknown types: nothing stored, nothing sent.
        break;
    }
}

void TerminalDevice::fileWrite(const QByteArray& payload)
{
    if (payload.size() < 2)
        return;
    const auto typeByte = static_cast<std::uint8_t>(payload[1]);
    // The last-chunk flag is read with kLastChunk; the type is the low seven bits.
    const std::uint8_t type = typeByte & 0x7F;
    const bool last = (typeByte & kLastChunk) != 0;
    const QByteArray data = payload.mid(2);
    const qint64 now = m_scheduler.nowUs();
    // A new transfer starts when none is open, when the type changes, or when more than 5 s passed
    // since the previous chunk. A chunk arriving 6 s late therefore becomes chunk 1 of a fresh
    // upload.
    if (!m_write || m_write->type != type || now - m_write->lastUs > kWriteIdleUs)
        m_write = WriteTransfer{type, {}, 0, now};
    m_write->lastUs = now;
    ++m_write->chunks;

    // refuseWriteChunk is compared with the 1-based chunk count. The refusal discards the whole
    // transfer.
    if (m_options.faults.refuseWriteChunk == m_write->chunks) {
        m_write.reset();
        ack(kRequestFileWrite, static_cast<std::uint8_t>(m_options.faults.refuseResult));
        return;
    }

    switch (type) {
    case kFileConfig:
        writeConfigChunk(data, last);
        return;
    case kFileFuelLimits:
    case kFileFirmwareTerminal:
    case kFileFirmwareGnss:
    case kFileFirmwareRtk: {
        const qsizetype room = type == kFileFuelLimits ? kFuelLimitsRoom : kFirmwareRoom;
        m_write->data += data;
        // An oversized upload is discarded, so the next chunk of the same type starts afresh.
        if (m_write->data.size() > room) {
            m_write.reset();
            ack(kRequestFileWrite, kNoRoom);
            return;
        }
        if (!last) {
            ack(kRequestFileWrite, kAccepted);
            return;
        }
        // The data is copied out first, because reset destroys the transfer that holds it.
        const QByteArray received = m_write->data;
        m_write.reset();
        if (type == kFileFuelLimits) {
            // Fuel limits are stored without any check on content.
            m_fuelLimits = received;
            ack(kRequestFileWrite, kAccepted);
        } else if (!HeaderSumMatches(type, received)) {
            ack(kRequestFileWrite, kWriteError);
        } else {
            // The ack is queued before finishFirmware may restart. restart stops only the
            // event-log, profile and log-text tags, so the ack survives.
            ack(kRequestFileWrite, kAccepted);
            finishFirmware(type, received);
        }
        return;
    }
    default:
        m_write.reset();
        ack(kRequestFileWrite, kBadData);
        return;
    }
}

void TerminalDevice::writeConfigChunk(const QByteArray& data, bool last)
{
    const auto bytes = [](const QByteArray& b) {
        return std::span(reinterpret_cast<const std::uint8_t*>(b.constData()), static_cast<std::size_t>(b.size()));
    };
    // Only the first chunk is screened, and only a bad signature or version refuses it. Other
    // check results are tolerated because the image is still incomplete.
    if (m_write->chunks == 1) {
        // The header travels in the first chunk: a foreign signature or format
        // version is refused before anything is stored.
        const config::ImageCheck check = config::CheckConfigImage(bytes(data));
        if (check == config::ImageCheck::BadSignature || check == config::ImageCheck::BadVersion) {
            m_write.reset();
            ack(kRequestFileWrite, kWrongVersion);
            return;
        }
    }
    m_write->data += data;
    if (m_write->data.size() > static_cast<qsizetype>(config::kConfigImageSize)) {
        m_write.reset();
        ack(kRequestFileWrite, kNoRoom);
        return;
    }
    if (!last) {
        ack(kRequestFileWrite, kAccepted);
        return;
    }
    const QByteArray image = m_write->data;
    m_write.reset();
    // The finished image must be exactly the config size and pass the full check. Otherwise it is
    // rejected and the stored config stays as it was.
    if (image.size() != static_cast<qsizetype>(config::kConfigImageSize)
        || config::CheckConfigImage(bytes(image)) != config::ImageCheck::Ok) {
        ack(kRequestFileWrite, kBadData);
        return;
    }
    m_config = image;
    ack(kRequestFileWrite, kAccepted);
    // The ack, tagged as a reply, is sent even though the restart that follows starts the silence.
    restart(m_options.restartSilenceMs);
}

void TerminalDevice::finishFirmware(std::uint8_t kind, const QByteArray& data)
{
    m_lastFirmwareKind = kind;
    // The kind and bytes of the last accepted firmware are kept for inspection through the device.
    m_lastFirmware = data;
    if (kind == kFileFirmwareTerminal) {
        // The bytes received put the block where a file without a header has it.
        const QString block = FirmwareVersionBlock(data, m_identity.type, m_identity.hardware, false);
        const QString version = VersionBlockField(block, QStringLiteral("swv:"), 5);
        // When no version is found, the reported software version stays as it was.
        if (!version.isEmpty())
            m_identity.software = version;
        restart(m_options.firmwareSilenceMs);
        return;
    }
    // The module installs its firmware while the terminal keeps answering.
    m_identity.gnss.clear();
    // This applies to both GNSS and RTK firmware. At least one identity query is needed before the
    // new module version appears.
    m_moduleQueriesLeft = std::max(m_options.moduleVersionQueries, 1);
}

void TerminalDevice::serviceCommand(std::uint8_t bits)
{
    // When the faults options make formatting fail, nothing is cleared and no restart follows.
    if ((bits & kServiceFormatFlash) && m_options.faults.flashFormatFails) {
        ack(kRequestService, kWriteError);
        return;
    }
    // Clearing the event log and formatting flash both empty the black box.
    if (bits & (kServiceClearEventLog | kServiceFormatFlash))
        m_blackBox.clear();
    // Suppressing the ack does not suppress the restart below.
    if (!m_options.faults.serviceUnacknowledged)
        ack(kRequestService, kAccepted);
    if (bits & kServiceRestart)
        restart(m_options.restartSilenceMs);
}

void TerminalDevice::eventLogRequest(const QByteArray& payload)
{
    // The request needs a kind byte plus two little-endian times, 10 bytes in all.
    if (payload.size() < 10)
        return;
    const auto kind = static_cast<std::uint8_t>(payload[1]);
    const std::uint32_t from = u32At(payload, 2);
    const std::uint32_t to = u32At(payload, 6);
    // Zero for both bounds selects every image. For kind 1 the bounds go to select unchanged.
    const bool all = from == 0 && to == 0;
    // Any earlier event-log stream is cancelled before the new one starts.
    stopStream(kTagEventLog);
    if (kind == 1) {
        replyAll(EventLogChunks(1, 0, 0, m_blackBox.select(from, to)), kTagEventLog);
    } else if (kind == 2) {
        QList<QByteArray> chosen;
        for (const StoredImage& image : m_images) {
            if (all || (image.time >= from && image.time <= to))
                chosen.append(image.bytes);
        }
        const auto count = static_cast<std::uint16_t>(chosen.size());
        // An empty selection still answers with one chunk series whose count is 0.
        if (chosen.isEmpty())
            replyAll(EventLogChunks(2, 0, 0, {}), kTagEventLog);
        for (qsizetype i = 0; i < chosen.size(); ++i)
            replyAll(EventLogChunks(2, count, static_cast<std::uint16_t>(i + 1), chosen[i]), kTagEventLog);
    }
}

void TerminalDevice::startLogStream()
{
    if (m_logEvent)
        return;
    // The interval is at least 1 ms. Only one log event is pending at a time, and each piece
    // schedules the next.
    m_logEvent = m_scheduler.callAfter(std::max(m_options.logIntervalMs, 1) * 1000LL, [this] { sendLogPiece(); });
}

void TerminalDevice::stopLogStream()
{
    if (m_logEvent)
        m_scheduler.cancel(m_logEvent);
    m_logEvent = 0;
    // Log text already handed to the sink but not yet written is dropped too.
    stopStream(kTagLogText);
}

void TerminalDevice::sendLogPiece()
{
    // The id is cleared first so that startLogStream at the end schedules the next piece instead
    // of returning.
    m_logEvent = 0;
    const VehicleState s = vehicleNow();
    const QString time = QDateTime::fromSecsSinceEpoch(clockTime(), Qt::UTC).toString(QStringLiteral("hh:mm:ss"));
    QString text;
    // The four line kinds rotate, so piece 5 repeats the GNSS line.
    switch (m_logPieces++ % 4) {
    case 0:
        text = QStringLiteral("%1 GNSS: fix 3D, sat %2+%3, %4 %5\r\n")
                   .arg(time)
                   .arg(s.gpsSatellites)
                   .arg(s.glonassSatellites)
                   .arg(s.latitude * 1e-7, 0, 'f', 5)
                   .arg(s.longitude * 1e-7, 0, 'f', 5);
        break;
    case 1:
        text = QStringLiteral("%1 ACC: %2 км/ч, курс %3\r\n").arg(time).arg(s.speedKmh, 0, 'f', 1).arg(s.courseDeg, 0, 'f', 1);
        break;
    case 2:
        text = QStringLiteral("%1 GSM: сеть, уровень %2 dBm\r\n").arg(time).arg(s.gsmDbm);
        break;
    default:
        text = QStringLiteral("%1 PWR: %2 мВ, зажигание %3\r\n").arg(time).arg(s.supplyMv).arg(s.ignition ? 1 : 0);
        break;
    }
    QByteArray payload;
    // Unlike the balance text, log text carries no terminating zero.
    ByteWriter(payload).u8(kReplyLogText).bytes(ToCp1251(text));
    reply(payload, kTagLogText);
    startLogStream();
}

void TerminalDevice::restart(int silenceMs)
{
    stopLogStream();
    stopStream(kTagEventLog);
    stopStream(kTagProfiles);
    // A negative silence counts as none.
    m_silentUntilUs = m_scheduler.nowUs() + std::max(silenceMs, 0) * 1000LL;
    // When the faults options give one, the IMEI changes on every restart.
    if (!m_options.faults.imeiAfterRestart.isEmpty())
        m_identity.imei = m_options.faults.imeiAfterRestart;
    qCDebug(lcSim) << "restarting, silent for" << silenceMs << "ms";
}

void TerminalDevice::stopStream(int tag)
{
    // Pending scheduled sends with this tag are cancelled, and the sink drops bytes it has queued
    // under the same tag.
    for (auto it = m_delayed.begin(); it != m_delayed.end();) {
        if (it->tag == tag) {
            m_scheduler.cancel(it->id);
            it = m_delayed.erase(it);
        } else {
            ++it;
        }
    }
    if (m_sink)
        m_sink->dropQueued(tag);
}

void TerminalDevice::ack(std::uint8_t group, std::uint8_t result)
{
    QByteArray payload;
    ByteWriter(payload).u8(kReplyAck).u8(group).u8(result);
    // The ack delay adds to the general answer delay in reply.
    reply(payload, kTagReply, m_options.faults.ackDelayMs);
}

void TerminalDevice::replyAll(const QList<QByteArray>& payloads, int tag)
{
    for (const QByteArray& payload : payloads)
        reply(payload, tag);
}

QByteArray TerminalDevice::noise()
{
    // The length comes from the faults options, and the bytes come from the seeded generator, so
    // noise repeats for the same seed.
    QByteArray bytes(m_options.faults.noiseBytes, '\0');
    for (char& c : bytes) {
        // Never 0xB5, so noise cannot begin a packet magic.
        std::uint8_t b = static_cast<std::uint8_t>(m_rng() & 0xFF);
        c = static_cast<char>(b == 0xB5 ? 0x00 : b);
    }
    return bytes;
}

void TerminalDevice::reply(const QByteArray& payload, int tag, int extraDelayMs)
{
    QByteArray frame = FramePacket(payload);
    ++m_packetsSent;
    // With corruptCrcEvery at 3, the 3rd, 6th and every later third packet have their last byte
    // XORed with 0x5A.
    if (m_options.faults.corruptCrcEvery > 0 && m_packetsSent % m_options.faults.corruptCrcEvery == 0)
        frame[frame.size() - 1] = static_cast<char>(frame[frame.size() - 1] ^ 0x5A);
    if (m_options.faults.noiseBytes > 0)
        frame.prepend(noise());
    const auto code = payload.isEmpty() ? 0 : static_cast<std::uint8_t>(payload[0]);
    if (code == kReplyFileChunk || code == kReplyEventLogChunk || code == kReplyProfileChunk) {
        // Only file, event-log and profile chunks count here. The nth such reply, counted from 1,
        // is sent twice, noise included.
        if (++m_chunksSent == m_options.faults.duplicateChunk)
            frame += frame;
    }
    // When both duplicate options hit the same chunk, it goes out four times.
    if (m_options.faults.duplicateReplies)
        frame += frame;
    // Negative delays count as zero. With no delay at all, the frame reaches the sink at once.
    const int delayMs = std::max(m_options.faults.answerDelayMs, 0) + std::max(extraDelayMs, 0);
    if (delayMs == 0) {
        if (m_sink)
            m_sink->send(frame, tag);
        return;
    }
    // The callback learns its own id through the shared slot, because callAfter returns the id
    // only after the callback exists. When it fires, it removes its own entry.
    auto slot = std::make_shared<Scheduler::Id>(0);
    const Scheduler::Id id = m_scheduler.callAfter(delayMs * 1000LL, [this, frame, tag, slot] {
        m_delayed.removeIf([&](const DelayedSend& d) { return d.id == *slot; });
        if (m_sink)
            m_sink->send(frame, tag);
    });
    *slot = id;
    // The entry is recorded so that stopStream and the destructor can cancel the send.
    m_delayed.append({id, tag});
}

} // namespace orbel::sim
