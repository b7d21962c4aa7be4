#include "link/FileReads.h"

#include "link/LinkLog.h"
#include "link/SafeName.h"
#include "link/TerminalSession.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace orbel {

namespace {

constexpr std::uint8_t kLastChunk = 0x80;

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
    for (std::size_t i = 0; i < 4 && i < bytes.size(); ++i)
        value |= std::uint32_t(bytes[i]) << (8 * i);
    return value;
}

} // namespace

QString TerminalDateTimeText(std::uint32_t seconds)
{
    return QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC)
        .toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

FileReads::FileReads(TerminalSession& session)
    : m_session(session)
{
}

FileReads::~FileReads() = default;

void FileReads::discardFuelLimits()
{
    if (m_fuelFile)
        m_fuelFile->cancelWriting();
    m_fuelFile.reset();
}

QString FileReads::terminalName() const
{
    const QString imei = m_session.imeiRaw();
    return SafeNameComponent(imei.isEmpty() ? m_session.deviceTypeRaw() : imei);
}

void FileReads::reset()
{
    m_fileChosen = false;
    m_numberedRead = false;
    m_written.clear();
    m_received = 0;
    m_fuelTarget.clear();
    discardFuelLimits();
}

DownloadedFiles FileReads::lastDownload(DownloadKind kind) const
{
    const auto it = m_last.find(kind);
    return it == m_last.end() ? DownloadedFiles{} : it->second;
}

void FileReads::chooseNumberedFolder(DownloadKind kind, const QString& suffix)
{
    if (m_fileChosen)
        return;
    m_folder = QDir(m_session.workingDirectory()).filePath(nowFolderStamp() + suffix);
    QDir().mkpath(m_folder);
    m_fileChosen = true;
    m_numberedRead = true;
    m_numberedKind = kind;
}

bool FileReads::append(const QString& path, std::span<const std::uint8_t> data)
{
    m_received += qint64(data.size());
    emit m_session.fileReadProgress(m_received);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        qCDebug(lcLink) << "cannot open" << path << file.errorString();
        return false;
    }
    return file.write(reinterpret_cast<const char*>(data.data()), qint64(data.size())) == qint64(data.size());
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
    m_session.addMessage(QStringLiteral("сохранено в папке ") + QDir::toNativeSeparators(done.folder)
                         + QStringLiteral(": ") + names.join(QStringLiteral(", ")));
    m_last[kind] = done;
    emit m_session.downloadFinished(kind, done);
}

void FileReads::onTransferStalled()
{
    if (m_numberedRead && !m_written.isEmpty())
        finishDownload(m_numberedKind);
    m_numberedRead = false;
}

void FileReads::onAccelProfileChunk(std::uint8_t type, std::uint8_t number, std::span<const std::uint8_t> data)
{
    if (data.empty())
        return;
    chooseNumberedFolder(DownloadKind::AccelProfiles, QStringLiteral(" prof_acceler"));
    const QString nn = QString::number(number);
    const QString path = QDir(m_folder).filePath(nn + QStringLiteral(".apr"));
    m_file = path;
    if (append(path, data))
        noteWritten(path);
    if (!(type & kLastChunk))
        return;

    QFile file(path);
    QByteArray head;
    if (file.open(QIODevice::ReadOnly))
        head = file.read(4);
    file.close();
    const auto seconds = leUint32({reinterpret_cast<const std::uint8_t*>(head.constData()), size_t(head.size())});
    const QString renamed = QDir(m_folder).filePath(nn + QStringLiteral("__") + fileStamp(seconds) + QStringLiteral(".apr"));
    if (QFile::rename(path, renamed))
        m_file = renamed;
    m_written.removeAll(path);
    noteWritten(m_file);
    m_session.addMessage(QStringLiteral("считан проф.ускор. №") + nn);
}

void FileReads::onRawChunk(std::uint8_t type, std::uint8_t number, std::span<const std::uint8_t> data)
{
    if (data.empty())
        return;
    if (!m_fileChosen)
        m_session.addMessage(QStringLiteral("Загрузка \"сырых измерений\"..."));
    chooseNumberedFolder(DownloadKind::RawMeasurements, QStringLiteral(" raw_meas"));
    const QString nn = QString::number(number);
    m_file = QDir(m_folder).filePath(nn + QStringLiteral(".rpr"));
    if (append(m_file, data))
        noteWritten(m_file);
    if (type & kLastChunk)
        m_session.addMessage(QStringLiteral("считан файл \"сырые измерение\" №") + nn);
}

void FileReads::onEphemerisChunk(std::uint8_t type, std::span<const std::uint8_t> data)
{
    if (data.empty())
        return;
    if (!m_fileChosen) {
        m_session.addMessage(QStringLiteral("Загрузка эффемерид..."));
        m_folder = QDir(m_session.workingDirectory()).filePath(terminalName() + QStringLiteral("__ephemeris"));
        QDir().mkpath(m_folder);
        QString stamp = fileStamp(leUint32(data));
        stamp.chop(1);
        m_file = QDir(m_folder).filePath(stamp + QStringLiteral(".ef"));
        m_fileChosen = true;
    }
    if (append(m_file, data))
        noteWritten(m_file);
    if (type & kLastChunk) {
        m_session.addMessage(QStringLiteral("считаны эффемериды"));
        m_session.endTransfer(Transfer::Ephemerides, true);
        finishDownload(DownloadKind::Ephemerides);
    }
}

void FileReads::onFuelLimitsChunk(std::uint8_t type, std::span<const std::uint8_t> data)
{
    if (data.empty())
        return;
    if (!m_fuelFile) {
        QString path = m_fuelTarget;
        if (path.isEmpty()) {
            const QDateTime now = QDateTime::currentDateTime();
            const QString name = terminalName() + QLatin1Char('_') + now.toString(QStringLiteral("dd.MM.yyyy"))
                + QLatin1Char('-') + now.toString(QStringLiteral("h.mm.ss")) + QStringLiteral("_fuelallow.db");
            path = QDir(m_session.workingDirectory()).filePath(name);
        }
        m_folder = QFileInfo(path).absolutePath();
        m_file = path;
        m_fileChosen = true;
        m_fuelFile = std::make_unique<QSaveFile>(path);
        if (!m_fuelFile->open(QIODevice::WriteOnly))
            qCDebug(lcLink) << "cannot open" << path << m_fuelFile->errorString();
    }
    if (m_fuelFile->isOpen())
        m_fuelFile->write(reinterpret_cast<const char*>(data.data()), qint64(data.size()));
    if (!(type & kLastChunk))
        return;

    const bool saved = m_fuelFile->commit();
    m_fuelFile.reset();
    m_session.endTransfer(Transfer::FuelLimits, saved);
    if (saved) {
        m_session.addMessage(QStringLiteral("считаны лимиты топлива"));
        emit m_session.fuelLimitsFileSaved(m_file);
    } else {
        m_session.addMessage(QStringLiteral("Не могу сохранить файл!"));
        emit m_session.fuelLimitsTransferEnded();
    }
}

void FileReads::onErrorLogChunk(std::uint8_t type, std::span<const std::uint8_t> data)
{
    // The copy of an earlier request is replaced at the first chunk.
    if (!m_fileChosen) {
        QString error;
        const QString folder = m_session.tempFolder(&error);
        m_file = folder.isEmpty() ? QString() : QDir(folder).filePath(kErrorLogFileName);
        // Without a private folder the log is not kept; say why instead of
        // waiting in silence.
        if (m_file.isEmpty())
            m_session.addMessage(error.isEmpty() ? QStringLiteral("Нет доступа к временной папке") : error);
        else
            QFile(m_file).open(QIODevice::WriteOnly | QIODevice::Truncate);
        m_fileChosen = true;
    }
    const bool stored = !m_file.isEmpty() && append(m_file, data);
    if (!(type & kLastChunk) || !stored)
        return;
    m_session.addMessage(QStringLiteral("считан \"лог ошибок\""));
    // No further chunk is taken, but the link and the menus stay held until
    // the stall time-out ends the read, as "Запрос" and the menu wait for it.
    m_session.m_transfers.end(Transfer::ErrorLog);
    emit m_session.errorLogReceived(m_file);
}

} // namespace orbel
