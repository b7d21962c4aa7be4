/*
 * Turns a CAN scan reply into what the CAN tab shows. SnapshotFrames copies the frames out of the
 * reply record. ScanCompleted stores them as the form's snapshot, appends their text lines to the
 * memo and enables saving. It then updates the tab according to the current filter mode: the user
 * identifier lists and rows, the FMS values, or the navigation labels. ScanStarted resets the memo
 * before a request, and ScanCsv formats the same frames for a file.
 */
#include "can/CanScan.h"

#include "can/J1939.h"
#include "can/NavigationDecoding.h"
#include "config/sections/CanTab.h"
#include "config/model/FormState.h"
#include "config/model/SettingsModel.h"

namespace orbel::can {

std::vector<config::CanFrame> SnapshotFrames(const ReplyRecord& record)
{
    // canScanCount sets the number of frames, which are read by index from canScanIds and
    // canScanData.
    std::vector<config::CanFrame> frames(record.canScanCount);
    for (std::size_t i = 0; i < frames.size(); ++i)
        frames[i] = {record.canScanIds[i], record.canScanData[i]};
    return frames;
}

void ScanStarted(config::SettingsModel& model) { model.setCaption(kScanMemo, QStringLiteral("Запрос...")); }

QString FrameDataText(const config::FrameData& d)
{
    return QString::asprintf("%02X %02X %02X %02X %02X %02X %02X %02X", d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]);
}

QStringList ScanMemoLines(const std::vector<config::CanFrame>& frames)
{
    QStringList lines;
    for (const config::CanFrame& f : frames) {
        const J1939Id j = SplitJ1939(f.id);
        // Each line joins the identifier text, the eight data bytes and the fields from
        // SplitJ1939, with the source address as two hex digits.
        lines << config::CanIdText(f.id) + " - " + FrameDataText(f.data)
                     + QString::asprintf("   P%u PGN %u SA %02X", j.priority, j.pgn, j.source);
    }
    lines << QStringLiteral("Сканирование завершено");
    return lines;
}

QByteArray ScanCsv(const std::vector<config::CanFrame>& frames, const QDateTime& scannedAt)
{
    // Every row gets one timestamp: the scan's arrival time converted to UTC in ISO format.
    const QByteArray time = scannedAt.toUTC().toString(Qt::ISODate).toLatin1();
    // Fields are separated by semicolons and lines end in CRLF, the header included.
    QByteArray csv = "time;id;data\r\n";
    for (const config::CanFrame& f : frames)
        csv += time + ';' + config::CanIdText(f.id).toLatin1() + ';' + FrameDataText(f.data).toLatin1() + "\r\n";
    return csv;
}

void ScanCompleted(config::SettingsModel& model, const std::vector<config::CanFrame>& frames)
{
    using config::CanFilterMode;
    model.formState().can.snapshot = frames;
    // Text already in the memo, such as "Запрос...", is kept, and blank lines are dropped before
    // the new lines are appended.
    QStringList memo = model.control(kScanMemo).caption.split(u'\n', Qt::SkipEmptyParts);
    model.setCaption(kScanMemo, (memo << ScanMemoLines(frames)).join(u'\n'));
    model.setEnabled(kSaveScanButton, true);
    switch (config::CurrentCanFilterMode(model)) {
    case CanFilterMode::User:
        // In user mode the identifier choices are rebuilt from the new snapshot first, then each
        // of the kCanRows rows is updated.
        config::FillCanIdLists(model);
        for (int r = 0; r < config::kCanRows; ++r)
            config::UpdateCanRowValue(model, r);
        break;
    case CanFilterMode::Fms:
        config::DecodeFmsSnapshot(model);
        break;
    case CanFilterMode::NavigationRead: {
        NavigationReadout out;
        // The readout starts from the labels' current captions, so a field whose PGN is absent
        // from this scan keeps its previous text.
        const auto caption = [&](const char* label) { return model.control(QString::fromLatin1(label)).caption; };
        out = {caption("DataTimeCanLabel"),  caption("LatCanLabel"),       caption("LngCanLabel"),
               caption("PrecisionLatCanLabel"), caption("PrecisionLngCanLabel"), caption("CourseCanLabel"),
               caption("SatelliteCanLabel"), caption("TypeCanLabel"),      caption("AgeCanLabel"),
               caption("DistanceCanLabel")};
        for (const config::CanFrame& f : frames)
            DecodeNavigationFrame(f, out);
        // The same ten labels are written back, each from its readout field.
        const std::pair<const char*, QString> labels[] = {
            {"DataTimeCanLabel", out.dateTime},       {"LatCanLabel", out.latitude},
            {"LngCanLabel", out.longitude},           {"PrecisionLatCanLabel", out.preciseLatitude},
            {"PrecisionLngCanLabel", out.preciseLongitude}, {"CourseCanLabel", out.course},
            {"SatelliteCanLabel", out.satellites},    {"TypeCanLabel", out.solutionType},
            {"AgeCanLabel", out.age},                 {"DistanceCanLabel", out.distance}};
        for (const auto& [label, text] : labels)
            model.setCaption(QString::fromLatin1(label), text);
        break;
    }
    // Any other mode leaves the tab alone apart from the snapshot, the memo and the save button.
    default: break;
    }
}

} // namespace orbel::can
