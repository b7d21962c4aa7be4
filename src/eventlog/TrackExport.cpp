/*
 * Turns event log records into a GPX or GeoJSON track. A TrackRecords callable visits the records,
 * either from a file a piece at a time or from a log in memory. WriteTrack first counts points and
 * then reads the records again to write them: GPX in one more pass, GeoJSON in two when there are
 * at least two points (the LineString, then the Points). Text collects in a string that is written
 * out at 1 MiB and at the end. ExportTrack runs this inside SaveThrough.
 */
#include "eventlog/TrackExport.h"

#include "core/SaveFile.h"
#include "eventlog/EventLog.h"
#include "eventlog/EventTexts.h"

#include <QIODevice>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace orbel::eventlog {

namespace {

constexpr std::size_t kPieceRecords = 2048; // 1 MiB of records
// Size at which Flush writes the collected text out without being forced.
constexpr std::size_t kFlushBytes = 1 << 20;

// "-55.7512345" of a value in 10^-7 degree, exact.
void AppendDegrees(std::string& out, std::int32_t v)
{
    // The absolute value is taken in 64 bits, so the most negative int32 still works. For
    // -557512345 this prints "-55.7512345", and for 5 it prints "0.0000005" because the fraction
    // is padded to seven digits.
    const std::int64_t a = std::llabs(std::int64_t(v));
    if (v < 0)
        out += '-';
    out += std::to_string(a / 10000000);
    std::string fraction = std::to_string(a % 10000000);
    out += '.';
    out.append(7 - fraction.size(), '0');
    out += fraction;
}

// km/h to m/s with three decimals, exact: v / 3.6 = v * 1000 / 3600 m/s.
void AppendMetresPerSecond(std::string& out, std::uint16_t kmh)
{
    // Adding 1800 (half of 3600) rounds to the nearest value. For 100 km/h: 100001800 / 3600 =
    // 27778, printed as "27.778". For 1 km/h the result is 278, printed as "0.278".
    const std::uint64_t mm = (std::uint64_t(kmh) * 1000000 + 1800) / 3600; // rounded millimetres per second
    out += std::to_string(mm / 1000);
    const std::string fraction = std::to_string(mm % 1000);
    out += '.';
    out.append(3 - fraction.size(), '0');
    out += fraction;
}

void AppendGpxPoint(std::string& out, const EventFixedFields& f)
{
    out += "<trkpt lat=\"";
    AppendDegrees(out, f.latitude);
    out += "\" lon=\"";
    AppendDegrees(out, f.longitude);
    out += "\"><ele>" + std::to_string(f.height) + "</ele><time>";
    AppendIsoDateTime(out, f.time);
    out += "</time><sat>" + std::to_string(f.satellites) + "</sat><extensions><gpxtpx:TrackPointExtension><gpxtpx:speed>";
    AppendMetresPerSecond(out, f.speed);
    out += "</gpxtpx:speed>";
    // The extension takes a course below 360°; another value is left out rather than changed.
    if (f.course < 360)
        out += "<gpxtpx:course>" + std::to_string(f.course) + "</gpxtpx:course>";
    out += "</gpxtpx:TrackPointExtension></extensions></trkpt>\n";
}

void AppendPosition(std::string& out, const EventFixedFields& f)
{
    // GeoJSON positions are ordered longitude, latitude, then height.
    out += '[';
    AppendDegrees(out, f.longitude);
    out += ',';
    AppendDegrees(out, f.latitude);
    out += ',' + std::to_string(f.height) + ']';
}

void AppendGeoJsonPoint(std::string& out, const EventFixedFields& f)
{
    out += "{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":";
    AppendPosition(out, f);
    // The properties carry the raw km/h speed and an unfiltered course, unlike the GPX point.
    out += "},\"properties\":{\"record\":" + std::to_string(f.number) + ",\"time\":\"";
    AppendIsoDateTime(out, f.time);
    out += "\",\"event\":" + std::to_string(f.event) + ",\"speed_kmh\":" + std::to_string(f.speed)
        + ",\"course\":" + std::to_string(f.course) + ",\"height_m\":" + std::to_string(f.height)
        + ",\"satellites\":" + std::to_string(f.satellites) + ",\"fix\":\"" + FixStatusText(f.fixStatus).toStdString()
        + "\"}}";
}

// Writes what collected once it is large, or at the end; false when the device refused it.
bool Flush(QIODevice& out, std::string& text, bool force)
{
    // Below the threshold the text stays collected unless forced; an empty string counts as
    // success.
    if (text.empty() || (!force && text.size() < kFlushBytes))
        return true;
    const bool ok = out.write(text.data(), qint64(text.size())) == qint64(text.size());
    // The text is cleared even after a short write; the failure is reported through the return
    // value.
    text.clear();
    return ok;
}

// Hands `take` the records that give a point, in order.
template <typename Take>
bool ForEachPoint(const TrackRecords& records, Take take)
{
    // Records that are not Taken return true, so they are skipped without stopping the walk.
    return records([&](const EventFixedFields& f) { return ClassifyTrackPoint(f) != TrackPoint::Taken || take(f); });
}

} // namespace

TrackRecords FileTrackRecords(EventLogPieces& file, std::size_t records)
{
    // The file is captured by reference and must outlive the returned callable.
    return [&file, records](const std::function<bool(const EventFixedFields&)>& take) {
        QByteArray bytes;
        for (std::size_t first = 0; first < records; first += kPieceRecords) {
            // The last piece is shorter. For 5000 records, the pieces start at 0, 2048 and 4096,
            // and the last holds 904 records.
            const std::size_t count = std::min(kPieceRecords, records - first);
            if (!file.read(first, count, bytes))
                return false;
            const EventLog log = DecodeEventLog(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
            for (std::size_t i = 0; i < log.size(); ++i) {
                // When take asks to stop, this still returns true, so the records count as read.
                if (!take(log.fixed(i)))
                    return true;
            }
        }
        return true;
    };
}

TrackRecords LogTrackRecords(const EventLog& log, std::function<bool()> cancelled)
{
    return [&log, cancelled = std::move(cancelled)](const std::function<bool(const EventFixedFields&)>& take) {
        for (std::size_t i = 0; i < log.size(); ++i) {
            // Cancelling is checked before each record and reports the records as unread.
            if (cancelled && cancelled())
                return false;
            if (!take(log.fixed(i)))
                return true;
        }
        return true;
    };
}

TrackPoint ClassifyTrackPoint(const EventFixedFields& f)
{
    if (f.fixStatus < 1 || f.fixStatus > 5)
        return TrackPoint::NoFix;
    // The limits are 90° and 180° in units of 10^-7 degree.
    if (std::llabs(f.latitude) > 900000000 || std::llabs(f.longitude) > 1800000000)
        return TrackPoint::OffGlobe;
    return TrackPoint::Taken;
}

TrackResult WriteTrack(const TrackRecords& records, TrackFormat format, QIODevice& out, TrackCounts& counts)
{
    // The counts are reset, so a reused struct starts at zero.
    counts = {};
    // A first pass counts, so that an empty track writes nothing and the
    // route's size is known before its points.
    const bool read = records([&](const EventFixedFields& f) {
        switch (ClassifyTrackPoint(f)) {
        case TrackPoint::Taken: ++counts.points; break;
        case TrackPoint::NoFix: ++counts.noFix; break;
        case TrackPoint::OffGlobe: ++counts.offGlobe; break;
        }
        return true;
    });
    if (!read)
        return TrackResult::ReadFailed;
    if (counts.points == 0)
        return TrackResult::Empty;

    std::string text;
    bool written = true;
    // Each step appends and then tries a flush. After a write fails, put returns false, which
    // stops the walk without reporting a read failure; the final check then gives WriteFailed.
    const auto put = [&](auto&& append) {
        append();
        written = written && Flush(out, text, false);
        return written;
    };
    if (format == TrackFormat::Gpx) {
        text += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<gpx version=\"1.1\" creator=\"OrbelConf\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
                "xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v2\">\n<trk><trkseg>\n";
        if (!ForEachPoint(records, [&](const EventFixedFields& f) { return put([&] { AppendGpxPoint(text, f); }); }))
            return TrackResult::ReadFailed;
        text += "</trkseg></trk>\n</gpx>\n";
    } else {
        text += "{\"type\":\"FeatureCollection\",\"features\":[\n";
        bool firstFeature = true;
        // A LineString needs two positions: a single point is only a Point.
        if (counts.points >= 2) {
            text += "{\"type\":\"Feature\",\"geometry\":{\"type\":\"LineString\",\"coordinates\":[";
            bool firstPosition = true;
            if (!ForEachPoint(records, [&](const EventFixedFields& f) {
                    return put([&] {
                        if (!firstPosition)
                            text += ',';
                        firstPosition = false;
                        AppendPosition(text, f);
                    });
                }))
                return TrackResult::ReadFailed;
            // The point count comes from the counting pass.
            text += "]},\"properties\":{\"points\":" + std::to_string(counts.points) + "}}";
            firstFeature = false;
        }
        if (!ForEachPoint(records, [&](const EventFixedFields& f) {
                return put([&] {
                    // A comma goes before every feature except the first, so there is none after
                    // the LineString is skipped for a single point.
                    text += firstFeature ? "" : ",\n";
                    firstFeature = false;
                    AppendGeoJsonPoint(text, f);
                });
            }))
            return TrackResult::ReadFailed;
        text += "\n]}\n";
    }
    // Writes whatever is left, even if it is below the threshold.
    if (!written || !Flush(out, text, true))
        return TrackResult::WriteFailed;
    return TrackResult::Written;
}

TrackResult ExportTrack(const TrackRecords& records, TrackFormat format, const QString& path, TrackCounts& counts,
                        QString* error)
{
    // If the writer is never reached, WriteFailed is what gets reported.
    TrackResult result = TrackResult::WriteFailed;
    const bool saved = SaveThrough(
        path,
        [&](QIODevice& out) {
            result = WriteTrack(records, format, out, counts);
            return result == TrackResult::Written;
        },
        error);
    if (saved)
        return TrackResult::Written;
    // A writer that finished but whose save still failed reports WriteFailed. Empty, ReadFailed
    // and WriteFailed from the writer pass through unchanged.
    return result == TrackResult::Written ? TrackResult::WriteFailed : result;
}

} // namespace orbel::eventlog
