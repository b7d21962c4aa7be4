#pragma once

#include "can/ConverterReport.h"

#include <QObject>

namespace orbel {
class TerminalSession;
}

namespace orbel::can {

// The CAN window's engine: asks for the converter report on each tick while
// the terminal's port is open, decodes every report into one view, and sets
// the CAN-LOG program number. The window and the command line own the
// one-second timer that drives tick().
class CanConverter : public QObject {
    Q_OBJECT
public:
    explicit CanConverter(TerminalSession& session, QObject* parent = nullptr);

    const ConverterView& view() const { return m_view; }

    void tick();
    void sendProgramNumber(std::uint16_t number);
    // No report for as many asks as the session takes for a lost link
    // (kLinkLossLimit, longer through a data call), while the terminal itself
    // may still answer.
    bool silent() const;

signals:
    void reportReceived();

private:
    TerminalSession& m_session;
    ConverterView m_view;
    int m_asksUnanswered = 0;
};

} // namespace orbel::can
