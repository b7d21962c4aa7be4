/*
 * Writes an event log as semicolon-separated Windows-1251 text, either from a log already decoded
 * in memory or from a file read piece by piece. Both ways feed RowWriter, which buffers lines and
 * writes them to the device in chunks of about a mebibyte. Both report progress through a callback
 * that can cancel. The file way makes two passes: it gathers the parameter columns over every
 * record, then writes the lines. ExportEventCsv wraps either writer in SaveCsv.
 */
#include "eventlog/EventCsvExport.h"

#include "core/SaveFile.h"

#include "eventlog/EventLogCategory.h"
#include "eventlog/EventTexts.h"
#include "eventlog/ExactDecimal.h"
#include "eventlog/ParameterCatalogue.h"
#include "eventlog/Text1251.h"

#include <QIODevice>

#include <algorithm>
#include <array>

namespace orbel::eventlog {

namespace {

// Lines accumulate until 1 MiB before being written, and progress is checked every 4096 records.
constexpr std::size_t kFlushBytes = 1 << 20;
constexpr std::size_t kProgressStep = 1 << 12;
// Records decoded at a time by the export from a file: 1 MiB of it.
constexpr std::size_t kPieceBytes = 2048 * kRecordSize;

bool Flush(QIODevice& out, std::string& buffer)
{
    if (buffer.empty())
        return true;
    // The buffer is cleared even after a short write; a false result tells the caller to stop.
    const bool ok = out.write(buffer.data(), qint64(buffer.size())) == qint64(buffer.size());
    buffer.clear();
    return ok;
}

void Cell(std::string& line) { line.push_back(';'); }

void AppendHeader(std::string& buffer, const std::vector<std::uint8_t>& columns)
{
    // Fixed columns come first, then one column per parameter id. Every cell, the last one
    // included, ends with ';'.
    buffer += To1251(QStringLiteral("№;unixtime;event;lat;lon;h;course;sat;speed;valid;SNS;"));
    for (const std::uint8_t id : columns) {
        buffer += To1251(ParameterIdentifier(id));
        Cell(buffer);
    }
    buffer += "\r\n";
}

// Writes the lines of the records of one decoded piece of the log.
class RowWriter {
public:
    RowWriter(const std::vector<std::uint8_t>& columns, QIODevice& out)
        : m_columns(columns)
        , m_out(out)
    {
        // Headroom above the flush size so the line that crosses it still fits before the flush.
        m_buffer.reserve(kFlushBytes + 4096);
        AppendHeader(m_buffer, m_columns);
    }

    bool add(const EventLog& log, std::size_t r)
    {
        const EventFixedFields& f = log.fixed(r);
        AppendUnsigned(m_buffer, f.number);
        Cell(m_buffer);
        AppendDateTime(m_buffer, f.time);
        Cell(m_buffer);
        AppendUnsigned(m_buffer, f.event);
        Cell(m_buffer);
        AppendCoordinate(m_buffer, f.latitude, Axis::Latitude);
        Cell(m_buffer);
        AppendCoordinate(m_buffer, f.longitude, Axis::Longitude);
        Cell(m_buffer);
        AppendUnsigned(m_buffer, f.height);
        Cell(m_buffer);
        AppendUnsigned(m_buffer, f.course);
        Cell(m_buffer);
        AppendUnsigned(m_buffer, f.satellites);
        Cell(m_buffer);
        AppendUnsigned(m_buffer, f.speed);
        Cell(m_buffer);
        m_buffer += FixStatusText1251(f.fixStatus);
        Cell(m_buffer);
        m_buffer += NavSystemsText1251(f.navSystems);
        Cell(m_buffer);

        // The value of each id from the first group holding it, marked by a stamp.
        ++m_row;
        // Groups run from last to first, so a value from an earlier group overwrites a later one
        // and the first group holding the id wins.
        for (std::size_t g = kGroupCount; g-- > 0;) {
            const auto group = log.group(r, g);
            for (std::size_t k = 0; k < group.size(); ++k) {
                m_values[group.ids[k]] = group.values[k];
                m_stamp[group.ids[k]] = m_row;
            }
        }
        // A column is filled only when its stamp equals this row, so values from earlier records
        // never leak in. An id absent from this record gives an empty cell.
        for (const std::uint8_t id : m_columns) {
            if (m_stamp[id] == m_row)
                AppendCsv(m_buffer, id, m_values[id]);
            Cell(m_buffer);
        }
        m_buffer += "\r\n";
        // Writes only once the buffer reaches the limit; a failed write fails the row.
        return m_buffer.size() < kFlushBytes || Flush(m_out, m_buffer);
    }

    bool finish() { return Flush(m_out, m_buffer); }

private:
    const std::vector<std::uint8_t>& m_columns;
    QIODevice& m_out;
    std::string m_buffer;
    std::array<std::uint64_t, 256> m_values{};
    // Stamps avoid clearing all 256 values for every record. m_row is raised before use, so the
    // zeroed initial stamps never match.
    std::array<std::size_t, 256> m_stamp{};
    std::size_t m_row = 0;
};

// The CSV through the checked save, so a failed or cancelled export leaves
// whatever was at `path` untouched.
ExportResult SaveCsv(const QString& path, const std::function<ExportResult(QIODevice&)>& write, QString* error)
{
    ExportResult result = ExportResult::Failed;
    QString reason;
    const bool saved = SaveThrough(
        path,
        [&](QIODevice& out) {
            // Reports success only for Written, so a cancel or a failure makes SaveThrough discard
            // the output.
            result = write(out);
            return result == ExportResult::Written;
        },
        &reason);
    if (saved)
        return ExportResult::Written;
    // A cancel returns without logging and without setting error.
    if (result == ExportResult::Cancelled)
        return result;
    qCDebug(lcEventlog) << "cannot save" << path << reason;
    if (error)
        *error = reason;
    return ExportResult::Failed;
}

} // namespace

ExportResult WriteEventCsv(const EventLog& log, QIODevice& out, const ExportProgress& progress)
{
    const std::vector<std::uint8_t> columns = ParameterIdList(log);
    RowWriter rows(columns, out);
    for (std::size_t r = 0; r < log.size(); ++r) {
        // Checked at record 0 and at every 4096th record after it. A false from the callback
        // cancels.
        if (progress && r % kProgressStep == 0 && !progress(r, log.size()))
            return ExportResult::Cancelled;
        if (!rows.add(log, r))
            return ExportResult::Failed;
    }
    if (!rows.finish())
        return ExportResult::Failed;
    if (progress)
        progress(log.size(), log.size());
    return ExportResult::Written;
}

ExportResult WriteEventCsv(EventLogPieces& file, std::size_t records, QIODevice& out, const ExportProgress& progress)
{
    // Two passes over the file, a piece at a time: the columns need every
    // record, then the lines. A piece that no longer reads as it did (the
    // file changed) ends the export.
    const std::size_t count = std::min(records, file.recordCount());
    // 2048 records per piece. Example: 5000 records are read as 2048, 2048 and 904, and progress
    // counts to 10000 across both passes.
    const std::size_t pieceRecords = kPieceBytes / kRecordSize;
    const std::size_t total = 2 * count;
    std::size_t done = 0;
    QByteArray piece;
    const auto eachPiece = [&](const std::function<bool(const EventLog&)>& use) {
        for (std::size_t at = 0; at < count; at += pieceRecords) {
            // Progress is asked once per piece, with done counting the records of both passes.
            if (progress && !progress(done, total))
                return ExportResult::Cancelled;
            const std::size_t n = std::min(pieceRecords, count - at);
            // A read failure reports ReadFailed, kept apart from a write failure.
            if (!file.read(at, n, piece))
                return ExportResult::ReadFailed;
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(piece.constData());
            const EventLog log = DecodeEventLog(bytes, std::size_t(piece.size()));
            if (!use(log))
                return ExportResult::Failed;
            done += log.size();
        }
        return ExportResult::Written;
    };

    ParameterIdCollector columns;
    if (const auto result = eachPiece([&](const EventLog& log) { columns.add(log); return true; });
        result != ExportResult::Written)
        return result;
    // Second pass: lines are written with the columns gathered from every record.
    RowWriter rows(columns.list(), out);
    const auto result = eachPiece([&](const EventLog& log) {
        for (std::size_t r = 0; r < log.size(); ++r)
            if (!rows.add(log, r))
                return false;
        return true;
    });
    if (result != ExportResult::Written)
        return result;
    if (!rows.finish())
        return ExportResult::Failed;
    if (progress)
        progress(total, total);
    return ExportResult::Written;
}

ExportResult ExportEventCsv(const EventLog& log, const QString& path, const ExportProgress& progress, QString* error)
{
    return SaveCsv(
        path, [&](QIODevice& out) { return WriteEventCsv(log, out, progress); }, error);
}

ExportResult ExportEventCsv(EventLogPieces& file, std::size_t records, const QString& path,
                            const ExportProgress& progress, QString* error)
{
    return SaveCsv(
        path, [&](QIODevice& out) { return WriteEventCsv(file, records, out, progress); }, error);
}

} // namespace orbel::eventlog
