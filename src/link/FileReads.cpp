#include "link/FileReads.h"

#include "link/LinkLog.h"
#include "link/SafeName.h"
#include "link/TerminalSession.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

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

QString FileReads::terminalName() const
{
    const QString imei = m_session.imeiRaw();
    return SafeNameComponent(imei.isEmpty() ? m_session.deviceTypeRaw() : imei);
}

void FileReads::chooseNumberedFolder(const QString& suffix)
{
    if (m_fileChosen)
        return;
    m_folder = QDir(m_session.workingDirectory()).filePath(nowFolderStamp() + suffix);
    QDir().mkpath(m_folder);
    m_fileChosen = true;
}

bool FileReads::append(const QString& path, std::span<const std::uint8_t> data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        qCDebug(lcLink) << "cannot open" << path << file.errorString();
        return false;
    }
    return file.write(reinterpret_cast<const char*>(data.data()), qint64(data.size())) == qint64(data.size());
}

void FileReads::onAccelProfileChunk(std::uint8_t type, std::uint8_t number, std::span<const std::uint8_t> data)
{
    if (data.empty())
        return;
    chooseNumberedFolder(QStringLiteral(" prof_acceler"));
    const QString nn = QString::number(number);
    const QString path = QDir(m_folder).filePath(nn + QStringLiteral(".apr"));
    m_file = path;
    append(path, data);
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
    m_session.addMessage(QStringLiteral("считан проф.ускор. №") + nn);
}

void FileReads::onRawChunk(std::uint8_t type, std::uint8_t number, std::span<const std::uint8_t> data)
{
    if (data.empty())
        return;
    if (!m_fileChosen)
        m_session.addMessage(QStringLiteral("Загрузка \"сырых измерений\"..."));
    chooseNumberedFolder(QStringLiteral(" raw_meas"));
    const QString nn = QString::number(number);
    m_file = QDir(m_folder).filePath(nn + QStringLiteral(".rpr"));
    append(m_file, data);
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
    append(m_file, data);
    if (type & kLastChunk) {
        m_session.addMessage(QStringLiteral("считаны эффемериды"));
        m_session.m_flags.ephemerisReadPending = false;
        m_session.m_flags.linkReady = true;
        m_session.setTransferMenusEnabled(true, m_session.fuelLimitsMenuEnabled());
    }
}

void FileReads::onFuelLimitsChunk(std::uint8_t type, std::span<const std::uint8_t> data)
{
    if (data.empty())
        return;
    if (!m_fileChosen) {
        const QDateTime now = QDateTime::currentDateTime();
        const QString name = terminalName() + QLatin1Char('_') + now.toString(QStringLiteral("dd.MM.yyyy"))
            + QLatin1Char('-') + now.toString(QStringLiteral("h.mm.ss")) + QStringLiteral("_fuelallow.db");
        m_folder = m_session.workingDirectory();
        m_file = QDir(m_folder).filePath(name);
        m_fileChosen = true;
    }
    append(m_file, data);
    if (type & kLastChunk) {
        m_session.addMessage(QStringLiteral("считаны лимиты топлива"));
        m_session.m_flags.fuelLimitsTransferRunning = false;
        m_session.m_flags.linkReady = true;
        m_session.setTransferMenusEnabled(true, m_session.fuelLimitsMenuEnabled());
    }
}

} // namespace orbel
