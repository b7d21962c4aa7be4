#pragma once

#include "eventlog/TelemetryView.h"

#include <QObject>
#include <QPointer>

namespace orbel {
class TerminalSession;
}

namespace orbel::eventlog {

// The telemetry engine: while it is open the session polls the terminal with
// the telemetry queries, and the replies are decoded into one view that the
// window and the command line render. Every live state reply is decoded, open
// or not; module information only while open.
class Telemetry : public QObject {
    Q_OBJECT
public:
    explicit Telemetry(TerminalSession& session, QObject* parent = nullptr);
    ~Telemetry() override;

    const TelemetryView& view() const { return m_view; }
    bool isOpen() const;

    // Opening restarts the poll count, sends both queries at once, resets the
    // 1-Wire group and hides both RS-232 pictures. Values stay as they were.
    void open();
    void close();

signals:
    void moduleInfoReceived();
    void liveStateReceived();
    // Closed by a disconnection.
    void closedByLink();

private:
    TerminalSession& m_session;
    TelemetryView m_view;
};

} // namespace orbel::eventlog
