#include "eventlog/RequestFile.h"

#include "core/FileChooser.h"
#include "core/Prompts.h"
#include "eventlog/EventLogCategory.h"
#include "link/ReplyDispatch.h"
#include "link/TerminalSession.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cmath>

namespace orbel::eventlog {

namespace {

constexpr int kTimeoutTicks = 9;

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
    , session_(session)
    , prompts_(prompts)
    , files_(files)
    , clock_([] { return QDateTime::currentDateTime(); })
{
    session_.dispatch().addRoute(kReplyEventLogChunk, [this] { OnFileChunk(); });
    session_.setEventLogTickHook([this] { OnTimerTick(); });
    // Without a port no chunk and no tick will come: the download cannot finish.
    connect(&session_, &TerminalSession::disconnecting, this, [this] {
        if (inProgress_)
            fail(kWarningTitle, QStringLiteral("Связь с устройством потеряна!\rЗагрузка файла отменена..."), false);
    });
}

RequestFile::~RequestFile() = default;

void RequestFile::openPanel(DownloadKind kind)
{
    kind_ = kind;
    session_.flags().eventLogReadPending = kind == DownloadKind::EventLog;
    session_.flags().imageReadPending = kind == DownloadKind::Images;
}

// Data goes to a temporary file beside the target; the target is replaced only
// by a complete file.
bool RequestFile::openTarget(const QString& path)
{
    target_ = std::make_unique<QSaveFile>(path);
    if (target_->open(QIODevice::WriteOnly))
        return true;
    qCDebug(lcEventlog) << "cannot create" << path << target_->errorString();
    target_.reset();
    return false;
}

bool RequestFile::commitTarget()
{
    const bool ok = target_ && target_->commit();
    if (!ok && target_)
        qCDebug(lcEventlog) << "cannot save" << currentFile_ << target_->errorString();
    target_.reset();
    if (ok)
        emit saved(currentFile_);
    return ok;
}

void RequestFile::request(bool byInterval, const QDateTime& from, const QDateTime& to)
{
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    if (byInterval) {
        const QDateTime a(from.date(), from.time(), Qt::UTC);
        const QDateTime b(to.date(), to.time(), Qt::UTC);
        if (a >= b) {
            prompts_.warning(kWarningTitle, QStringLiteral("Конечное время должно быть больше чем начальное!"));
            return;
        }
        start = UnixLow32(from);
        end = UnixLow32(to);
    }
    // A request during a download starts afresh; the unfinished file is dropped.
    target_.reset();

    if (kind_ == DownloadKind::EventLog) {
        QString path = files_.saveFile(QStringLiteral("Сохранить"), QStringLiteral("файл \"журнала событий\" (*.bbx)"),
                                       SuggestedEventLogName(clock_()));
        if (path.isEmpty())
            return;
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".bx");
        if (!openTarget(path)) {
            prompts_.warning(QStringLiteral("Ошибка!"), QStringLiteral("Невозможно сохранить файл!"));
            return;
        }
        currentFile_ = path;
    } else {
        const QString path = files_.saveFile(QStringLiteral("Сохранить"), QStringLiteral("Image (*.jpg *.avi)"), QStringLiteral("Image"));
        if (path.isEmpty())
            return;
        imageBase_ = path;
        currentFile_.clear();
    }

    QByteArray payload;
    payload.append(char(7));
    payload.append(char(kind_));
    PutLe32(payload, start);
    PutLe32(payload, end);
    session_.flags().linkReady = false;
    firstChunkPending_ = true;
    inProgress_ = true;
    receivedTotal_ = 0;
    lastImageNumber_ = 0;
    fileSize_ = filePosition_ = 0;
    imageCount_ = 0;
    timeoutCount_ = 0;
    qCDebug(lcEventlog) << "download request" << payload.toHex(' ');
    session_.sendPacket(payload);
}

// Each chunk must continue its file exactly where the last one ended: a chunk
// lost on the line (bad checksum) or sent twice would otherwise shift every
// record after it. The request carries no position, so the download cannot be
// resumed; it fails instead.
bool RequestFile::checkContinuity(std::uint16_t count, std::uint16_t number, std::uint32_t size,
                                  std::uint32_t position, std::uint32_t length)
{
    const bool images = kind_ == DownloadKind::Images;
    const bool newImage = images && number != lastImageNumber_;
    if (firstChunkPending_)
        imageCount_ = count;
    const bool newFile = firstChunkPending_ || newImage;
    const std::uint32_t expected = newFile ? length : filePosition_ + length;
    bool ok = position == expected && position <= size && (newFile || size == fileSize_);
    if (images) {
        // Images arrive one after the other, each complete before the next.
        const bool previousComplete = lastImageNumber_ == 0 || filePosition_ == fileSize_;
        ok = ok && count == imageCount_ && number >= 1 && number <= count
            && (!newImage || (number == lastImageNumber_ + 1 && previousComplete));
    }
    if (ok) {
        fileSize_ = size;
        filePosition_ = position;
        return true;
    }
    qCDebug(lcEventlog) << "chunk out of sequence: image" << number << "of" << count << "size" << size << "position"
                        << position << "length" << length << "expected" << expected;
    fail(kWarningTitle, QStringLiteral("Потерян или повторён блок данных!\rЗагрузка файла отменена..."), true);
    return false;
}

void RequestFile::OnFileChunk()
{
    const OperationFlags& flags = session_.flags();
    const ReplyRecord& reply = session_.replies();
    const std::uint8_t* head = reply.eventLogChunk.data();
    const bool kindMatches = (head[0] == 1 && flags.eventLogReadPending) || (head[0] == 2 && flags.imageReadPending);
    if (!inProgress_ || !kindMatches)
        return;

    timeoutCount_ = 0;
    const std::uint16_t count = Le16(head + 1);
    const std::uint16_t number = Le16(head + 3);
    const std::uint32_t size = Le32(head + 5);
    const bool images = kind_ == DownloadKind::Images;
    // A chunk without data, or shorter than its head, only restarts the time-out,
    // unless it is the terminal's first answer and says that nothing matched.
    const int length = reply.eventLogChunkLength;
    if (length <= 0) {
        if (length == 0 && firstChunkPending_ && size == 0 && (!images || count == 0)) {
            target_.reset();
            emit message(QStringLiteral("записей нет"));
            end(true);
            session_.notify(Notice::information(QStringLiteral("Считывание файла!"), QStringLiteral("записей нет")));
        }
        return;
    }
    const std::uint32_t position = Le32(head + 9);
    const char* data = reinterpret_cast<const char*>(head + 13);

    if (!checkContinuity(count, number, size, position, std::uint32_t(length)))
        return;
    if (firstChunkPending_) {
        firstChunkPending_ = false;
        bar1_ = {images ? (size >= 5 ? size - 5 : 0) : size, 0, false};
        bar2_ = {100, 0, false};
    }
    receivedTotal_ += std::uint32_t(length);

    if (!images) {
        bar1_.value = position;
    } else {
        if (number != lastImageNumber_) {
            const bool jpeg = length >= 2 && std::uint8_t(data[0]) == 0xFF && std::uint8_t(data[1]) == 0xD8;
            currentFile_ = imageBase_ + QStringLiteral("_%1").arg(number, 5, 10, QLatin1Char('0'))
                + (jpeg ? QStringLiteral(".jpg") : QStringLiteral(".avi"));
            lastImageNumber_ = number;
            if (!openTarget(currentFile_)) {
                fail(QStringLiteral("Ошибка!"), QStringLiteral("Невозможно сохранить файл!"), true);
                return;
            }
        }
        bar1_.value = position;
        bar2_.value = std::uint32_t(std::trunc(100.0 / count * (number - 1) + 100.0 / count * position / size));
    }

    if (!target_ || target_->write(data, length) != length) {
        fail(QStringLiteral("Ошибка!"), QStringLiteral("Невозможно сохранить файл!"), true);
        return;
    }

    receivedText_ = images ? ReceivedText(number, count, receivedTotal_) : ReceivedText(position, size, receivedTotal_);
    emit progressChanged();

    if (position != size)
        return;
    if (!commitTarget()) {
        fail(QStringLiteral("Ошибка!"), QStringLiteral("Невозможно сохранить файл!"), true);
        return;
    }
    if (!images) {
        bar1_.marquee = true;
        emit message(QStringLiteral("считан \"журнал событий\""));
        end(true);
        session_.notify(Notice::information(QStringLiteral("Считывание файла!"), QStringLiteral("Файл журнала событий считан!")));
    } else if (number == count) {
        bar1_.marquee = bar2_.marquee = true;
        emit message(QStringLiteral("изображения считаны"));
        end(true);
        session_.notify(Notice::information(QStringLiteral("Считывание файла!"), QStringLiteral("Изображения считаны!")));
    }
}

void RequestFile::OnTimerTick()
{
    if (inProgress_ && timeoutCount_ > kTimeoutTicks)
        fail(kWarningTitle, QStringLiteral("Превышено время ожидания входящего пакета!\rЗагрузка файла отменена..."), false);
    if (inProgress_)
        ++timeoutCount_;
}

void RequestFile::closePanel()
{
    bar1_ = {};
    bar2_ = {};
    if (inProgress_) {
        session_.sendPacket(QByteArray::fromHex("0189000000"));
        target_.reset();
        end(false);
    }
    session_.flags().eventLogReadPending = false;
    session_.flags().imageReadPending = false;
    emit progressChanged();
}

// The unfinished file is dropped (the file at the target stays as it was); a
// terminal still streaming is told to stop, so the next request finds it quiet.
void RequestFile::fail(const QString& title, const QString& text, bool stopTerminal)
{
    target_.reset();
    if (stopTerminal)
        session_.sendPacket(QByteArray::fromHex("0189000000"));
    end(false);
    session_.notify(Notice::warning(text, title));
}

void RequestFile::end(bool complete)
{
    inProgress_ = false;
    session_.flags().linkReady = true;
    emit progressChanged();
    emit finished(complete);
}

} // namespace orbel::eventlog
