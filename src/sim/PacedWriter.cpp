/*
 * Paces queued bytes onto a non-blocking descriptor at the rate a serial line would carry them.
 * send() queues tagged chunks and starts pump() when the line is idle. pump() works out how many
 * bytes are due since m_lineStartUs, passes them to writeSome(), and asks the Scheduler to wake it
 * when the next slice falls due. When the descriptor refuses bytes, writeSome() sets m_blocked and
 * enables the write notifier, whose activation restarts the line timing and pumps again.
 */
#include "sim/PacedWriter.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace orbel::sim {

namespace {
constexpr qint64 kBitsPerByte = 10;
constexpr qint64 kUsPerSecond = 1000000;
// Pacing granularity: at least this much line time per write.
constexpr qint64 kSliceUs = 2000;
} // namespace

PacedWriter::PacedWriter(int fd, Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_fd(fd)
    , m_scheduler(scheduler)
{
    // A negative descriptor gets no notifier, and writeSome() then counts bytes as written without
    // writing them.
    if (m_fd >= 0) {
        m_writable = new QSocketNotifier(m_fd, QSocketNotifier::Write, this);
        // A write notifier fires whenever the descriptor is writable, so it is enabled only while
        // a write has been refused.
        m_writable->setEnabled(false);
        connect(m_writable, &QSocketNotifier::activated, this, [this] {
            m_writable->setEnabled(false);
            m_blocked = false;
            // Timing restarts when the reader makes room, so the time spent waiting is not paid
            // back as a burst.
            restartLine(m_scheduler.nowUs());
            pump();
        });
    }
}

PacedWriter::~PacedWriter()
{
    if (m_pumpId)
        m_scheduler.cancel(m_pumpId);
}

void PacedWriter::setBitRate(int bitsPerSecond)
{
    m_bitRate = std::max(bitsPerSecond, 0);
    restartLine(m_scheduler.nowUs());
}

void PacedWriter::send(const QByteArray& bytes, int tag)
{
    if (bytes.isEmpty())
        return;
    const bool idle = m_queue.empty();
    m_queue.push_back({bytes, tag, 0});
    m_queuedBytes += bytes.size();
    if (!idle || m_blocked)
        return;
    const qint64 now = m_scheduler.nowUs();
    // An idle line starts afresh; a line still busy with earlier bytes goes on.
    if (m_bitRate == 0 || now * m_bitRate >= m_lineStartUs * m_bitRate + m_lineBytes * kBitsPerByte * kUsPerSecond)
        restartLine(now);
    pump();
}

void PacedWriter::dropQueued(int tag)
{
    // A chunk already started stays: the line cannot take back half a packet.
    for (auto it = m_queue.begin(); it != m_queue.end();) {
        // An offset of 0 means no byte of the chunk has been written yet.
        if (it->tag == tag && it->offset == 0) {
            m_queuedBytes -= it->bytes.size();
            it = m_queue.erase(it);
        } else {
            ++it;
        }
    }
}

void PacedWriter::detach()
{
    delete m_writable;
    m_writable = nullptr;
    // With no descriptor, later sends are counted as written and discarded.
    m_fd = -1;
    m_blocked = false;
    clear();
}

void PacedWriter::clear()
{
    m_queue.clear();
    m_queuedBytes = 0;
}

void PacedWriter::restartLine(qint64 nowUs)
{
    m_lineStartUs = nowUs;
    m_lineBytes = 0;
}

void PacedWriter::pump()
{
    m_pumpId = 0;
    if (m_queue.empty() || m_blocked)
        return;
    if (m_bitRate == 0) {
        writeSome(m_queuedBytes);
    } else {
        const qint64 now = m_scheduler.nowUs();
        // This is the number of bytes the line could have carried since it started, minus those
        // already sent. At 115200 bit/s after 5000 us, that is 57 bytes (57.6 floored).
        const qint64 due = (now - m_lineStartUs) * m_bitRate / (kBitsPerByte * kUsPerSecond) - m_lineBytes;
        if (due > 0)
            m_lineBytes += writeSome(due);
        if (!m_queue.empty() && !m_blocked) {
            // One slice is at least kSliceUs of line time, which is 23 bytes at 115200 bit/s. At
            // 300 bit/s it would be 0, so it becomes 1 byte.
            const qint64 slice = std::max<qint64>(1, m_bitRate * kSliceUs / (kBitsPerByte * kUsPerSecond));
            const qint64 next = std::min(m_queuedBytes, slice) + m_lineBytes;
            // Wakes when the line has carried `next` bytes in total, rounding up so they are fully
            // due. For example, next = 80 at 115200 bit/s gives 6945 us after the line start.
            schedulePump(m_lineStartUs + (next * kBitsPerByte * kUsPerSecond + m_bitRate - 1) / m_bitRate);
        }
    }
}

qint64 PacedWriter::writeSome(qint64 maxBytes)
{
    qint64 total = 0;
    while (total < maxBytes && !m_queue.empty()) {
        Chunk& head = m_queue.front();
        qint64 n = std::min<qint64>(head.bytes.size() - head.offset, maxBytes - total);
        if (m_byteLimit >= 0)
            n = std::min(n, std::max<qint64>(m_byteLimit - m_written, 0));
        qint64 done = n;
        if (n > 0 && m_fd >= 0) {
            const ssize_t w = ::write(m_fd, head.bytes.constData() + head.offset, static_cast<size_t>(n));
            if (w < 0) {
                // The write was interrupted before any byte went out, so the same chunk is tried
                // again.
                if (errno == EINTR)
                    continue;
                // The reader is not keeping up (or nobody has the port open):
                // wait until the descriptor takes bytes again.
                m_blocked = true;
                if (m_writable)
                    m_writable->setEnabled(true);
                return total;
            }
            done = w;
        }
        // Swallowed bytes count as written too, so the byte limit and limitReached() still work
        // after detach().
        m_written += done;
        total += done;
        if (m_byteLimit >= 0 && m_written >= m_byteLimit && !m_limitReported) {
            m_limitReported = true;
            emit limitReached();
        }
        // n can be 0 only at the byte limit, because every queued chunk has bytes left and the
        // budget is positive inside the loop.
        if (n == 0) {
            // Past the byte limit: the rest is swallowed by the silent line.
            m_queuedBytes -= head.bytes.size() - head.offset;
            m_queue.pop_front();
            continue;
        }
        head.offset += done;
        m_queuedBytes -= done;
        if (head.offset == head.bytes.size())
            m_queue.pop_front();
        else if (done < n) {
            m_blocked = true;
            if (m_writable)
                m_writable->setEnabled(true);
            return total;
        }
    }
    return total;
}

void PacedWriter::schedulePump(qint64 atUs)
{
    if (m_pumpId)
        m_scheduler.cancel(m_pumpId);
    // Replaces any pending pump, so schedulePump() keeps at most one wake-up outstanding.
    m_pumpId = m_scheduler.callAt(atUs, [this] { pump(); });
}

} // namespace orbel::sim
