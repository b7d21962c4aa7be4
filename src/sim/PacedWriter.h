#pragma once

#include "sim/Scheduler.h"

#include <QByteArray>
#include <QObject>

#include <deque>

class QSocketNotifier;

namespace orbel::sim {

// Where a simulated device writes its bytes. The tag groups what belongs to
// one stream, so that a stop request can drop what has not left yet.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void send(const QByteArray& bytes, int tag) = 0;
    virtual void dropQueued(int tag) = 0;
};

// Writes to a non-blocking descriptor no faster than a serial line of the
// given rate would carry the bytes (8N1: ten bits per byte). Rate 0 writes at once.
class PacedWriter : public QObject, public ByteSink {
    Q_OBJECT
public:
    PacedWriter(int fd, Scheduler& scheduler, QObject* parent = nullptr);
    ~PacedWriter() override;

    void setBitRate(int bitsPerSecond);
    // After this many bytes in total nothing more leaves (-1: no limit);
    // limitReached() tells when the last of them has left.
    void setByteLimit(qint64 limit) { m_byteLimit = limit; }
    // Stops using the descriptor (it is about to close); bytes are swallowed.
    void detach();

    void send(const QByteArray& bytes, int tag) override;
    void dropQueued(int tag) override;
    // Drops everything not yet written.
    void clear();

    qint64 queuedBytes() const { return m_queuedBytes; }
    qint64 bytesWritten() const { return m_written; }
    // Bytes wait because the reader has not made room yet (not for the clock).
    bool waitingForReader() const { return m_blocked; }

signals:
    void limitReached();

private:
    struct Chunk {
        QByteArray bytes;
        int tag = 0;
        qsizetype offset = 0;
    };

    void pump();
    qint64 writeSome(qint64 maxBytes);
    void schedulePump(qint64 atUs);
    void restartLine(qint64 nowUs);

    int m_fd;
    Scheduler& m_scheduler;
    QSocketNotifier* m_writable = nullptr;
    int m_bitRate = 0;
    qint64 m_byteLimit = -1;
    std::deque<Chunk> m_queue;
    qint64 m_queuedBytes = 0;
    qint64 m_written = 0;
    // Pacing: bytes written since the line last started sending at m_lineStartUs.
    qint64 m_lineStartUs = 0;
    qint64 m_lineBytes = 0;
    Scheduler::Id m_pumpId = 0;
    bool m_blocked = false;
    bool m_limitReported = false;
};

} // namespace orbel::sim
