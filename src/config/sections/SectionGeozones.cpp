/*
 * Describes five geozones: an enable mask at byte 1750, where bit n-1 ticks zone n, followed by
 * 35-byte records from 1752. Each record holds a 16-byte name, a shape byte (1 circle, 0
 * rectangle), the first point's latitude and longitude, and an eight-byte second-point area. That
 * area carries either the second corner or a radius, and a two-byte tolerance follows it. Custom
 * encoders turn the masked coordinate texts into four-byte values via ParseCoordinate. The shape
 * label, read through IsCircle, decides how the second-point bytes are written and read back, and
 * decoding ends with ApplyGeozoneShape.
 */
#include "config/io/Encodings.h"
#include "config/model/Field.h"
#include "config/model/NumberedControls.h"
#include "config/sections/GeozoneRules.h"
#include "config/sections/Geozones.h"
#include "config/sections/Sections.h"
#include "config/model/SettingsModel.h"
#include "config/model/ToggleLabel.h"

namespace orbel::config {
namespace {

const QString kPage = QStringLiteral("Геозоны и КТ > Геозоны");
constexpr int kMask = 1750;
constexpr int kFirstRecord = 1752;
constexpr int kRecordSize = 35;

// Takes the last character of the descriptor name as the zone number, so names must end in one
// digit 1..5; a non-digit gives -1.
int Zone(const Descriptor& d) { return d.name.back().digitValue(); }
// Zone 1 starts at 1752 and zone 5 at 1752 + 35*4 = 1892, ending at byte 1926.
int Record(int zone) { return kFirstRecord + kRecordSize * (zone - 1); }

bool EncodeType(const Descriptor& d, EncodeContext& ctx)
{
    // IsCircle treats any label text other than kRectangle as a circle, so even an empty label
    // encodes as 1.
    ctx.image[std::size_t(d.offset)] = IsCircle(ctx.model, Zone(d)) ? 1 : 0;
    return true;
}

void DecodeType(const Descriptor& d, DecodeContext& ctx)
{
    // Any non-zero byte decodes as a circle; only 0 gives a rectangle.
    ctx.model.setText(d.name, ctx.image[std::size_t(d.offset)] != 0 ? kCircle : kRectangle);
}

bool EncodeCoordinate(const Descriptor& d, EncodeContext& ctx)
{
    // Names beginning with MaskSH are latitudes; every other name is handled as a longitude.
    const Axis axis = d.name.startsWith(u"MaskSH") ? Axis::Latitude : Axis::Longitude;
    return WriteCoordinateField(ctx.image, d.offset, ctx.model.text(d.name), axis);
}

void DecodeCoordinate(const Descriptor& d, DecodeContext& ctx)
{
    const Axis axis = d.name.startsWith(u"MaskSH") ? Axis::Latitude : Axis::Longitude;
    // The four bytes are read back as signed, undoing the unsigned write of the parsed value.
    ctx.model.setText(d.name, FormatCoordinate(ReadSigned(ctx.image, d.offset, 4), axis));
}

// Bytes 25..32: the second corner of a rectangle, or the radius and four zeros.
bool EncodeSecondPoint(const Descriptor& d, EncodeContext& ctx)
{
    const int n = Zone(d);
    if (!IsCircle(ctx.model, n)) {
        // The && stops at a failing latitude, so the longitude half is not written then.
        return WriteCoordinateField(ctx.image, d.offset, ctx.model.text(kMaskSH(n)), Axis::Latitude)
            && WriteCoordinateField(ctx.image, d.offset + 4, ctx.model.text(kMaskDL(n)), Axis::Longitude);
    }
    const QString radius = ctx.model.text(kRadEdit(n));
    // An empty radius leaves the bytes as they were and still succeeds.
    if (radius.isEmpty())
        return true;
    const auto v = ParseInteger(radius);
    // Accepts any value that fits 32 bits, although the radius edit itself caps input at 65000.
    if (!v || *v < 0 || *v > 0xFFFFFFFFll)
        return false;
    WriteUnsigned(ctx.image, d.offset, 4, std::uint32_t(*v));
    return true;
}

void DecodeSecondPoint(const Descriptor& d, DecodeContext& ctx)
{
    const int n = Zone(d);
    // IsCircle reads the shape label from the model, so the result depends on the type byte having
    // been decoded into that label first; the type descriptor comes earlier in the list.
    if (IsCircle(ctx.model, n)) {
        ctx.model.setText(kRadEdit(n), QString::number(ReadUnsigned(ctx.image, d.offset, 4)));
    } else {
        ctx.model.setText(kMaskSH(n), FormatCoordinate(ReadSigned(ctx.image, d.offset, 4), Axis::Latitude));
        ctx.model.setText(kMaskDL(n),
                          FormatCoordinate(ReadSigned(ctx.image, d.offset + 4, 4), Axis::Longitude));
    }
    ApplyGeozoneShape(ctx.model, n);
}

} // namespace

const QString kRectangle = QStringLiteral("прямоугольник");
const QString kCircle = QStringLiteral("окружность");
// Blank masks keep spaces in the digit positions and the hemisphere letter last; latitude has two
// degree digits, longitude three.
const QString kEmptyLatitude = QStringLiteral("  °  .    N");
const QString kEmptyLongitude = QStringLiteral("   °  .    E");

bool WriteCoordinateField(std::span<std::uint8_t> image, int offset, const QString& text, Axis axis)
{
    // Blank or whitespace-only text writes nothing and counts as success; text that does not parse
    // fails the encode.
    if (text.trimmed().isEmpty())
        return true;
    const auto v = ParseCoordinate(text, axis);
    if (!v)
        return false;
    WriteUnsigned(image, offset, 4, std::uint32_t(*v));
    return true;
}

QString CorrectCoordinateText(const QString& text, Axis axis)
{
    const int degreeDigits = axis == Axis::Latitude ? 2 : 3;
    // Only parseable text is corrected; anything else is returned unchanged.
    if (!ParseCoordinate(text, axis))
        return text;
    auto number = [&](int from, int count) { return QString(text.mid(from, count)).replace(u' ', u'0').toInt(); };
    const int limit = axis == Axis::Latitude ? 90 : 180;
    // Spaces in a digit group count as zeros. Degrees are checked before minutes, so latitude
    // "95°75.1000N" becomes "90°00.0000N". "45°75.1000N" passes this check and, in the next one,
    // becomes "45°59.1000N" with its tail kept.
    if (number(0, degreeDigits) >= limit)
        return QString::number(limit) + QStringLiteral("°00.0000") + text.back();
    if (number(degreeDigits + 1, 2) >= 60)
        return text.left(degreeDigits + 1) + QStringLiteral("59") + text.mid(degreeDigits + 3);
    return text;
}

bool IsCircle(const SettingsModel& model, int zone)
{
    return model.text(kTypeGeoZoneLabel(zone)) != kRectangle;
}

Section GeozonesSection()
{
    std::vector<Descriptor> d;
    for (int n = 1; n <= 5; ++n) {
        const int r = Record(n);
        // The check is bit n-1 of the mask byte and drives the row's enabling through
        // GeozoneRowRule.
        d.push_back(Field::check(kNumberGeoZoneCheckBox(n)).bit(kMask, n - 1).onChange(GeozoneRowRule(n)).on(kPage).caption("№" + QString::number(n)));
        d.push_back(Field::group(kGeoZonePanel(n)).on(kPage).disabled());
        d.push_back(Field::edit(kNameGeoEdit(n)).text(r, 16).value("").filter(KeyFilter::None, 15)
                        .on(kPage).caption("Название "));
        d.push_back(ToggleLabel(Field::toggleButton(kTypeGeoZoneLabel(n), {kRectangle, kCircle})
                                    .onChange(GeozoneShapeRule(n))
                                    .custom(r + 16, 1, EncodeType, DecodeType).value(kRectangle)
                                    .on(kPage).caption("Тип")));
        d.push_back(Field::mask(kMaskSHText(n)).custom(r + 17, 4, EncodeCoordinate, DecodeCoordinate)
                        .value(kEmptyLatitude).filter(KeyFilter::LatitudeLetters).on(kPage).caption("широта 1т."));
        d.push_back(Field::mask(kMaskDLText(n)).custom(r + 21, 4, EncodeCoordinate, DecodeCoordinate)
                        .value(kEmptyLongitude).filter(KeyFilter::LongitudeLetters).on(kPage)
                        .caption("долгота 1т."));
        d.push_back(Field::label(kSecondPointLabel(n)).on(kPage).caption("широта 2т."));
        // This one descriptor owns all eight second-point bytes. The radius and second longitude
        // are declared as parts inside that range and joined here, so its encoder writes them.
        d.push_back(Field::mask(kMaskSH(n)).custom(r + 25, 8, EncodeSecondPoint, DecodeSecondPoint)
                        .joining({kRadEdit(n), kMaskDL(n)})
                        .value(kEmptyLatitude).filter(KeyFilter::LatitudeLetters).on(kPage).caption("широта 2т."));
        // Starts hidden because the default shape is a rectangle; 65000 fits the 32-bit field.
        d.push_back(Field::edit(kRadEdit(n)).part(r + 25, 4).value("").filter(KeyFilter::Digits, 5)
                        .clamp(65000).exit("0").on(kPage).caption("радиус").unit("м").hidden());
        // The second corner's longitude works only in a ticked rectangle zone.
        d.push_back(Field::label(kSecondLongitudeLabel(n)).on(kPage).caption("долгота 2т.").disabled());
        d.push_back(Field::mask(kMaskDL(n)).part(r + 29, 4).value(kEmptyLongitude)
                        .filter(KeyFilter::LongitudeLetters).on(kPage).caption("долгота 2т.").disabled());
        // Two-byte tolerance at r+33..r+34, the last bytes of the 35-byte record; 65000 stays
        // under 65535.
        d.push_back(Field::edit(kDopuskGeoEdit(n)).uint(r + 33, 2).value("").filter(KeyFilter::Digits, 5)
                        .clamp(65000).exit("0").on(kPage).caption("допуск").unit("м"));
    }
    return {QStringLiteral("geozones"), kMask, std::move(d)};
}

} // namespace orbel::config
