#pragma once

#include "link/PacketParser.h"
#include "link/ReplyRecord.h"
#include "sim/PacedWriter.h"
#include "sim/RequestDeframer.h"
#include "sim/Scheduler.h"
#include "sim/SimOptions.h"
#include "sim/Simulator.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <memory>

namespace orbel::sim::test {

// Options for tests: unpaced, a fixed clock start, no random start time.
TerminalOptions TestOptions();

// Reads the PC's end `fd` of a simulated line, running the event loop, until
// the line is quiet: the peer has taken what was written to it (readPeer) and
// `fd` has read all the peer's writer put on the line. Bytes the writer holds
// for the manual clock come once the test moves it. False if it never settles.
[[nodiscard]] bool ReadUntilQuiet(int fd, const std::function<void()>& readPeer, const PacedWriter& writer,
                                  const std::function<void(const QByteArray&)>& received);

// The PC's end of a simulated terminal: writes framed requests to the pty's
// slave and parses what comes back with the configurator's own parser. The
// simulator runs on a manual clock; advance() moves it.
class SimTestLink {
public:
    explicit SimTestLink(const TerminalOptions& options = TestOptions());
    ~SimTestLink();
    SimTestLink(const SimTestLink&) = delete;
    SimTestLink& operator=(const SimTestLink&) = delete;

    void send(const QByteArray& payload);
    void sendRaw(const QByteArray& bytes);
    // Reads the line until it is quiet (ReadUntilQuiet); returns the replies
    // completed meanwhile, each as its payload (reply code first).
    QList<QByteArray> collect();
    // Moves the simulator's clock, then collects.
    QList<QByteArray> advance(qint64 ms);
    // send() then collect().
    QList<QByteArray> exchange(const QByteArray& payload);

    Scheduler& clock() { return m_clock; }
    Simulator& simulator() { return *m_sim; }
    const QByteArray& rawReceived() const { return m_raw; }

private:
    Scheduler m_clock{Scheduler::Clock::Manual};
    std::unique_ptr<Simulator> m_sim;
    int m_fd = -1;
    ReplyRecord m_record;
    PacketParser m_parser{m_record};
    RequestDeframer m_deframer;
    QByteArray m_raw;
};

// Little-endian reads from a payload.
std::uint32_t U16(const QByteArray& bytes, int at);
std::uint32_t U32(const QByteArray& bytes, int at);
// Payload bytes from a hexadecimal text such as "01 81 01 00 00".
QByteArray Hex(const char* text);

} // namespace orbel::sim::test
