#include "eventlog/RequestFile.h"

#include "core/FileChooser.h"
#include "core/Prompts.h"
#include "eventlog/EventLogCategory.h"
#include "eventlog/EventRecord.h"
#include "link/ReplyDispatch.h"
#include "link/Requests.h"
#include "link/TerminalSession.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orbel::eventlog {

namespace {

constexpr int kTimeoutTicks = 9;

const QString kSeamMissing = QStringLiteral(
    "Записи, на которых прервалась загрузка, в журнале терминала не найдены!\rЗагрузка файла отменена...");

std::uint32_t Le32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::uint16_t Le16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

void PutLe32(QByteArray& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i, v >>= 8)
        out.append(char(v & 0xFF));
}

// The panel's kind is the transfer it runs while it is open.
Transfer TransferOf(DownloadKind kind) { return kind == DownloadKind::Images ? Transfer::Images : Transfer::EventLog; }

std::uint32_t UnixLow32(const QDateTime& t)
{
    // The pickers' values count as UTC as they stand.
    const QDateTime utc(t.date(), t.time(), Qt::UTC);
    return std::uint32_t(std::uint64_t(utc.toSecsSinceEpoch()) & 0xFFFFFFFFu);
}

} // namespace

QString ReceivedText(std::uint32_t first, std::uint32_t second, std::uint32_t total)
{
    const char* unit = "B";
    double x = total;
    if (total > 1024000000u) {
        unit = "GB";
        x = total / 1073741824.0;
    } else if (total > 1024000u) {
        unit = "MB";
        x = total / 1048576.0;
    } else if (total >= 1024u) {
        unit = "KB";
        x = total / 1024.0;
    }
    return QStringLiteral("%1/%2  (Принято %3 %4)")
        .arg(first)
        .arg(second)
        .arg(x, 0, 'f', 3)
        .arg(QLatin1String(unit));
}

QString SuggestedEventLogName(const QDateTime& now)
{
    return QStringLiteral("BlackBox_") + now.time().toString(QStringLiteral("hh.mm.ss")) + QStringLiteral(" - ")
        + now.date().toString(QStringLiteral("dd.MM.yyyy"));
}

RequestFile::RequestFile(TerminalSession& session, Prompts& prompts, FileChooser& files, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_prompts(prompts)
    , m_files(files)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    m_session.dispatch().addRoute(kReplyEventLogChunk, [this] { OnFileChunk(); });
    m_session.setEventLogTickHook([this] { OnTimerTick(); });
    // Without a port no chunk and no tick will come: the download cannot finish.
    connect(&m_session, &TerminalSession::disconnecting, this, [this] {
        if (!m_inProgress)
            return;
        // The session has sent the stop query when the user disconnected.
        fail(kWarningTitle,
             m_session.userDisconnecting()
                 ? QStringLiteral("Загрузка файла отменена пользователем: устройство отключено.")
                 : QStringLiteral("Связь с устройством потеряна!\rЗагрузка файла отменена..."),
             false);
    });
}

RequestFile::~RequestFile() = default;

bool RequestFile::openPanel(DownloadKind kind)
{
    // The panel runs only its own kind's transfer: end it before the kind changes.
    m_session.endTransfer(TransferOf(m_kind), true);
    if (!m_session.beginTransfer(TransferOf(kind), TransferHold::None))
        return false;
    m_kind = kind;
    return true;
}

// Data goes to a part file beside the target; the target is replaced only by
// a complete file.
bool RequestFile::openTarget(const QString& path)
{
    if (m_target.open(path))
        return true;
    qCDebug(lcEventlog) << "cannot create" << path << m_target.errorString();
    return false;
}

bool RequestFile::commitTarget()
{
    if (!m_target.commit())
        return false;
    if (m_kind == DownloadKind::EventLog)
        QFile::remove(KeptIntervalPath(m_currentFile));
    emit saved(m_currentFile);
    return true;
}

// What arrived stays beside the target: whole records of an event log (a
// later download may continue from them), the bytes of an image as they came.
QString RequestFile::keepPart()
{
    if (m_kind != DownloadKind::EventLog)
        return m_target.keepPart();
    const QString target = m_target.target();
    // The tail tells a later download whether the last record's time is complete.
    const QByteArray tail = PartTail(PartPath(target));
    const QString part = m_target.keepPart(qint64(kRecordSize));
    QString error;
    // Without it the part is still whole records; only "continue" cannot use it.
    if (!part.isEmpty() && !SaveKeptInterval(target, m_interval, tail, &error))
        qCDebug(lcEventlog) << "cannot keep the interval beside" << part << error;
    return part;
}

void RequestFile::failSaving()
{
    fail(QStringLiteral("Ошибка!"),
         QStringLiteral("Невозможно сохранить файл!\r%1: %2")
             .arg(QDir::toNativeSeparators(m_target.target()), m_target.errorString()),
         true);
}

void RequestFile::request(bool byInterval, const QDateTime& from, const QDateTime& to)
{
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    if (byInterval) {
        const QDateTime a(from.date(), from.time(), Qt::UTC);
        const QDateTime b(to.date(), to.time(), Qt::UTC);
        if (a >= b) {
            m_prompts.warning(kWarningTitle, QStringLiteral("Конечное время должно быть больше чем начальное!"));
            return;
        }
        start = UnixLow32(from);
        end = UnixLow32(to);
    }
    // A request during a download starts afresh; the unfinished file is dropped.
    m_target.discard();

    if (m_kind == DownloadKind::EventLog) {
        QString path = m_files.saveFile(QStringLiteral("Сохранить"), QStringLiteral("файл \"журнала событий\" (*.bbx)"),
                                       SuggestedEventLogName(m_clock()));
        if (path.isEmpty())
            return;
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".bx");
        if (!openTarget(path)) {
            m_prompts.warning(QStringLiteral("Ошибка!"),
                              QStringLiteral("Невозможно сохранить файл!\r%1: %2")
                                  .arg(QDir::toNativeSeparators(path), m_target.errorString()));
            return;
        }
        QFile::remove(KeptIntervalPath(path));
        m_currentFile = path;
    } else {
        const QString path = m_files.saveFile(QStringLiteral("Сохранить"), QStringLiteral("Image (*.jpg *.avi)"), QStringLiteral("Image"));
        if (path.isEmpty())
            return;
        m_imageBase = path;
        m_currentFile.clear();
    }

    m_interval = {start, end};
    m_seam.clear();
    m_seamDropped = 0;
    send(m_interval);
}

// Continuing needs the interval of the first request (kept beside the part)
// and the part's last records: the terminal is asked again from their time
// and sends them first, so they are checked and dropped, not written twice.
// The bytes that came after them before the stop are checked and kept.
void RequestFile::resume()
{
    if (m_kind != DownloadKind::EventLog)
        return;
    QString path = m_files.openFile(QStringLiteral("Продолжить загрузку"),
                                    QStringLiteral("прерванная загрузка \"журнала событий\" (*.part)"), QString());
    if (path.isEmpty())
        return;
    if (path.endsWith(QLatin1String(".part")))
        path.chop(5);
    const auto cannot = [&](const QString& reason) {
        m_prompts.warning(QStringLiteral("Ошибка!"), QStringLiteral("Невозможно продолжить загрузку!\r%1: %2")
                                                         .arg(QDir::toNativeSeparators(PartPath(path)), reason));
    };
    // As a request, a resume during a download starts afresh.
    m_target.discard();
    const std::optional<KeptPart> kept = ReadKept(path);
    if (!kept) {
        cannot(QStringLiteral("нет сведений о запрошенном интервале (%1)").arg(QFileInfo(KeptIntervalPath(path)).fileName()));
        return;
    }
    QString error;
    std::optional<Seam> seam = ReadSeam(PartPath(path), error);
    if (!seam) {
        cannot(error);
        return;
    }
    if (!m_target.openPart(path)) {
        cannot(m_target.errorString());
        return;
    }
    const Continuation next = ContinueFrom(kept->interval, *seam, kept->tail);
    m_currentFile = path;
    m_interval = kept->interval;
    m_seam = next.dropped + next.appended;
    m_seamDropped = next.dropped.size();
    send(next.request);
}

void RequestFile::send(DownloadInterval interval)
{
    QByteArray payload;
    payload.append(char(kRequestEventLog));
    payload.append(char(m_kind));
    PutLe32(payload, interval.from);
    PutLe32(payload, interval.to);
    m_session.flags().linkReady = false;
    m_firstChunkPending = true;
    m_inProgress = true;
    m_receivedTotal = 0;
    m_lastImageNumber = 0;
    m_fileSize = m_filePosition = 0;
    m_imageCount = 0;
    m_timeoutCount = 0;
    m_seamMatched = 0;
    m_bar1 = m_bar2 = {0, 0, true};
    qCDebug(lcEventlog) << "download request" << payload.toHex(' ');
    m_session.sendPacket(payload);
}

// Each chunk must continue its file exactly where the last one ended: a chunk
// lost on the line (bad checksum) or sent twice would otherwise shift every
// record after it. The request carries no position, so the download cannot
// go on by itself; it fails, and the user may continue from the kept part.
bool RequestFile::checkContinuity(std::uint16_t count, std::uint16_t number, std::uint32_t size,
                                  std::uint32_t position, std::uint32_t length)
{
    const bool images = m_kind == DownloadKind::Images;
    const bool newImage = images && number != m_lastImageNumber;
    if (m_firstChunkPending)
        m_imageCount = count;
    const bool newFile = m_firstChunkPending || newImage;
    const std::uint32_t expected = newFile ? length : m_filePosition + length;
    bool ok = position == expected && position <= size && (newFile || size == m_fileSize);
    if (images) {
        // Images arrive one after the other, each complete before the next.
        const bool previousComplete = m_lastImageNumber == 0 || m_filePosition == m_fileSize;
        ok = ok && count == m_imageCount && number >= 1 && number <= count
            && (!newImage || (number == m_lastImageNumber + 1 && previousComplete));
    }
    if (ok) {
        m_fileSize = size;
        m_filePosition = position;
        return true;
    }
    qCDebug(lcEventlog) << "chunk out of sequence: image" << number << "of" << count << "size" << size << "position"
                        << position << "length" << length << "expected" << expected;
    fail(kWarningTitle, QStringLiteral("Потерян или повторён блок данных!\rЗагрузка файла отменена..."), true);
    return false;
}

// The first bytes of a resumed download must repeat the part's last records
// (dropped: the part holds them) and then its tail (appended).
bool RequestFile::passSeam(const char*& data, int& length)
{
    const qsizetype n = std::min(qsizetype(length), m_seam.size() - m_seamMatched);
    if (n > 0 && std::memcmp(data, m_seam.constData() + m_seamMatched, std::size_t(n)) != 0) {
        fail(kWarningTitle, kSeamMissing, true);
        return false;
    }
    const qsizetype dropped = std::clamp(m_seamDropped - m_seamMatched, qsizetype(0), n);
    m_seamMatched += n;
    data += dropped;
    length -= int(dropped);
    return true;
}

void RequestFile::OnFileChunk()
{
    const TransferState& transfers = m_session.transfers();
    const ReplyRecord& reply = m_session.replies();
    const std::uint8_t* head = reply.eventLogChunk.data();
    const bool kindMatches = (head[0] == 1 && transfers.running(Transfer::EventLog))
        || (head[0] == 2 && transfers.running(Transfer::Images));
    if (!m_inProgress || !kindMatches)
        return;

    m_timeoutCount = 0;
    const std::uint16_t count = Le16(head + 1);
    const std::uint16_t number = Le16(head + 3);
    const std::uint32_t size = Le32(head + 5);
    const bool images = m_kind == DownloadKind::Images;
    // A chunk without data, or shorter than its head, only restarts the time-out,
    // unless it is the terminal's first answer and says that nothing matched.
    const int length = reply.eventLogChunkLength;
    if (length <= 0) {
        if (length == 0 && m_firstChunkPending && size == 0 && (!images || count == 0)) {
            if (m_seamMatched < m_seam.size()) {
                fail(kWarningTitle, kSeamMissing, false);
                return;
            }
            m_target.discard();
            emit message(QStringLiteral("записей нет"));
            end(true);
            m_session.notify(Notice::information(QStringLiteral("Считывание файла!"), QStringLiteral("записей нет")));
        }
        return;
    }
    const std::uint32_t position = Le32(head + 9);
    const char* data = reinterpret_cast<const char*>(head + 13);
    int dataLength = length;

    if (!checkContinuity(count, number, size, position, std::uint32_t(length)))
        return;
    if (m_firstChunkPending) {
        m_firstChunkPending = false;
        m_bar1 = {images ? (size >= 5 ? size - 5 : 0) : size, 0, false};
        m_bar2 = {100, 0, false};
    }
    m_receivedTotal += std::uint32_t(length);

    if (!images) {
        m_bar1.value = position;
    } else {
        if (number != m_lastImageNumber) {
            const bool jpeg = length >= 2 && std::uint8_t(data[0]) == 0xFF && std::uint8_t(data[1]) == 0xD8;
            m_currentFile = m_imageBase + QStringLiteral("_%1").arg(number, 5, 10, QLatin1Char('0'))
                + (jpeg ? QStringLiteral(".jpg") : QStringLiteral(".avi"));
            m_lastImageNumber = number;
            if (!openTarget(m_currentFile)) {
                failSaving();
                return;
            }
        }
        m_bar1.value = position;
        m_bar2.value = std::uint32_t(std::trunc(100.0 / count * (number - 1) + 100.0 / count * position / size));
    }

    if (!passSeam(data, dataLength))
        return;
    if (!m_target.append(QByteArrayView(data, dataLength))) {
        failSaving();
        return;
    }

    m_receivedText = images ? ReceivedText(number, count, m_receivedTotal) : ReceivedText(position, size, m_receivedTotal);
    emit progressChanged();

    if (position != size)
        return;
    if (m_seamMatched < m_seam.size()) {
        fail(kWarningTitle, kSeamMissing, false);
        return;
    }
    if (!commitTarget()) {
        failSaving();
        return;
    }
    if (!images) {
        m_bar1.value = m_bar1.maximum;
        emit message(QStringLiteral("считан \"журнал событий\""));
        end(true);
        m_session.notify(Notice::information(QStringLiteral("Считывание файла!"), QStringLiteral("Файл журнала событий считан!")));
    } else if (number == count) {
        m_bar1.value = m_bar1.maximum;
        m_bar2.value = m_bar2.maximum;
        emit message(QStringLiteral("изображения считаны"));
        end(true);
        m_session.notify(Notice::information(QStringLiteral("Считывание файла!"), QStringLiteral("Изображения считаны!")));
    }
}

void RequestFile::OnTimerTick()
{
    if (m_inProgress && m_timeoutCount > kTimeoutTicks)
        fail(kWarningTitle, QStringLiteral("Превышено время ожидания входящего пакета!\rЗагрузка файла отменена..."), false);
    if (m_inProgress)
        ++m_timeoutCount;
}

void RequestFile::closePanel()
{
    m_bar1 = {};
    m_bar2 = {};
    if (m_inProgress) {
        m_session.sendPacket(QueryRequest(kReplyEventLogChunk, kQueryStop));
        const QString part = keepPart();
        end(false);
        if (!part.isEmpty()) {
            const QString text = PartKeptText(part);
            emit message(text);
            m_session.notify(Notice::information(QStringLiteral("Считывание файла!"), text));
        }
    }
    m_session.endTransfer(TransferOf(m_kind), true);
    emit progressChanged();
}

// The file at the target stays as it was and what arrived is kept beside it;
// a terminal still streaming is told to stop, so the next request finds it quiet.
void RequestFile::fail(const QString& title, const QString& text, bool stopTerminal)
{
    const QString part = keepPart();
    if (stopTerminal)
        m_session.sendPacket(QueryRequest(kReplyEventLogChunk, kQueryStop));
    end(false);
    if (!part.isEmpty())
        emit message(PartKeptText(part));
    m_session.notify(Notice::warning(part.isEmpty() ? text : text + u'\r' + PartKeptText(part), title));
}

void RequestFile::end(bool complete)
{
    m_inProgress = false;
    m_bar1.busy = m_bar2.busy = false;
    m_session.flags().linkReady = true;
    emit progressChanged();
    emit finished(complete);
}

} // namespace orbel::eventlog
