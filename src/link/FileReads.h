#pragma once

#include "core/SaveFile.h"
#include "link/TransferState.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <span>

namespace orbel {

class ReplyDispatch;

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
// temporary file. Each chunk is written as it arrives into "NAME.part",
// which takes the file's name only when its last chunk has arrived.
//
// These chunks carry no position, so a packet the line spoiled during a read
// cannot be placed: the read fails, as it does past its size limit or when
// the disk refuses a write. What arrived is then kept only as the part.
class FileReads : public QObject {
    Q_OBJECT
public:
    // Names files after the terminal's identity in `dispatch`, and fails a
    // read during which it dropped a packet.
    explicit FileReads(const ReplyDispatch& dispatch, QObject* parent = nullptr);
    ~FileReads() override;

    // Folder in which profile, raw measurement, ephemeris and fuel limits
    // reads create their folders and files (the working directory by default).
    void setWorkingDirectory(const QString& path) { m_workingDirectory = path; }
    QString workingDirectory() const { return m_workingDirectory; }
    // Folder of the error log's copy (the user's private temporary folder by
    // default; empty, with the reason in *error, when it cannot be private).
    void setTempFolder(const QString& path);
    QString tempFolder(QString* error = nullptr) const;

    // A new transfer chooses its folder or file again.
    void reset();
    // Where the next fuel limits table goes; empty: the name the program
    // gives it in the working directory.
    void setFuelLimitsTarget(const QString& path) { m_fuelTarget = path; }
    // A read stopped before its end (time-out, disconnection): the file in
    // the making is kept as a part. Returns the line that says where (empty
    // when nothing whole arrived).
    QString stopReads();

    void onAccelProfileChunk(std::uint8_t type, std::uint8_t number, std::span<const std::uint8_t> data);
    void onRawChunk(std::uint8_t type, std::uint8_t number, std::span<const std::uint8_t> data);
    void onEphemerisChunk(std::uint8_t type, std::span<const std::uint8_t> data);
    void onFuelLimitsChunk(std::uint8_t type, std::span<const std::uint8_t> data);
    void onErrorLogChunk(std::uint8_t type, std::span<const std::uint8_t> data);
    // The stall time-out ends profile and raw measurement reads: the
    // terminal never says how many files follow.
    void onTransferStalled();

    // The last finished download of a kind (empty before the first).
    DownloadedFiles lastDownload(DownloadKind kind) const;

signals:
    // A line of the main message list.
    void message(const QString& line);
    // A payload to send: the stop query of a failed profile or raw read.
    void sendRequested(const QByteArray& payload);
    // Bytes received so far by the running read.
    void progress(qint64 bytes);
    // The read cannot go on: why, and the part that keeps what arrived.
    void failed(orbel::Transfer read, const QString& why, const QString& part);
    // Ephemerides or a fuel limits table are complete.
    void finished(orbel::Transfer read);
    void downloadFinished(orbel::DownloadKind kind, const orbel::DownloadedFiles& files);
    void fuelLimitsSaved(const QString& path);
    // The error log's last chunk is in its copy at path.
    void errorLogComplete(const QString& path);

private:
    void chooseNumberedFolder(DownloadKind kind, const QString& suffix);
    bool openFile(Transfer read, const QString& path);
    bool openNumbered(Transfer read, std::uint8_t number, const QString& path);
    bool store(Transfer read, std::span<const std::uint8_t> data);
    bool commitFile(Transfer read, const QString& path = {});
    void failRead(Transfer read, const QString& why);
    // The stream's file could not be written: its name and the reason.
    void failSaving(Transfer read);
    void noteWritten(const QString& path);
    void finishDownload(DownloadKind kind);
    QString terminalName() const;

    const ReplyDispatch& m_dispatch;
    QString m_workingDirectory;
    QString m_tempFolder;
    bool m_tempFolderSet = false;
    bool m_fileChosen = false;
    bool m_numberedRead = false;
    DownloadKind m_numberedKind = DownloadKind::AccelProfiles;
    QString m_folder;
    QString m_file;
    QStringList m_written;
    qint64 m_received = 0;
    std::uint32_t m_droppedAtStart = 0;
    std::map<DownloadKind, DownloadedFiles> m_last;
    QString m_fuelTarget;
    SaveStream m_stream;
    int m_streamNumber = -1;
};

// The private temporary copy of the error log, kept between requests.
inline const QString kErrorLogFileName = QStringLiteral("LogError.txt");

// "dd.MM.yyyy hh:mm:ss" of a count of seconds since 1970, without time zone.
QString TerminalDateTimeText(std::uint32_t seconds);

} // namespace orbel
