#include "can/CanScan.h"

#include "can/NavigationDecoding.h"
#include "config/CanTab.h"
#include "config/FormState.h"
#include "config/SettingsModel.h"

namespace orbel::can {

std::vector<config::CanFrame> ParseScanReply(const QByteArray& payload)
{
    std::vector<config::CanFrame> frames;
    if (payload.isEmpty())
        return frames;
    constexpr int kEntry = 12;
    const int declared = static_cast<std::uint8_t>(payload[0]);
    const int present = int((payload.size() - 1) / kEntry);
    const int count = std::min({declared, present, kSnapshotFrames});
    for (int i = 0; i < count; ++i) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(payload.constData()) + 1 + i * kEntry;
        config::CanFrame frame;
        frame.id = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
        std::copy(p + 4, p + 12, frame.data.begin());
        frames.push_back(frame);
    }
    return frames;
}

QStringList ScanMemoLines(const std::vector<config::CanFrame>& frames)
{
    QStringList lines;
    for (const config::CanFrame& f : frames) {
        const auto& d = f.data;
        lines << config::CanIdText(f.id) + " - "
                     + QString::asprintf("%02X %02X %02X %02X %02X %02X %02X %02X", d[0], d[1], d[2], d[3], d[4],
                                         d[5], d[6], d[7]);
    }
    lines << QStringLiteral("Сканирование завершено");
    return lines;
}

void ScanCompleted(config::SettingsModel& model, const std::vector<config::CanFrame>& frames)
{
    using config::CanFilterMode;
    config::StateOf(model).can.snapshot = frames;
    switch (config::CurrentCanFilterMode(model)) {
    case CanFilterMode::User:
        config::FillCanIdLists(model);
        for (int r = 0; r < config::kCanRows; ++r)
            config::UpdateCanRowValue(model, r);
        break;
    case CanFilterMode::Fms:
        config::DecodeFmsSnapshot(model);
        break;
    case CanFilterMode::NavigationRead: {
        NavigationReadout out;
        const auto caption = [&](const char* label) { return model.control(QString::fromLatin1(label)).caption; };
        out = {caption("DataTimeCanLabel"),  caption("LatCanLabel"),       caption("LngCanLabel"),
               caption("PrecisionLatCanLabel"), caption("PrecisionLngCanLabel"), caption("CourseCanLabel"),
               caption("SatelliteCanLabel"), caption("TypeCanLabel"),      caption("AgeCanLabel"),
               caption("DistanceCanLabel")};
        for (const config::CanFrame& f : frames)
            DecodeNavigationFrame(f, out);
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
    default: break;
    }
}

} // namespace orbel::can
