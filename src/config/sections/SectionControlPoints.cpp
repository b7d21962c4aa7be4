/*
 * Builds the control points section. The list combo carries the custom encoder for a 4-byte
 * used-slot mask at 2110, followed by 16-byte records from 2114. It also holds the editor fields,
 * buttons and radius. Slots live in FormState::points. Encoding writes only numbered slots and
 * sets their bits; decoding rebuilds slots from the mask and redisplays them. The add, delete and
 * select handlers share one declaration of what they read and write.
 */
#include "config/sections/ControlPoints.h"
#include "config/io/Encodings.h"
#include "config/model/Field.h"
#include "config/model/FormState.h"
#include "config/sections/Geozones.h"
#include "config/sections/Sections.h"
#include "config/model/SettingsModel.h"

namespace orbel::config {
namespace {

const QString kPage = QStringLiteral("Геозоны и КТ > Контрольные точки");
// The editor group's caption as the window opens (the number entry retitles it).
const QString kPointGroup = QStringLiteral(" Контрольная точка № ");
constexpr int kMaskOffset = 2110;
constexpr int kRecords = 2114;
constexpr int kRecordSize = 16;

bool EncodePoints(const Descriptor&, EncodeContext& ctx)
{
    const ControlPointTable& t = ctx.model.formState().points;
    std::uint32_t used = 0;
    // The bit 1u << i limits slots to 32. Slot i's record holds latitude at +0, longitude at +4
    // and an 8-byte comment at +8. For example, slot 3 starts at 2114 + 48 = 2162.
    for (int i = 0; i < kControlPointSlots; ++i) {
        const ControlPointSlot& slot = t.entries[i];
        if (slot.number.isEmpty())
            continue;
        used |= 1u << i;
        const int r = kRecords + kRecordSize * i;
        // Any failed write stops encoding before the mask is written.
        if (!WriteCoordinateField(ctx.image, r, slot.latitude, Axis::Latitude)
            || !WriteCoordinateField(ctx.image, r + 4, slot.longitude, Axis::Longitude)
            || !WriteText(ctx.image, r + 8, 8, slot.comment))
            return false;
    }
    WriteUnsigned(ctx.image, kMaskOffset, 4, used);
    return true;
}

void DecodePoints(const Descriptor&, DecodeContext& ctx)
{
    ControlPointTable& t = ctx.model.formState().points;
    // Resets every slot, so slots whose bit is clear stay empty.
    t = {};
    const std::uint32_t used = ReadUnsigned(ctx.image, kMaskOffset, 4);
    for (int i = 0; i < kControlPointSlots; ++i) {
        if (!(used & (1u << i)))
            continue;
        const int r = kRecords + kRecordSize * i;
        // A slot's number is its position plus one, so bit 0 becomes point "1".
        t.entries[i] = {QString::number(i + 1), FormatCoordinate(ReadSigned(ctx.image, r, 4), Axis::Latitude),
                      FormatCoordinate(ReadSigned(ctx.image, r + 4, 4), Axis::Longitude),
                      ReadText(ctx.image, r + 8, 8)};
    }
    ShowControlPoints(ctx.model);
}

// The list, the editor group and the buttons of the page.
Rule& PointListWrites(Rule& rule)
{
    // Lists every control that adding, deleting or selecting a point can change.
    return rule.reads({TextCtl<"InputNumberCPEdit">, TextCtl<"MaskEdit_sh">, TextCtl<"MaskEdit_dl">, TextCtl<"CPCommentEdit">})
        .writes({ListCtl<"CPListBox">}, Aspect::Items | Aspect::Value)
        .writes({TextCtl<"NumbPointEdit">, TextCtl<"InputNumberCPEdit">, TextCtl<"MaskEdit_sh">, TextCtl<"MaskEdit_dl">, TextCtl<"CPCommentEdit">}, Aspect::Value)
        .writes({Ctl<"CPGroupBox">}, Aspect::Caption)
        .writes({Ctl<"DeleteCPButton">}, Aspect::Enabled);
}

Rule AddPointRule()
{
    Rule rule([](RuleContext& r) {
        // Adding needs prompts; without them nothing happens.
        if (r.prompts)
            AddControlPoint(r.model, *r.prompts);
    });
    return PointListWrites(rule);
}

Rule DeletePointRule()
{
    Rule rule([](RuleContext& r) { DeleteControlPoint(r.model); });
    return PointListWrites(rule);
}

Rule SelectPointRule()
{
    // Passes the chosen list entry through to the selection.
    Rule rule([](RuleContext& r) { SelectControlPoint(r.model, r.chosen); });
    return PointListWrites(rule);
}

Rule PointNumberRule()
{
    // Typing a point number only retitles the editor group.
    return Rule(ControlPointNumberChanged).writes({Ctl<"CPGroupBox">}, Aspect::Caption);
}

} // namespace

Section ControlPointsSection()
{
    // The span 516 is 4 mask bytes plus 32 records of 16 bytes, matching the 1 to 32 clamp on the
    // number entry.
    return {QStringLiteral("control points"), kMaskOffset, {
        Field::combo("CPListBox", {}).custom(kMaskOffset, 516, EncodePoints, DecodePoints).on(kPage)
            .handledBy(SelectPointRule())
            .caption("Список контрольных точек"),
        Field::edit("NumbPointEdit").value("0").on(kPage).disabled(),
        Field::edit("InputNumberCPEdit").value("").filter(KeyFilter::Digits, 2).clamp(32, 1).on(kPage)
            .onChange(PointNumberRule()).caption("Контрольная точка №"),
        Field::group("CPGroupBox").on(kPage).caption(kPointGroup),
        Field::mask("MaskEdit_sh").value(kEmptyLatitude).filter(KeyFilter::LatitudeLetters).on(kPage, kPointGroup)
            .caption("Широта"),
        Field::mask("MaskEdit_dl").value(kEmptyLongitude).filter(KeyFilter::LongitudeLetters).on(kPage, kPointGroup)
            .caption("Долгота"),
        Field::edit("CPCommentEdit").value("").filter(KeyFilter::None, 7).on(kPage, kPointGroup)
            .caption("Комментарий"),
        Field::label("AddCP").handledBy(AddPointRule()).on(kPage).caption("Добавить"),
        Field::label("DeleteCPButton").handledBy(DeletePointRule()).on(kPage).caption("Удалить").disabled(),
        Field::edit("RadEdit").uint(2626, 2).value("").filter(KeyFilter::Digits, 5).clamp(65000).on(kPage)
            .caption("Допуск").unit("метры"),
    }};
}

} // namespace orbel::config
