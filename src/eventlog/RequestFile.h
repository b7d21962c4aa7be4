#pragma once

#include "core/SaveFile.h"
#include "eventlog/DownloadSeam.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

namespace orbel {
class FileChooser;
class Prompts;
class TerminalSession;
}

namespace orbel::eventlog {

enum class DownloadKind : std::uint8_t { EventLog = 1, Images = 2 };

// "%d/%d  (Принято %.3f B)" and its KB, MB and GB forms, chosen by the received total.
QString ReceivedText(std::uint32_t first, std::uint32_t second, std::uint32_t receivedTotal);
// "BlackBox_14.05.09 - 11.12.2026" for 11.12.2026 14:05:09.
QString SuggestedEventLogName(const QDateTime& now);

// Downloads the terminal's event log file or its stored images, driven by the
// 0x89 chunk replies and the session's one-second tick.
class RequestFile : public QObject {
    Q_OBJECT
public:
    struct Bar {
        std::uint32_t maximum = 0;
        std::uint32_t value = 0;
        bool busy = false; // waiting for the terminal's first answer
    };

    RequestFile(TerminalSession& session, Prompts& prompts, FileChooser& files, QObject* parent = nullptr);
    ~RequestFile() override;

    // A menu entry opens the download panel for one kind; false while
    // another transfer holds the link.
    bool openPanel(DownloadKind kind);
    // "За интервал" (from/to as UTC date and time) or "Всех файлов".
    void request(bool byInterval, const QDateTime& from = {}, const QDateTime& to = {});
    // "Продолжить загрузку": asks for the event log whose download stopped
    // (its "NAME.part" or NAME) and continues it from the kept part.
    void resume();
    // The panel's close button; stops a running download on the terminal.
    void closePanel();

    void OnFileChunk();
    void OnTimerTick();

    bool inProgress() const { return m_inProgress; }
    DownloadKind kind() const { return m_kind; }
    QString receivedText() const { return m_receivedText; }
    // Bytes received so far, of every file of the download.
    std::uint32_t receivedBytes() const { return m_receivedTotal; }
    Bar bar1() const { return m_bar1; }
    Bar bar2() const { return m_bar2; }
    // The clock behind the suggested file name (the PC's local time by default).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

signals:
    // A line of the main message list.
    void message(const QString& line);
    void progressChanged();
    // A complete file was moved into place at this path.
    void saved(const QString& path);
    // The download ended: complete (also with no records to send), or failed,
    // timed out or stopped (what arrived is kept beside the target as a part).
    void finished(bool complete);

private:
    bool openTarget(const QString& path);
    void send(DownloadInterval interval);
    bool passSeam(const char*& data, int& length);
    bool checkContinuity(std::uint16_t count, std::uint16_t number, std::uint32_t size, std::uint32_t position,
                         std::uint32_t length);
    bool commitTarget();
    QString keepPart();
    void failSaving();
    void fail(const QString& title, const QString& text, bool stopTerminal);
    void end(bool complete);

    TerminalSession& m_session;
    Prompts& m_prompts;
    FileChooser& m_files;
    std::function<QDateTime()> m_clock;

    DownloadKind m_kind = DownloadKind::EventLog;
    bool m_firstChunkPending = false;
    QString m_currentFile;
    QString m_imageBase;
    std::uint32_t m_receivedTotal = 0;
    std::int32_t m_timeoutCount = 0;
    std::uint16_t m_lastImageNumber = 0;
    // Continuity of the file being received: its announced size and the
    // position its last chunk reached; the image count of the download.
    std::uint32_t m_fileSize = 0;
    std::uint32_t m_filePosition = 0;
    std::uint16_t m_imageCount = 0;
    SaveStream m_target;
    // The event log's requested interval, kept beside a part for a later resume.
    DownloadInterval m_interval;
    // What a resumed download receives first: checked; the records the part
    // holds are dropped, its tail is written.
    QByteArray m_seam;
    qsizetype m_seamMatched = 0;
    qsizetype m_seamDropped = 0; // the seam's first bytes, which the part holds
    bool m_inProgress = false;
    QString m_receivedText = QStringLiteral("0/0");
    Bar m_bar1;
    Bar m_bar2;
};

} // namespace orbel::eventlog
