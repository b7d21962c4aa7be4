/*
 * Reads an event log file through a plain descriptor with pread, and refuses any read once the
 * file's size or modification time differs from what it was at open. unreadableRecords() scans the
 * whole file in pieces of 2048 records and remembers which records overrun their groups. Each
 * later read() then checks that its records still show those same overruns, which catches a
 * rewrite that kept the time stamp. Every failure leaves its reason in m_error for errorString().
 */
#include "eventlog/EventLogPieces.h"

#include "eventlog/EventLog.h"
#include "eventlog/EventLogFile.h"
#include "eventlog/EventRecord.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <span>
#include <sys/stat.h>
#include <unistd.h>

namespace orbel::eventlog {
namespace {

// Records per read while scanning: 2048 × 512 bytes, which is 1 MiB per piece.
constexpr std::size_t kCheckPieceRecords = 2048;

// Seconds and nanoseconds are joined into one number, so a single comparison covers both.
qint64 ModifiedNs(const struct stat& st) { return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec; }

} // namespace

EventLogPieces::EventLogPieces(const QString& path)
{
    // O_CLOEXEC keeps the descriptor out of any child process started later.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    struct stat st { };
    // fstat on the open descriptor checks the file that was actually opened, not whatever the path
    // names afterwards.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // Devices, pipes and folders have no size to trust: /dev/zero never ends.
        m_error = QStringLiteral("not a regular file");
        ::close(fd);
        return;
    }
    if (st.st_size > kMaxEventLogFileSize) {
        m_error = QStringLiteral("larger than %1 MiB").arg(kMaxEventLogFileSize >> 20);
        ::close(fd);
        return;
    }
    // Size and time come from the same fstat that checked the file; unchanged() compares against
    // them.
    m_fd = fd;
    m_size = st.st_size;
    m_modifiedNs = ModifiedNs(st);
    // A trailing partial record is not counted: a file of 1030 bytes gives two records.
    m_records = std::size_t(st.st_size) / kRecordSize;
}

EventLogPieces::~EventLogPieces()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// A failing fstat also counts as a change.
bool EventLogPieces::unchanged()
{
    struct stat st { };
    if (::fstat(m_fd, &st) == 0 && st.st_size == m_size && ModifiedNs(st) == m_modifiedNs)
        return true;
    m_error = kEventLogChanged;
    return false;
}

bool EventLogPieces::read(std::size_t first, std::size_t count, QByteArray& bytes)
{
    // A range past the records counted at open is reported as a changed file.
    if (first + count > m_records) {
        m_error = kEventLogChanged;
        return false;
    }
    bytes.resize(qsizetype(count * kRecordSize));
    qsizetype done = 0;
    // pread can return fewer bytes than asked, so the loop continues from where it stopped. It
    // passes an explicit offset, so no shared file position is moved.
    while (done < bytes.size()) {
        const ssize_t n =
            ::pread(m_fd, bytes.data() + done, std::size_t(bytes.size() - done), off_t(first * kRecordSize) + done);
        if (n < 0 && errno == EINTR)
            continue;
        // A return of zero means the file ended before the range was filled, so it was cut short
        // after it was opened.
        if (n <= 0) {
            m_error = n < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : kEventLogChanged;
            return false;
        }
        done += n;
    }
    // Checked after the bytes are in: a write during the read shows then.
    if (!unchanged())
        return false;
    // Records must still read as they were checked: a file rewritten within
    // one tick of the clock keeps its time stamp, not its records.
    if (m_unreadable) {
        const auto records = std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
        std::vector<std::size_t> found;
        for (const std::size_t r : UnreadableRecords(records))
            found.push_back(first + r);
        // lower_bound relies on m_unreadable being ascending, as it was built piece by piece in
        // file order. It picks the stored indices within [first, first + count) so they can be
        // compared with those found now.
        const auto from = std::lower_bound(m_unreadable->begin(), m_unreadable->end(), first);
        const auto to = std::lower_bound(from, m_unreadable->end(), first + count);
        if (!std::equal(from, to, found.begin(), found.end())) {
            m_error = kEventLogChanged;
            return false;
        }
    }
    return true;
}

std::optional<std::vector<std::size_t>> EventLogPieces::unreadableRecords()
{
    // Cleared first so that this scan's own reads are not compared with an earlier result. If the
    // scan fails, it stays empty and later reads skip the comparison.
    m_unreadable.reset();
    std::vector<std::size_t> unreadable;
    QByteArray piece;
    // For example, 5000 records are read as pieces of 2048, 2048 and 904.
    for (std::size_t at = 0; at < m_records; at += kCheckPieceRecords) {
        const std::size_t count = std::min(kCheckPieceRecords, m_records - at);
        if (!read(at, count, piece))
            return std::nullopt;
        const auto bytes =
            std::span(reinterpret_cast<const std::uint8_t*>(piece.constData()), std::size_t(piece.size()));
        for (const std::size_t r : UnreadableRecords(bytes))
            unreadable.push_back(at + r);
    }
    m_unreadable = unreadable;
    return unreadable;
}

} // namespace orbel::eventlog
