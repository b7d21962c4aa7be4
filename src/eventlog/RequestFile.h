#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QSaveFile;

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
        bool marquee = false;
    };

    RequestFile(TerminalSession& session, Prompts& prompts, FileChooser& files, QObject* parent = nullptr);
    ~RequestFile() override;

    // A menu entry opens the download panel for one kind.
    void openPanel(DownloadKind kind);
    // "За интервал" (from/to as UTC date and time) or "Всех файлов".
    void request(bool byInterval, const QDateTime& from = {}, const QDateTime& to = {});
    // The panel's close button; stops a running download on the terminal.
    void closePanel();

    void OnFileChunk();
    void OnTimerTick();

    bool inProgress() const { return inProgress_; }
    DownloadKind kind() const { return kind_; }
    QString receivedText() const { return receivedText_; }
    Bar bar1() const { return bar1_; }
    Bar bar2() const { return bar2_; }
    // The file being received (still a temporary file beside it until complete).
    QString currentFilePath() const { return currentFile_; }
    // The clock behind the suggested file name (the PC's local time by default).
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

signals:
    // A line of the main message list.
    void message(const QString& line);
    void progressChanged();
    // A complete file was moved into place at this path.
    void saved(const QString& path);
    // The download ended: complete (also with no records to send), or failed,
    // timed out or stopped.
    void finished(bool complete);

private:
    bool openTarget(const QString& path);
    bool checkContinuity(std::uint16_t count, std::uint16_t number, std::uint32_t size, std::uint32_t position,
                         std::uint32_t length);
    bool commitTarget();
    void fail(const QString& title, const QString& text, bool stopTerminal);
    void end(bool complete);

    TerminalSession& session_;
    Prompts& prompts_;
    FileChooser& files_;
    std::function<QDateTime()> clock_;

    DownloadKind kind_ = DownloadKind::EventLog;
    bool firstChunkPending_ = false;
    QString currentFile_;
    QString imageBase_;
    std::uint32_t receivedTotal_ = 0;
    std::int32_t timeoutCount_ = 0;
    std::uint16_t lastImageNumber_ = 0;
    // Continuity of the file being received: its announced size and the
    // position its last chunk reached; the image count of the download.
    std::uint32_t fileSize_ = 0;
    std::uint32_t filePosition_ = 0;
    std::uint16_t imageCount_ = 0;
    std::unique_ptr<QSaveFile> target_;
    bool inProgress_ = false;
    QString receivedText_ = QStringLiteral("0/0");
    Bar bar1_;
    Bar bar2_;
};

} // namespace orbel::eventlog
