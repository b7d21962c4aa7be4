#include "eventlog/EventCsvExport.h"

#include "eventlog/EventLogCategory.h"
#include "eventlog/EventTexts.h"
#include "eventlog/ExactDecimal.h"
#include "eventlog/ParameterCatalogue.h"
#include "eventlog/Text1251.h"

#include <QIODevice>
#include <QSaveFile>

#include <array>

namespace orbel::eventlog {

namespace {

constexpr std::size_t kFlushBytes = 1 << 20;
constexpr std::size_t kProgressStep = 1 << 12;

bool Flush(QIODevice& out, std::string& buffer)
{
    if (buffer.empty())
        return true;
    const bool ok = out.write(buffer.data(), qint64(buffer.size())) == qint64(buffer.size());
    buffer.clear();
    return ok;
}

void Cell(std::string& line) { line.push_back(';'); }

} // namespace

ExportResult WriteEventCsv(const EventLog& log, QIODevice& out, const ExportProgress& progress)
{
    const std::vector<std::uint8_t> columns = ParameterIdList(log);
    std::string buffer;
    buffer.reserve(kFlushBytes + 4096);

    buffer += To1251(QStringLiteral("№;unixtime;event;lat;lon;h;course;sat;speed;valid;SNS;"));
    for (const std::uint8_t id : columns) {
        buffer += To1251(ParameterIdentifier(id));
        Cell(buffer);
    }
    buffer += "\r\n";

    // Per record: the value of each id from the first group holding it, marked by a stamp.
    std::array<std::uint64_t, 256> values{};
    std::array<std::size_t, 256> stamp{};
    for (std::size_t r = 0; r < log.size(); ++r) {
        if (progress && r % kProgressStep == 0 && !progress(r, log.size()))
            return ExportResult::Cancelled;
        const EventFixedFields& f = log.fixed(r);
        AppendUnsigned(buffer, f.number);
        Cell(buffer);
        AppendDateTime(buffer, f.time);
        Cell(buffer);
        AppendUnsigned(buffer, f.event);
        Cell(buffer);
        AppendCoordinate(buffer, f.latitude, Axis::Latitude);
        Cell(buffer);
        AppendCoordinate(buffer, f.longitude, Axis::Longitude);
        Cell(buffer);
        AppendUnsigned(buffer, f.height);
        Cell(buffer);
        AppendUnsigned(buffer, f.course);
        Cell(buffer);
        AppendUnsigned(buffer, f.satellites);
        Cell(buffer);
        AppendUnsigned(buffer, f.speed);
        Cell(buffer);
        buffer += FixStatusText1251(f.fixStatus);
        Cell(buffer);
        buffer += NavSystemsText1251(f.navSystems);
        Cell(buffer);

        for (std::size_t g = kGroupCount; g-- > 0;) {
            const auto group = log.group(r, g);
            for (std::size_t k = 0; k < group.size(); ++k) {
                values[group.ids[k]] = group.values[k];
                stamp[group.ids[k]] = r + 1;
            }
        }
        for (const std::uint8_t id : columns) {
            if (stamp[id] == r + 1)
                AppendCsv(buffer, id, values[id]);
            Cell(buffer);
        }
        buffer += "\r\n";
        if (buffer.size() >= kFlushBytes && !Flush(out, buffer))
            return ExportResult::Failed;
    }
    if (!Flush(out, buffer))
        return ExportResult::Failed;
    if (progress)
        progress(log.size(), log.size());
    return ExportResult::Written;
}

ExportResult ExportEventCsv(const EventLog& log, const QString& path, const ExportProgress& progress)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qCDebug(lcEventlog) << "cannot create" << path << file.errorString();
        return ExportResult::Failed;
    }
    const ExportResult result = WriteEventCsv(log, file, progress);
    if (result != ExportResult::Written) {
        file.cancelWriting();
        return result;
    }
    if (!file.commit()) {
        qCDebug(lcEventlog) << "cannot save" << path << file.errorString();
        return ExportResult::Failed;
    }
    return ExportResult::Written;
}

} // namespace orbel::eventlog
