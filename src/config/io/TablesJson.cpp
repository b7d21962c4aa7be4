/*
 * Converts the control point table and the CAN row table of the form state to JSON arrays and
 * back. Each reader builds a whole table aside and checks every element before touching the model,
 * so a refused array leaves both tables as they were. Only then does it store the table and
 * refresh what the pages show.
 */
#include "config/io/TablesJson.h"

#include "config/sections/CanTab.h"
#include "config/sections/ControlPoints.h"
#include "config/io/Encodings.h"
#include "config/model/FormState.h"
#include "config/model/SettingsModel.h"

#include <QJsonObject>

#include <array>
#include <cmath>

namespace orbel::config {
namespace {

constexpr int kCommentLength = 7;

// A comment fits when WriteText accepts it into a scratch field of kCommentLength bytes. The bytes
// written there are thrown away.
bool FitsCodePage(const QString& text)
{
    std::array<std::uint8_t, kCommentLength> field{};
    return WriteText(field, 0, kCommentLength, text);
}

// Accepts only a JSON number that is whole and within min..max. For a point number (1..32), 2.5,
// 0, 33 and the string "5" are all refused.
std::optional<qint64> Integer(const QJsonValue& v, qint64 min, qint64 max)
{
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    // The range first: a number beyond qint64 has no qint64 to compare with.
    if (d < double(min) || d > double(max) || d != std::trunc(d))
        return std::nullopt;
    return qint64(d);
}

} // namespace

QJsonArray ControlPointsToJson(const SettingsModel& model)
{
    QJsonArray points;
    // Free slots (empty number) are left out, so the array lists only the defined points, in slot
    // order.
    for (const ControlPointSlot& slot : model.formState().points.entries) {
        if (slot.number.isEmpty())
            continue;
        points.append(QJsonObject{{"number", slot.number.toInt()},
                                  {"latitude", slot.latitude},
                                  {"longitude", slot.longitude},
                                  {"comment", slot.comment}});
    }
    return points;
}

QJsonArray CanTableToJson(const SettingsModel& model)
{
    QJsonArray rows;
    // Every row is written, empty ones included. The id goes out as a double so ids above 2^31-1,
    // up to 0xFFFFFFFF, keep their value.
    for (const CanRow& row : model.formState().can.rows)
        rows.append(QJsonObject{{"id", double(row.id)}, {"byteMask", row.byteMask}});
    return rows;
}

QString ControlPointsFromJson(SettingsModel& model, const QJsonArray& points)
{
    ControlPointTable table;
    for (const QJsonValue& value : points) {
        // An element that is not an object reads as an empty object and is refused for its missing
        // number.
        const QJsonObject p = value.toObject();
        const auto number = Integer(p.value("number"), 1, kControlPointSlots);
        if (!number)
            return QStringLiteral("controlPoints: номер точки должен быть от 1 до 32");
        // Points are placed by their number, not by their array position. A slot whose number is
        // already set was taken earlier in this same array, which is how a duplicate is caught.
        ControlPointSlot& slot = table.entries[std::size_t(*number - 1)];
        if (!slot.number.isEmpty())
            return QStringLiteral("controlPoints: точка %1 задана дважды").arg(*number);
        const QString latitude = p.value("latitude").toString();
        const QString longitude = p.value("longitude").toString();
        const QString comment = p.value("comment").toString();
        if (!ParseCoordinate(latitude, Axis::Latitude) || !ParseCoordinate(longitude, Axis::Longitude))
            return QStringLiteral("controlPoints: неверные координаты точки %1").arg(*number);
        if (!FitsCodePage(comment))
            return QStringLiteral("controlPoints: комментарий точки %1 длиннее 7 символов").arg(*number);
        slot = {QString::number(*number), latitude, longitude, comment};
    }
    // Slots no element names stay free, and the fresh table also sets selected back to -1.
    model.formState().points = table;
    ShowControlPoints(model);
    return {};
}

QString CanTableFromJson(SettingsModel& model, const QJsonArray& rows)
{
    if (rows.size() > kCanRows)
        return QStringLiteral("canTable: не более 10 строк");
    // Rows the array does not give stay zeroed: id 0, byte mask 0.
    std::array<CanRow, kCanRows> table{};
    for (int r = 0; r < rows.size(); ++r) {
        const QJsonObject row = rows[r].toObject();
        const auto id = Integer(row.value("id"), 0, 0xFFFFFFFFll);
        const auto mask = Integer(row.value("byteMask"), 0, 0xFF);
        // The reason counts rows from 0.
        if (!id || !mask)
            return QStringLiteral("canTable: неверная строка %1").arg(r);
        table[std::size_t(r)].id = std::uint32_t(*id);
        table[std::size_t(r)].byteMask = std::uint8_t(*mask);
    }
    model.formState().can.rows = table;
    // All ten rows are shown, so rows cleared by a shorter array are shown cleared too.
    for (int r = 0; r < kCanRows; ++r)
        ShowCanByteMask(model, r, table[std::size_t(r)].byteMask);
    ApplyCanFilterMode(model);
    // The FMS mode gives its own byte masks only to rows the table leaves without one.
    for (int r = 0; r < rows.size(); ++r)
        model.formState().can.rows[std::size_t(r)].byteMask = table[std::size_t(r)].byteMask;
    return {};
}

} // namespace orbel::config
