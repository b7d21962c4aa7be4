#pragma once

#include "core/Prompts.h"
#include "firmware/FirmwareKind.h"
#include "link/AckedChunkWriter.h"

#include <QByteArray>
#include <QObject>
#include <QString>

namespace orbel {

class ConfigBackup;
class Prompts;
class TerminalSession;

// The firmware upload of the terminal, its GNSS module or its RTK module: the
// file checks against the connected terminal, parts of 1024 bytes strictly
// one at a time, the restart followed and the outcome. No widgets: the panel
// and `orbelconf-cli firmware upload` both drive it; its time-outs run on the
// session's tick().
class FirmwareLoad : public QObject {
    Q_OBJECT
public:
    enum class Phase {
        Idle,       // panel hidden
        Choosing,   // the file is chosen
        BackingUp,  // the terminal's configuration is read and saved
        Sending,    // parts go out
        Restarting, // terminal: silence, port reopened until it answers
        Confirm,    // module: polled for its version; terminal: back
        Verifying,  // terminal: configuration compared with the backup
    };

    // Acknowledgement time-out while sending, in main ticks.
    static constexpr int kSendTimeoutTicks = 10;
    static constexpr int kSendTimeoutTicksDataCall = 60;

    FirmwareLoad(TerminalSession& session, Prompts& prompts, QObject* parent = nullptr);
    ~FirmwareLoad() override;

    ConfigBackup& backup() { return *m_backup; }
    // Keep a copy of the configuration before a terminal update (on by default).
    void setBackupEnabled(bool enabled) { m_backupEnabled = enabled; }

    // A firmware menu item: resets the upload and opens the panel.
    void open(FirmwareKind kind);
    void setFile(const QString& path);
    // Reads and checks the file, asks, keeps the configuration (terminal),
    // then sends the first part. False when refused or declined: the panel
    // stays open with the file chosen.
    bool start();
    // Cancel (and closing the main window): asks first while an upload runs;
    // true when the panel closed.
    bool requestClose();
    // Stops at once without asking (an interrupted command): nothing further
    // is sent and the panel closes. Returns what the terminal is left with
    // and what to do next.
    QString stop();
    // One step of the main tick while the upload runs.
    void tick();

    Phase phase() const { return m_phase; }
    FirmwareKind kind() const { return m_kind; }
    QString file() const { return m_path; }
    bool fileChosen() const { return !m_path.isEmpty(); }
    bool running() const;
    int percent() const { return m_percent; }
    QString statusText() const { return m_status; }
    // The version the terminal reports after a confirmed update's restart, or
    // the module version read.
    QString newVersion() const { return m_newVersion; }
    const AckedChunkWriter& writer() const { return m_writer; }

signals:
    void opened(orbel::FirmwareKind kind);
    // The panel hides and the main window is unlocked.
    void closed();
    void phaseChanged(orbel::FirmwareLoad::Phase phase);
    void progress(int percent);
    // The sending is over: show the status text with the blinking warning.
    void statusChanged(const QString& text);
    // The other windows close while an upload runs (update, notices, error
    // log, telemetry).
    void uploadStarting();
    // The upload's outcome, after the restart (and the backup check).
    void finished(bool ok);

private:
    void setPhase(Phase phase);
    bool prepare(QByteArray& buffer);
    void beginSending();
    void onAck();
    void onLastPartAccepted();
    void onRestartFollowed(bool ok);
    void onBackupSaved(bool ok);
    void confirm();
    void endUpload(bool ok);
    void closePanel();
    // Closes the panel and leaves the link as it is.
    void hidePanel();
    void conclude(bool ok, const Notice& notice);

    TerminalSession& m_session;
    Prompts& m_prompts;
    ConfigBackup* m_backup;
    AckedChunkWriter m_writer;
    bool m_backupEnabled = true;

    FirmwareKind m_kind = FirmwareKind::Terminal;
    QString m_path;
    QByteArray m_buffer;
    Phase m_phase = Phase::Idle;
    int m_ticks = 0;
    double m_percentPerPart = 0;
    int m_percent = 0;
    bool m_error = false;
    QString m_status;
    QString m_newVersion;
};

} // namespace orbel
