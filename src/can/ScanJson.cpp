/*
 * Builds the JSON object that a finished CAN scan produces. ScanJson writes the memo lines and one
 * entry per frame, then adds one section chosen by mode: FmsJson for Fms, NavigationJson for
 * NavigationRead, and nothing for any other mode. Both helpers walk the frames in list order, so
 * when two frames match the same row or field, the later one's text is what remains.
 */
#include "can/ScanJson.h"

#include "can/CanScan.h"
#include "can/NavigationDecoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace orbel::can {
namespace {

QJsonArray FmsJson(const std::vector<config::CanFrame>& frames)
{
    // Rows start at "0" as the tab sets them; a matching frame fills them (later frames win).
    std::array<QString, config::kCanRows> values;
    values.fill(QStringLiteral("0"));
    for (const config::CanFrame& frame : frames) {
        for (int r = 0; r < config::kCanRows; ++r) {
            // Every frame is checked against every row, so a frame whose PGN key is shared by
            // several rows fills each of them.
            if (config::PgnKey(frame.id) == config::FmsRows()[std::size_t(r)].pgn)
                values[std::size_t(r)] = config::DecodeFmsValue(r, frame.data);
        }
    }
    QJsonArray rows;
    for (int r = 0; r < config::kCanRows; ++r) {
        const config::FmsRow& row = config::FmsRows()[std::size_t(r)];
        rows.append(QJsonObject{{"name", row.name}, {"value", values[std::size_t(r)]}, {"unit", row.unit}});
    }
    return rows;
}

QJsonObject NavigationJson(const std::vector<config::CanFrame>& frames)
{
    // The fields start as empty strings, so a label that no frame reaches comes out as "".
    NavigationReadout out;
    for (const config::CanFrame& frame : frames)
        DecodeNavigationFrame(frame, out);
    return QJsonObject{{"DataTimeCanLabel", out.dateTime},
                       {"LatCanLabel", out.latitude},
                       {"LngCanLabel", out.longitude},
                       {"PrecisionLatCanLabel", out.preciseLatitude},
                       {"PrecisionLngCanLabel", out.preciseLongitude},
                       {"CourseCanLabel", out.course},
                       {"SatelliteCanLabel", out.satellites},
                       {"TypeCanLabel", out.solutionType},
                       {"AgeCanLabel", out.age},
                       {"DistanceCanLabel", out.distance}};
}

} // namespace

QByteArray ScanJson(const std::vector<config::CanFrame>& frames, config::CanFilterMode mode)
{
    // The fixed first line comes before the scan's own memo lines.
    QJsonArray memo{QStringLiteral("Запрос...")};
    for (const QString& line : ScanMemoLines(frames))
        memo.append(line);
    QJsonArray list;
    for (const config::CanFrame& frame : frames) {
        const QString id = config::CanIdText(frame.id);
        // The PGN key is four characters taken from position 2 of the identifier text; for the
        // "%08X" text "18FEF100" it is "FEF1".
        list.append(QJsonObject{{"id", id}, {"data", FrameDataText(frame.data)},
                                {"pgn", id.mid(2, 4)}});
    }
    QJsonObject json{{"memo", memo}, {"frames", list}};
    if (mode == config::CanFilterMode::Fms)
        json.insert("fms", FmsJson(frames));
    else if (mode == config::CanFilterMode::NavigationRead)
        json.insert("navigation", NavigationJson(frames));
    // Compact output holds no line breaks, so one scan fits on one output line.
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

} // namespace orbel::can
