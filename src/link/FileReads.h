#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <span>

class QSaveFile;

namespace orbel {

class TerminalSession;

// The downloads of the "Считывание данных" menu that land in files.
enum class DownloadKind : std::uint8_t { AccelProfiles, RawMeasurements, Ephemerides };

// Where one finished download went.
struct DownloadedFiles {
    QString folder;
    QStringList files; // full paths, in the order they were written
};

// Reads that land in files under the working directory: acceleration
// profiles and raw measurements (0x90 chunks, numbered files), ephemerides
// and the fuel limits table (0x82 chunks); the error log goes to a private
// temporary file. Each chunk is written as it arrives; nothing is buffered.
// The fuel limits table goes to a temporary file that takes its name only
// when the last chunk has arrived.
class FileReads {
public:
    explicit FileReads(TerminalSession& session);
    ~FileReads();

    // A new transfer chooses its folder or file again.
    void reset();
    // Where the next fuel limits table goes; empty: the name the program
    // gives it in the working directory.
    void setFuelLimitsTarget(const QString& path) { m_fuelTarget = path; }
    // Drops an unfinished fuel limits table (time-out, disconnection).
    void discardFuelLimits();

    void onAccelProfileChunk(std::uint8_t type, std::uint8_t number, std::span<const std::uint8_t> data);
    void onRawChunk(std::uint8_t type, std::uint8_t number, std::span<const std::uint8_t> data);
    void onEphemerisChunk(std::uint8_t type, std::span<const std::uint8_t> data);
    void onFuelLimitsChunk(std::uint8_t type, std::span<const std::uint8_t> data);
    void onErrorLogChunk(std::uint8_t type, std::span<const std::uint8_t> data);
    // The stall time-out ends profile and raw measurement reads: the
    // terminal never says how many files follow.
    void onTransferStalled();

    QString currentFolder() const { return m_folder; }
    QString currentFile() const { return m_file; }
    // The last finished download of a kind (empty before the first).
    DownloadedFiles lastDownload(DownloadKind kind) const;

private:
    void chooseNumberedFolder(DownloadKind kind, const QString& suffix);
    bool append(const QString& path, std::span<const std::uint8_t> data);
    void noteWritten(const QString& path);
    void finishDownload(DownloadKind kind);
    QString terminalName() const;

    TerminalSession& m_session;
    bool m_fileChosen = false;
    bool m_numberedRead = false;
    DownloadKind m_numberedKind = DownloadKind::AccelProfiles;
    QString m_folder;
    QString m_file;
    QStringList m_written;
    qint64 m_received = 0;
    std::map<DownloadKind, DownloadedFiles> m_last;
    QString m_fuelTarget;
    std::unique_ptr<QSaveFile> m_fuelFile;
};

// The private temporary copy of the error log, kept between requests.
inline const QString kErrorLogFileName = QStringLiteral("LogError.txt");

// "dd.MM.yyyy hh:mm:ss" of a count of seconds since 1970, without time zone.
QString TerminalDateTimeText(std::uint32_t seconds);

} // namespace orbel
