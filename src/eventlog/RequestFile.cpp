#include "eventlog/RequestFile.h"

#include "core/FileChooser.h"
#include "core/Prompts.h"
#include "eventlog/EventLogCategory.h"
#include "link/ReplyDispatch.h"
#include "link/TerminalSession.h"

#include <QFile>
#include <QFileInfo>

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
}

void RequestFile::openPanel(DownloadKind kind)
{
    kind_ = kind;
    session_.flags().eventLogReadPending = kind == DownloadKind::EventLog;
    session_.flags().imageReadPending = kind == DownloadKind::Images;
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

    if (kind_ == DownloadKind::EventLog) {
        QString path = files_.saveFile(QStringLiteral("Сохранить"), QStringLiteral("файл \"журнала событий\" (*.bbx)"),
                                       SuggestedEventLogName(clock_()));
        if (path.isEmpty())
            return;
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".bx");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            prompts_.warning(QStringLiteral("Ошибка!"), QStringLiteral("Невозможно сохранить файл!"));
            return;
        }
        file.close();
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
    timeoutCount_ = 0;
    qCDebug(lcEventlog) << "download request" << payload.toHex(' ');
    session_.sendPacket(payload);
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
    // A chunk without data, or shorter than its head, only restarts the time-out.
    const int length = reply.eventLogChunkLength;
    if (length <= 0)
        return;
    const std::uint16_t count = Le16(head + 1);
    const std::uint16_t number = Le16(head + 3);
    const std::uint32_t size = Le32(head + 5);
    const std::uint32_t position = Le32(head + 9);
    const char* data = reinterpret_cast<const char*>(head + 13);
    const bool images = kind_ == DownloadKind::Images;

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
            QFile::remove(currentFile_);
            lastImageNumber_ = number;
        }
        bar1_.value = position;
        // A head with no images or an empty image would divide by zero.
        if (count != 0 && size != 0)
            bar2_.value = std::uint32_t(std::trunc(100.0 / count * (number - 1) + 100.0 / count * position / size));
    }

    QFile file(currentFile_);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(data, length);
    else
        qCDebug(lcEventlog) << "chunk dropped, cannot append to" << currentFile_;

    receivedText_ = images ? ReceivedText(number, count, receivedTotal_) : ReceivedText(position, size, receivedTotal_);
    emit progressChanged();

    if (!images && position == size) {
        bar1_.marquee = true;
        emit message(QStringLiteral("считан \"журнал событий\""));
        end(true);
        session_.notify(Notice::information(QStringLiteral("Считывание файла!"), QStringLiteral("Файл журнала событий считан!")));
    } else if (images && number == count && position == size) {
        bar1_.marquee = bar2_.marquee = true;
        emit message(QStringLiteral("изображения считаны"));
        end(true);
        session_.notify(Notice::information(QStringLiteral("Считывание файла!"), QStringLiteral("Изображения считаны!")));
    }
}

void RequestFile::OnTimerTick()
{
    if (inProgress_ && timeoutCount_ > kTimeoutTicks) {
        end(false);
        session_.notify(Notice::warning(QStringLiteral("Превышено время ожидания входящего пакета!\rЗагрузка файла отменена...")));
    }
    if (inProgress_)
        ++timeoutCount_;
}

void RequestFile::closePanel()
{
    bar1_ = {};
    bar2_ = {};
    if (inProgress_) {
        session_.sendPacket(QByteArray::fromHex("0189000000"));
        end(false);
    }
    session_.flags().eventLogReadPending = false;
    session_.flags().imageReadPending = false;
    emit progressChanged();
}

void RequestFile::end(bool complete)
{
    inProgress_ = false;
    session_.flags().linkReady = true;
    emit progressChanged();
    emit finished(complete);
}

} // namespace orbel::eventlog
