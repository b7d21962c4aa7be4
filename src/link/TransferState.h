#pragma once

namespace orbel {

// A transfer over the link: files to or from the terminal, the firmware, and
// the event log panel's downloads.
enum class Transfer {
    ConfigRead,
    ConfigWrite,
    ErrorLog,
    Ephemerides,
    FuelLimits,
    AccelProfiles,
    RawMeasurements,
    EventLog,
    Images,
    Firmware,
};

// What is in progress on the link and what may start. Transfers run one at a
// time: they share the file chunk replies and the reader behind them, so a
// second one would spoil the first.
class TransferState {
public:
    bool running(Transfer t) const { return (m_running & Bit(t)) != 0; }
    bool idle() const { return m_running == 0; }
    bool mayBegin(Transfer t) const;
    // Starts t; false, and nothing changes, when it may not start.
    bool begin(Transfer t);
    // t is over; false when it was not running.
    bool end(Transfer t);
    // The link is gone: nothing runs any more.
    void clear() { m_running = 0; }

private:
    static unsigned Bit(Transfer t) { return 1u << unsigned(t); }

    unsigned m_running = 0;
};

} // namespace orbel
