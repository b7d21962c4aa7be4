/*
 * Builds the CAN section's fields and the custom encoders between the form and the byte image.
 * Filter mode and bus speed are plain choices at 2920 and 2921. The filter table lives in
 * FormState::can and is written as 10-byte records starting at 2922. Six navigation period combos
 * each take 2 bytes starting at 3022. Decoding the table refills FormState, shows every row's byte
 * mask and then reapplies the filter mode. Per-row edits and toggle labels come from a loop, using
 * rule builders from CanTab.
 */
#include "config/sections/CanTab.h"
#include "config/io/Encodings.h"
#include "config/model/Field.h"
#include "config/model/FormState.h"
#include "config/model/NumberedControls.h"
#include "config/sections/Sections.h"
#include "config/model/SettingsModel.h"
#include "config/model/ToggleLabel.h"

namespace orbel::config {
namespace {

const QString kPage = QStringLiteral("CAN");
constexpr int kTable = 2922;
constexpr int kRowSize = 10;
constexpr int kPeriods = 3022;
const QStringList kPeriodItems{"0", "100", "200", "500", "1000"};

bool EncodeTable(const Descriptor&, EncodeContext& ctx)
{
    // Works on a copy, so FMS identifiers assigned for encoding never reach the form state.
    CanTable table = ctx.model.formState().can;
    if (CurrentCanFilterMode(ctx.model) == CanFilterMode::Fms)
        AssignFmsIdentifiers(table);
    for (int r = 0; r < kCanRows; ++r) {
        const CanRow& row = table.rows[std::size_t(r)];
        // Record layout: byte 0 is set to 1, bytes 1 to 4 hold the identifier, byte 5 the byte
        // mask and bytes 6 to 9 the identifier mask. For example, row 2 starts at 2922 + 20 =
        // 2942.
        const int at = kTable + kRowSize * r;
        ctx.image[std::size_t(at)] = 1;
        WriteUnsigned(ctx.image, at + 1, 4, row.id);
        ctx.image[std::size_t(at + 5)] = row.byteMask;
        WriteUnsigned(ctx.image, at + 6, 4, row.idMask);
    }
    return true;
}

void DecodeTable(const Descriptor&, DecodeContext& ctx)
{
    CanTable& table = ctx.model.formState().can;
    // Clears every row first, then reads each row's identifier and byte mask back.
    table.rows = {};
    for (int r = 0; r < kCanRows; ++r) {
        const int at = kTable + kRowSize * r;
        CanRow& row = table.rows[std::size_t(r)];
        row.id = ReadUnsigned(ctx.image, at + 1, 4);
        row.byteMask = ctx.image[std::size_t(at + 5)];
        ShowCanByteMask(ctx.model, r, row.byteMask);
    }
    // Runs once, after all rows are loaded.
    ApplyCanFilterMode(ctx.model);
}

bool EncodePeriod(const Descriptor& d, EncodeContext& ctx)
{
    const Control& c = ctx.model.control(d.name);
    // No selection encodes 0. Item text that does not parse fails the whole encode; for example,
    // "500" is written as 500 in two bytes.
    const auto v = c.index >= 0 ? ParseInteger(c.items[c.index]) : std::optional<std::int64_t>(0);
    if (!v)
        return false;
    WriteUnsigned(ctx.image, d.offset, 2, std::uint32_t(*v));
    return true;
}

void DecodePeriod(const Descriptor& d, DecodeContext& ctx)
{
    const int i = kPeriodItems.indexOf(QString::number(ReadUnsigned(ctx.image, d.offset, 2)));
    // A stored value not in the list, such as 300, selects index 0 ("0").
    ctx.model.setIndex(d.name, i < 0 ? 0 : i);
}

} // namespace

Section CanSection()
{
    // Indexed by row, like FmsRows(), so kCanRows must not exceed the ten units listed.
    const QStringList units{"литров", "км", "%", "км/час", "мин-1", "°C", "%", "км", "час", "%"};
    std::vector<Descriptor> d{
        Field::combo("CANFilterComboBox", {"Отключен", "Пользовательский", "FMS", "CAN NAVIGATION", "CAN NAV READ"})
            .onChange(CanFilterModeRule())
            .choice(2920).value(0).on(kPage).caption("CAN Filter"),
        Field::combo("SpeedCANComboBox", {"Авто", "50", "100", "125", "250", "500", "1000"})
            .choice(2921).value(0).on(kPage).caption("Скорость шины").unit("Кбод"),
        Field::group("CANPanel").custom(kTable, kRowSize * kCanRows, EncodeTable, DecodeTable).on(kPage).disabled(),
    };
    for (int r = 0; r < kCanRows; ++r) {
        // Each row gets an identifier edit, eight bit toggles, hidden LSB and MSB labels, a value
        // edit, a hidden FMS name label and a unit label.
        d.push_back(Field::edit(CanIdBoxName(r)).value("").filter(KeyFilter::Hex).on(kPage)
                        .onChange(CanRowValueRule(r)).onLeave(CanIdLeftRule(r)));
        for (int k = 0; k < 8; ++k)
            d.push_back(ToggleLabel(Field::toggleButton(CanByteLabelName(r, k), {"0", "1"}).value("0").on(kPage)
                                        .handledBy(CanByteLabelClickRule(r, k))));
        d.push_back(Field::label(kLSBLabel(r)).on(kPage).caption("LSB").hidden());
        d.push_back(Field::label(kMSBLabel(r)).on(kPage).caption("MSB").hidden());
        d.push_back(Field::edit(CanValueEditName(r)).value("0").filter(KeyFilter::None).on(kPage));
        d.push_back(Field::label(kCANFMSLabel(r)).on(kPage).caption(FmsRows()[std::size_t(r)].name).hidden());
        d.push_back(Field::label(kValueLabel(r)).on(kPage).caption(units[r]));
    }
    d.push_back(Field::group("CANNavPanel").on(kPage).hidden().disabled());
    d.push_back(Field::label("CanReadNavLabel").on(kPage).caption("Период выдачи, мс"));
    // Each navigation message: its row's caption beside the identifier it is sent or read with.
    const QStringList rows{"Время/дата", "Местоположение транспортного средства ", "Точная широта", "Точная долгота",
                           "Курс/скорость", "Кол-во спутников, Тип решения, Возраст поправок"};
    const std::uint32_t identifiers[] = {0x18FEE600, 0x18FEF300, 0x18FED600, 0x18FED700, 0x18FEE800, 0x18FED800};
    // Each fixed identifier is shown read-only beside the caption at the same index.
    for (int i = 0; i < 6; ++i)
        d.push_back(Field::edit(kCanEdit(i)).value(CanIdText(identifiers[i])).readOnly().on(kPage)
                        .caption(rows[i]));
    const QStringList navigation{"Время/дата", "Местоположение", "Точная широта", "Точная долгота", "Курс/скорость",
                                 "Кол-во спутников, Тип решения, Возраст поправок"};
    // Combo i is stored at 3022 + 2i. For example, i = 5 is at 3032, so the six combos span 3022
    // to 3033.
    for (int i = 0; i < 6; ++i)
        d.push_back(Field::combo(kCanPeriodComboBox(i), kPeriodItems)
                        .custom(kPeriods + 2 * i, 2, EncodePeriod, DecodePeriod).value(0).on(kPage)
                        .caption(navigation[i]));
    for (const char* label : {"DataTimeCanLabel", "LatCanLabel", "LngCanLabel", "PrecisionLatCanLabel",
                              "PrecisionLngCanLabel", "CourseCanLabel", "SatelliteCanLabel", "TypeCanLabel",
                              "AgeCanLabel", "DistanceCanLabel"})
        d.push_back(Field::label(QString::fromLatin1(label)).on(kPage).hidden());
    // The section is keyed by its name and its lowest offset, 2920.
    return {QStringLiteral("CAN"), 2920, std::move(d)};
}

} // namespace orbel::config
