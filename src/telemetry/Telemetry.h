#pragma once

#include "telemetry/TelemetryView.h"

#include <QObject>
#include <QPointer>

namespace orbel {
class TerminalSession;
}

namespace orbel::telemetry {

// The telemetry engine: while it is open it takes the session's poll of each
// tick for the telemetry queries, and the replies are decoded into one view
// that the window and the command line render. Every live state reply is
// decoded, open or not; module information only while open.
class Telemetry : public QObject {
    Q_OBJECT
public:
    explicit Telemetry(TerminalSession& session, QObject* parent = nullptr);
    ~Telemetry() override;

    // The module information is asked for every tenth tick, with a pause
    // between that query and the live state query.
    static constexpr int kModuleInfoTicks = 10;
    static constexpr int kPauseMs = 200;

    const TelemetryView& view() const { return m_view; }
    bool isOpen() const { return m_open; }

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
    // The session's poll of one tick; false while closed.
    bool poll();
    void sendQueries(bool moduleInfo);

    TerminalSession& m_session;
    TelemetryView m_view;
    bool m_open = false;
    int m_ticks = 0;
};

} // namespace orbel::telemetry
