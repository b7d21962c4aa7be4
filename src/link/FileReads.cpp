/*
 * Saves chunked file reads from the terminal. On the first chunk of a transfer each handler picks
 * its folder and file and opens a part through SaveStream; store appends every chunk, and a chunk
 * whose type has the kLastChunk bit commits the part under its final name. reset must run before
 * each transfer: it clears the chosen file and byte count and snapshots the dropped packet count
 * that store checks. Every failure goes through failRead, which keeps the part and reports it.
 * Profile and raw measurement downloads are reported as finished only by onTransferStalled.
 */
#include "link/FileReads.h"

#include "link/Identity.h"
#include "link/LinkLog.h"
#include "link/PrivateTempFolder.h"
#include "link/ReplyDispatch.h"
#include "link/Requests.h"
#include "link/SafeName.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orbel {

namespace {

// The most one read takes. The terminal never says how long its files are,
// and one that never ends a read would fill the disk. Each bound is far
// above what the terminal keeps: a profile is 1,839 bytes and files are
// numbered by one byte, ephemerides are about 2 KiB, the error log a few KiB
// of text; raw measurements and the fuel limits table are its largest files.
struct ReadLimit {
    Transfer read;
    qint64 bytes;
};
constexpr qint64 kMiB = 1024 * 1024;
constexpr ReadLimit kReadLimits[] = {
    {Transfer::AccelProfiles, 256 * 4096},
    {Transfer::RawMeasurements, 64 * kMiB},
    {Transfer::Ephemerides, 64 * 1024},
    {Transfer::FuelLimits, 16 * kMiB},
    {Transfer::ErrorLog, kMiB},
};

qint64 ReadLimitOf(Transfer read)
{
    // A linear search of the five entries; a transfer not listed gets 0, so store fails its first
    // non-empty chunk.
    for (const ReadLimit& limit : kReadLimits) {
        if (limit.read == read)
            return limit.bytes;
    }
    return 0;
}

// Only these two reads get the stop query in failRead.
bool NumberedRead(Transfer read) { return read == Transfer::AccelProfiles || read == Transfer::RawMeasurements; }

QString nowFolderStamp()
{
    const QDateTime now = QDateTime::currentDateTime();
    return now.toString(QStringLiteral("hh.mm.ss")) + QLatin1Char('-') + now.toString(QStringLiteral("dd.MM.yyyy"));
}

// Date-time text as a file name part: blanks to "_", ":" to ".".
QString fileStamp(std::uint32_t seconds)
{
    QString text = TerminalDateTimeText(seconds);
    text.replace(QLatin1Char(' '), QLatin1Char('_')).replace(QLatin1Char(':'), QLatin1Char('.'));
    text.remove(QLatin1Char('\n'));
    return text;
}

std::uint32_t leUint32(std::span<const std::uint8_t> bytes)
{
    std::uint32_t value = 0;
    // Little-endian: byte i goes to bits 8*i, and fewer than four bytes leave the high bits zero,
    // so {0x01, 0x02} gives 0x0201, which is 513.
    for (std::size_t i = 0; i < 4 && i < bytes.size(); ++i)
        value |= std::uint32_t(bytes[i]) << (8 * i);
    return value;
}

} // namespace

QString TerminalDateTimeText(std::uint32_t seconds)
{
    // The seconds are read as UTC, so the text does not depend on the machine's time zone.
    return QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC)
        .toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

FileReads::FileReads(const ReplyDispatch& dispatch, QObject* parent)
    : QObject(parent)
    , m_dispatch(dispatch)
    , m_workingDirectory(QDir::currentPath())
{
}

void FileReads::setTempFolder(const QString& path)
{
    m_tempFolder = path;
    m_tempFolderSet = true;
}

QString FileReads::tempFolder(QString* error) const
{
    // Once setTempFolder has been called, its folder wins over the private temporary folder, even
    // when it is empty.
    return m_tempFolderSet ? m_tempFolder : PrivateTempFolder(error);
}

FileReads::~FileReads() = default;

QString FileReads::stopReads()
{
    // keepPart leaves what arrived as the part; the number is forgotten so the next numbered chunk
    // opens a file again.
    const QString part = m_stream.keepPart();
    m_streamNumber = -1;
    return part.isEmpty() ? QString() : PartKeptText(part);
}

QString FileReads::terminalName() const
{
    const QString imei = IdentityText(m_dispatch.record().ident, IdentityField::Imei);
    return SafeNameComponent(imei.isEmpty() ? IdentityText(m_dispatch.record().ident, IdentityField::Type) : imei);
}

void FileReads::reset()
{
    m_fileChosen = false;
    m_numberedRead = false;
    m_written.clear();
    m_received = 0;
    // Each transfer compares the dispatcher's dropped packet count with this snapshot, so a drop
    // that happened before the transfer does not fail it.
    m_droppedAtStart = m_dispatch.droppedPackets();
    m_fuelTarget.clear();
    m_stream.discard();
    m_streamNumber = -1;
}

DownloadedFiles FileReads::lastDownload(DownloadKind kind) const
{
    const auto it = m_last.find(kind);
    return it == m_last.end() ? DownloadedFiles{} : it->second;
}

void FileReads::chooseNumberedFolder(DownloadKind kind, const QString& suffix)
{
    // Only the first chunk of a download creates the folder; later files of the same download go
    // into it.
    if (m_fileChosen)
        return;
    m_folder = QDir(m_workingDirectory).filePath(nowFolderStamp() + suffix);
    QDir().mkpath(m_folder);
    m_fileChosen = true;
    m_numberedRead = true;
    m_numberedKind = kind;
}

bool FileReads::openFile(Transfer read, const QString& path)
{
    if (m_stream.open(path))
        return true;
    failSaving(read);
    return false;
}

bool FileReads::store(Transfer read, std::span<const std::uint8_t> data)
{
    // With no open stream, as after a failed open or an earlier failure, the chunk is dropped
    // quietly; that failure was already reported once.
    if (!m_stream.isOpen())
        return false;
    if (m_dispatch.droppedPackets() != m_droppedAtStart) {
        failRead(read, QStringLiteral("Потерян блок данных (пакет с ошибкой на линии связи)"));
        return false;
    }
    const qint64 limit = ReadLimitOf(read);
    // m_received counts the whole download since reset, not one file, so numbered reads share one
    // limit: 1,048,576 bytes for profiles, about 570 profiles of 1,839 bytes.
    if (m_received + qint64(data.size()) > limit) {
        failRead(read, QStringLiteral("Файл больше %1 байт, чтение остановлено").arg(limit));
        return false;
    }
    m_received += qint64(data.size());
    emit progress(m_received);
    if (m_stream.append(QByteArrayView(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()))))
        return true;
    failSaving(read);
    return false;
}

bool FileReads::commitFile(Transfer read, const QString& path)
{
    if (m_stream.commit(path)) {
        // Forgetting the number means a later chunk with the same number is not taken as a
        // continuation of the committed file.
        m_streamNumber = -1;
        return true;
    }
    failSaving(read);
    return false;
}

void FileReads::failSaving(Transfer read)
{
    failRead(read, QStringLiteral("Не могу сохранить файл %1: %2")
                       .arg(QDir::toNativeSeparators(m_stream.target()), m_stream.errorString()));
}

// The read ends failed; numbered files read whole before stay, the file in
// the making is kept as a part. A profile or raw measurement read has a stop
// query; the other reads end on the terminal's side by themselves.
void FileReads::failRead(Transfer read, const QString& why)
{
    const QString part = m_stream.keepPart();
    m_streamNumber = -1;
    // Clearing m_numberedRead stops onTransferStalled from reporting this failed download as
    // finished.
    if (NumberedRead(read)) {
        m_numberedRead = false;
        emit sendRequested(QueryRequest(kReplyProfileChunk, kQueryStop));
    }
    emit failed(read, why, part);
}

void FileReads::noteWritten(const QString& path)
{
    if (!m_written.contains(path))
        m_written.append(path);
}

void FileReads::finishDownload(DownloadKind kind)
{
    DownloadedFiles done{m_folder, m_written};
    QStringList names;
    for (const QString& path : std::as_const(done.files))
        names.append(QFileInfo(path).fileName());
    emit message(QStringLiteral("сохранено в папке ") + QDir::toNativeSeparators(done.folder) + QStringLiteral(": ")
                 + names.join(QStringLiteral(", ")));
    // The last result of each kind is kept for lastDownload and replaces the one before.
    m_last[kind] = done;
    emit downloadFinished(kind, done);
}

void FileReads::onTransferStalled()
{
    // A stall with no file completed reports nothing; either way the numbered read is over.
    if (m_numberedRead && !m_written.isEmpty())
        finishDownload(m_numberedKind);
    m_numberedRead = false;
}

// Numbered files come one after the other: a chunk of another file while one
// is open means that file's last chunk was lost.
bool FileReads::openNumbered(Transfer read, std::uint8_t number, const QString& path)
{
    // A chunk of the open file continues it; m_streamNumber is -1 whenever no numbered file is
    // open, so it never matches a byte number.
    if (m_stream.isOpen() && m_streamNumber == number)
        return true;
    if (m_stream.isOpen()) {
        failRead(read, QStringLiteral("Потерян блок данных (файл №%1 не закончен)").arg(m_streamNumber));
        return false;
    }
    if (!openFile(read, path))
        return false;
    m_streamNumber = number;
    return true;
}

void FileReads::onAccelProfileChunk(std::uint8_t type, std::uint8_t number, std::span<const std::uint8_t> data)
{
    // An empty chunk changes nothing, not even the folder choice.
    if (data.empty())
        return;
    chooseNumberedFolder(DownloadKind::AccelProfiles, QStringLiteral(" prof_acceler"));
    const QString nn = QString::number(number);
    const QString path = QDir(m_folder).filePath(nn + QStringLiteral(".apr"));
    m_file = path;
    if (!openNumbered(Transfer::AccelProfiles, number, path) || !store(Transfer::AccelProfiles, data))
        return;
    if (!(type & kLastChunk))
        return;

    // The name comes from the event time in the file's first four bytes.
    QFile part(PartPath(path));
    QByteArray head;
    // If the part cannot be opened, head stays empty and leUint32 gives 0, so the name carries the
    // stamp of second zero.
    if (part.open(QIODevice::ReadOnly))
        head = part.read(4);
    part.close();
    const auto seconds = leUint32({reinterpret_cast<const std::uint8_t*>(head.constData()), size_t(head.size())});
    const QString named =
        QDir(m_folder).filePath(nn + QStringLiteral("__") + fileStamp(seconds) + QStringLiteral(".apr"));
    if (!commitFile(Transfer::AccelProfiles, named))
        return;
    m_file = named;
    noteWritten(m_file);
    emit message(QStringLiteral("считан проф.ускор. №") + nn);
}

void FileReads::onRawChunk(std::uint8_t type, std::uint8_t number, std::span<const std::uint8_t> data)
{
    if (data.empty())
        return;
    // The loading line is shown only once, before chooseNumberedFolder marks the download as
    // started.
    if (!m_fileChosen)
        emit message(QStringLiteral("Загрузка \"сырых измерений\"..."));
    chooseNumberedFolder(DownloadKind::RawMeasurements, QStringLiteral(" raw_meas"));
    const QString nn = QString::number(number);
    m_file = QDir(m_folder).filePath(nn + QStringLiteral(".rpr"));
    if (!openNumbered(Transfer::RawMeasurements, number, m_file) || !store(Transfer::RawMeasurements, data))
        return;
    if (!(type & kLastChunk) || !commitFile(Transfer::RawMeasurements))
        return;
    noteWritten(m_file);
    emit message(QStringLiteral("считан файл \"сырые измерение\" №") + nn);
}

void FileReads::onEphemerisChunk(std::uint8_t type, std::span<const std::uint8_t> data)
{
    if (data.empty())
        return;
    if (!m_fileChosen) {
        m_fileChosen = true;
        emit message(QStringLiteral("Загрузка эффемерид..."));
        m_folder = QDir(m_workingDirectory).filePath(terminalName() + QStringLiteral("__ephemeris"));
        QDir().mkpath(m_folder);
        // The file is named after the time in the first four bytes of the first chunk; later
        // chunks only append.
        QString stamp = fileStamp(leUint32(data));
        stamp.chop(1);
        m_file = QDir(m_folder).filePath(stamp + QStringLiteral(".ef"));
        if (!openFile(Transfer::Ephemerides, m_file))
            return;
    }
    if (!store(Transfer::Ephemerides, data) || !(type & kLastChunk) || !commitFile(Transfer::Ephemerides))
        return;
    noteWritten(m_file);
    emit message(QStringLiteral("считаны эффемериды"));
    // Unlike numbered reads, ephemerides end on their last chunk, so the download is reported at
    // once.
    emit finished(Transfer::Ephemerides);
    finishDownload(DownloadKind::Ephemerides);
}

void FileReads::onFuelLimitsChunk(std::uint8_t type, std::span<const std::uint8_t> data)
{
    if (data.empty())
        return;
    if (!m_fileChosen) {
        m_fileChosen = true;
        // A target set by setFuelLimitsTarget is used as given; otherwise a name built from the
        // terminal and the current date and time goes into the working directory.
        QString path = m_fuelTarget;
        if (path.isEmpty()) {
            const QDateTime now = QDateTime::currentDateTime();
            const QString name = terminalName() + QLatin1Char('_') + now.toString(QStringLiteral("dd.MM.yyyy"))
                + QLatin1Char('-') + now.toString(QStringLiteral("h.mm.ss")) + QStringLiteral("_fuelallow.db");
            path = QDir(m_workingDirectory).filePath(name);
        }
        m_folder = QFileInfo(path).absolutePath();
        m_file = path;
        if (!openFile(Transfer::FuelLimits, path))
            return;
    }
    if (!store(Transfer::FuelLimits, data) || !(type & kLastChunk) || !commitFile(Transfer::FuelLimits))
        return;
    // Only the fuel table and ephemerides emit finished; the fuel table is neither listed by
    // noteWritten nor kept for lastDownload.
    emit finished(Transfer::FuelLimits);
    emit message(QStringLiteral("считаны лимиты топлива"));
    emit fuelLimitsSaved(m_file);
}

void FileReads::onErrorLogChunk(std::uint8_t type, std::span<const std::uint8_t> data)
{
    // The copy of an earlier request is replaced when the last chunk is in.
    if (!m_fileChosen) {
        m_fileChosen = true;
        QString error;
        const QString folder = tempFolder(&error);
        // An empty folder means no usable private folder. The read fails at once with the reason,
        // or a generic one, and m_fileChosen stays set, so store drops the later chunks.
        if (folder.isEmpty()) {
            failRead(Transfer::ErrorLog, error.isEmpty() ? QStringLiteral("Нет доступа к временной папке") : error);
            return;
        }
        m_file = QDir(folder).filePath(kErrorLogFileName);
        if (!openFile(Transfer::ErrorLog, m_file))
            return;
    }
    if (!store(Transfer::ErrorLog, data) || !(type & kLastChunk) || !commitFile(Transfer::ErrorLog))
        return;
    emit message(QStringLiteral("считан \"лог ошибок\""));
    emit errorLogComplete(m_file);
}

} // namespace orbel
