#pragma once

#include "sim/BlackBox.h"
#include "sim/DeviceFiles.h"
#include "sim/RequestDeframer.h"
#include "sim/Scheduler.h"
#include "sim/SimOptions.h"
#include "sim/StatusReplies.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <cstdint>
#include <optional>
#include <random>

namespace orbel::sim {

class ByteSink;

// Tags of what the terminal writes; a stop request drops its stream's tag.
enum SendTag : int {
    kTagReply = 0,
    kTagEventLog = 1,
    kTagProfiles = 2,
    kTagLogText = 3,
};

// The terminal side of the protocol, independent of the line it sits on: bytes
// from the PC go into receive(), replies leave through the sink. Every delay
// runs on the scheduler, so a manual clock steps through restarts and late
// answers without sleeping.
class TerminalDevice : public QObject {
    Q_OBJECT
public:
    TerminalDevice(const TerminalOptions& options, Scheduler& scheduler, QObject* parent = nullptr);
    ~TerminalDevice() override;

    void setSink(ByteSink* sink) { m_sink = sink; }
    void receive(const QByteArray& bytes);
    // One request payload, as the deframer delivers it.
    void handleRequest(const QByteArray& payload);

    const TerminalOptions& options() const { return m_options; }
    // Identity as the next 0x81 reply reports it.
    Identity identity() const;
    // Seconds since 1970 on the terminal's clock.
    std::uint32_t clockTime() const;
    bool silent() const;

    QByteArray configImage() const { return m_config; }
    void setConfigImage(const QByteArray& image) { m_config = image; }
    QByteArray fuelLimits() const { return m_fuelLimits; }
    std::uint16_t programNumber() const { return m_programNumber; }
    int lastFirmwareKind() const { return m_lastFirmwareKind; }
    QByteArray lastFirmware() const { return m_lastFirmware; }
    bool logStreaming() const { return m_logEvent != 0; }
    int eventRecordCount() const { return m_blackBox.count(); }

signals:
    void requestReceived(const QByteArray& payload);

private:
    struct WriteTransfer {
        std::uint8_t type = 0;
        QByteArray data;
        int chunks = 0;
        qint64 lastUs = 0;
    };
    struct DelayedSend {
        Scheduler::Id id = 0;
        int tag = 0;
    };

    void query(const QByteArray& payload);
    void fileRead(std::uint8_t type);
    void fileWrite(const QByteArray& payload);
    void writeConfigChunk(const QByteArray& data, bool last);
    void finishFirmware(std::uint8_t kind, const QByteArray& data);
    void serviceCommand(std::uint8_t bits);
    void eventLogRequest(const QByteArray& payload);
    void startLogStream();
    void stopLogStream();
    void sendLogPiece();
    void restart(int silenceMs);
    void stopStream(int tag);

    void ack(std::uint8_t group, std::uint8_t result);
    void reply(const QByteArray& payload, int tag = kTagReply, int extraDelayMs = 0);
    void replyAll(const QList<QByteArray>& payloads, int tag);
    QByteArray noise();
    VehicleState vehicleNow() const;
    double elapsedSeconds() const;

    TerminalOptions m_options;
    Scheduler& m_scheduler;
    ByteSink* m_sink = nullptr;
    RequestDeframer m_deframer;
    std::mt19937 m_rng;
    std::int64_t m_startTime = 0;

    Identity m_identity;
    QByteArray m_config;
    QByteArray m_fuelLimits;
    BlackBox m_blackBox;
    QList<StoredImage> m_images;
    std::uint16_t m_programNumber = 0;
    std::optional<WriteTransfer> m_write;
    int m_lastFirmwareKind = 0;
    QByteArray m_lastFirmware;
    int m_moduleQueriesLeft = -1;
    qint64 m_silentUntilUs = 0;
    Scheduler::Id m_logEvent = 0;
    int m_logPieces = 0;
    qint64 m_packetsSent = 0;
    int m_chunksSent = 0;
    QList<DelayedSend> m_delayed;
};

} // namespace orbel::sim
