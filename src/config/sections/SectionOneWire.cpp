/*
 * Describes the 1-Wire block from byte 3290. It holds a shared mode byte, four 17-byte iButton key
 * records from 3291, the key output choice at 3359, a send flag at 3360, and three 23-byte
 * temperature sensor records from 3361. The mode byte is written and read by one custom coder
 * attached to the iButton box; the Wire box and the three sensor boxes only mark that byte as part
 * of their storage. Identifiers and the sensor delay have their own coders, while the remaining
 * fields use the generic bit, text and scaled forms.
 */
#include "config/io/Encodings.h"
#include "config/model/Field.h"
#include "config/model/Numbered.h"
#include "config/model/NumberedControls.h"
#include "config/sections/OneWireRules.h"
#include "config/sections/Sections.h"
#include "config/model/SettingsModel.h"

namespace orbel::config {
namespace {

const QString kKeys = QStringLiteral("Периферия > 1-Wire > iButton");
const QString kSensors = QStringLiteral("Периферия > 1-Wire > Датчики температуры");
constexpr int kMode = 3290;
constexpr int kKeyRecords = 3291;
constexpr int kKeySize = 17;
constexpr int kSensorRecords = 3361;
constexpr int kSensorSize = 23;

// Writes 0 when neither box is checked and 1 when only iButton is. With the Wire box checked it
// writes 3, plus bit s+1 for each enabled sensor s; for example, sensors 1 and 3 give 3 | 4 | 16 =
// 23. It never fails.
bool EncodeMode(const Descriptor& d, EncodeContext& ctx)
{
    std::uint8_t byte = 0;
    if (ctx.model.checked(CheckCtl<"iButtonGroupBox">) || ctx.model.checked(CheckCtl<"WireGroupBox">))
        byte = 1;
    if (ctx.model.checked(CheckCtl<"WireGroupBox">)) {
        byte = 3;
        for (int s = 1; s <= 3; ++s)
            if (ctx.model.checked(kUseWireSensorGroupBox(s)))
                byte |= std::uint8_t(1u << (s + 1));
    }
    ctx.image[std::size_t(d.offset)] = byte;
    return true;
}

// Both low bits set means Wire mode, and bits 2 to 4 then set the three sensor boxes. Bit 0 alone
// clears the Wire box, and a byte with bit 0 clear leaves it unchanged. The iButton box always
// ends up opposite to the Wire box.
void DecodeMode(const Descriptor& d, DecodeContext& ctx)
{
    const std::uint8_t byte = ctx.image[std::size_t(d.offset)];
    if ((byte & 0x03) == 0x03) {
        ctx.model.setChecked(CheckCtl<"WireGroupBox">, true);
        for (int s = 1; s <= 3; ++s)
            ctx.model.setChecked(kUseWireSensorGroupBox(s), (byte >> (s + 1)) & 1);
    } else if (byte & 0x01) {
        ctx.model.setChecked(CheckCtl<"WireGroupBox">, false);
    }
    ctx.model.setChecked(CheckCtl<"iButtonGroupBox">, !ctx.model.checked(CheckCtl<"WireGroupBox">));
}

// Identifiers are 64-bit numbers typed as hexadecimal text, most significant digit first.
bool EncodeIdentifier(const Descriptor& d, EncodeContext& ctx)
{
    const QString text = ctx.model.text(d.name);
    // Empty text succeeds without writing, leaving the eight image bytes as they were.
    if (text.isEmpty())
        return true;
    bool ok = false;
    const qulonglong v = text.toULongLong(&ok, 16);
    if (!ok)
        return false;
    // The low word goes first, so "0000000100000002" writes 2 at the offset and 1 at offset + 4.
    WriteUnsigned(ctx.image, d.offset, 4, std::uint32_t(v));
    WriteUnsigned(ctx.image, d.offset + 4, 4, std::uint32_t(v >> 32));
    return true;
}

// Rebuilds the 64-bit value from the two words and shows it as 16 upper-case hex digits padded
// with zeros, so 0xAB reads back as 00000000000000AB.
void DecodeIdentifier(const Descriptor& d, DecodeContext& ctx)
{
    const quint64 v = ReadUnsigned(ctx.image, d.offset, 4) | (quint64(ReadUnsigned(ctx.image, d.offset + 4, 4)) << 32);
    ctx.model.setText(d.name, QStringLiteral("%1").arg(v, 16, 16, QLatin1Char('0')).toUpper());
}

// The delay spin holds whole seconds; the image holds tenths.
bool EncodeDelay(const Descriptor& d, EncodeContext& ctx)
{
    // Example: 21 s becomes 210, while anything above 25 s exceeds the byte and fails the encode.
    const int v = ctx.model.number(d.name) * 10;
    if (v < 0 || v > 255)
        return false;
    ctx.image[std::size_t(d.offset)] = std::uint8_t(v);
    return true;
}

void DecodeDelay(const Descriptor& d, DecodeContext& ctx)
{
    // Integer division drops the remainder, so a stored 35 reads back as 3 seconds.
    ctx.model.setNumber(d.name, ctx.image[std::size_t(d.offset)] / 10);
}

// Eight-byte identifier edit with default "0", limited to 16 hex digits and coded by the two
// identifier functions.
Field Identifier(const QString& name, int offset, const QString& page)
{
    return std::move(Field::edit(name).custom(offset, 8, EncodeIdentifier, DecodeIdentifier).value("0")
                         .filter(KeyFilter::Hex, 16).on(page).caption("ID"));
}

} // namespace

Section OneWireSection()
{
    std::vector<Descriptor> d{
        Field::groupBox("iButtonGroupBox")
            .custom(kMode, 1, EncodeMode, DecodeMode)
            .handledBy(KeyGroupClickRule(CheckCtl<"iButtonGroupBox">))
            .onChange(IdButtonsRule())
            .joining(QStringList{"WireGroupBox"} + kUseWireSensorGroupBox.all())
            .on(kKeys)
            .caption("ключи iButton "),
        Field::groupBox("WireGroupBox")
            .part(kMode, 1)
            .handledBy(KeyGroupClickRule(CheckCtl<"WireGroupBox">))
            .on(kSensors)
            .caption("Датчики "),
        Field::group("WirePanel").on(kSensors).disabled(),
    };
    // Key k starts at 3291 + 17*(k-1) with an 8-byte ID, then a flags byte (bit 0 for security
    // mode, bit 1 for output control), then an 8-byte comment. Key 4 ends at 3358, just before the
    // output choice at 3359.
    for (int k = 1; k <= 4; ++k) {
        const int r = kKeyRecords + kKeySize * (k - 1);
        d.push_back(Identifier(kIButtonIDCodeEdit(k), r, kKeys));
        d.push_back(Field::check(kUseiButtonSecurityCheckBox(k)).bit(r + 8, 0).on(kKeys)
                        .caption("Использовать в режиме Охрана"));
        d.push_back(Field::check(kUseiButtonControlDigOutCheckBox(k)).bit(r + 8, 1).on(kKeys)
                        .caption("Управлять цифровым выходом"));
        d.push_back(Field::edit(kIButtonCommentEdit(k)).text(r + 9, 8).value("-").resetTo("")
                        .filter(KeyFilter::None, 7).on(kKeys).caption("Комментарий"));
    }
    d.push_back(Field::combo("SelectDIgOutControlComboBox", {"откл.", "Выход 1", "Выход 2", "Выход 3", "Выход 4"})
                    .onChange(KeyOutputChoiceRule())
                    .choice(3359).value(0).on(kKeys).caption("Цифровой выход для управления "));
    d.push_back(Field::check("SendKeyiButtonOnServerCheckBox").flag(3360, FlagDecode::One).value(true).on(kKeys)
                    .caption("Передавать значение ключа на сервер"));
    // Sensor s starts at 3361 + 23*(s-1) with the ID at 0. The two-byte scaled lower limit, upper
    // limit and change step follow at 8, 10 and 12, then the delay at 14 and the comment at 15 to
    // 22.
    for (int s = 1; s <= 3; ++s) {
        const int r = kSensorRecords + kSensorSize * (s - 1);
        d.push_back(Field::groupBox(kUseWireSensorGroupBox(s)).part(kMode, 1).onChange(TemperatureEventRule()).on(kSensors).caption(N("Датчик №", s) + " "));
        d.push_back(Field::group(kSensorPanel(s)).on(kSensors).disabled());
        d.push_back(Identifier(kIDSensorEdit(s), r, kSensors));
        d.push_back(Field::edit(kDownLimitValueTemperatEdit(s)).scaled(r + 8, 2, 1).signedValue().value("0")
                        .filter(KeyFilter::SignedDecimal).decimalClamp(50, -30).spinButtons(0.1, -30, 50)
                        .on(kSensors).caption("нижняя"));
        d.push_back(Field::edit(kUPLimitValueTemperatEdit(s)).scaled(r + 10, 2, 1).signedValue().value("40")
                        .filter(KeyFilter::SignedDecimal).decimalClamp(50, -30).exit("40").spinButtons(0.1, -30, 50)
                        .on(kSensors).caption("верхняя"));
        d.push_back(Field::edit(kLimitValueTempChangesSensorEdit(s)).scaled(r + 12, 2, 1).value("0")
                        .filter(KeyFilter::Decimal).decimalClamp(30).spinButtons(0.1, 0, 30).on(kSensors)
                        .caption("Шаг изменения, °С"));
        d.push_back(Field::spin(kTimeDelaySensorSpinEdit(s)).custom(r + 14, 1, EncodeDelay, DecodeDelay).value(3)
                        .spinButtons(3, 0, 21, false).on(kSensors).caption("Временная задержка, с"));
        d.push_back(Field::edit(kSensorComent(s)).text(r + 15, 8).value("").filter(KeyFilter::None, 7)
                        .on(kSensors).caption("Комментарий"));
    }
    // Buttons 1 to 4 go on the keys page and 5 to 7 on the sensors page. Each clear button resets
    // its identifier edit to "0" and declares that write; identifier is captured by value because
    // it is local to each pass.
    for (int b = 1; b <= 7; ++b) {
        d.push_back(Field::label(kIDSensorButton(b)).on(b <= 4 ? kKeys : kSensors).caption("ID")
                        .hint("Запрос ID датчика").disabled());
        const QString identifier = KeyIdentifierEdit(b);
        d.push_back(Field::label(kClearIDSensor(b))
                        .handledBy(Rule([identifier](RuleContext& r) { r.model.setText(identifier, QStringLiteral("0")); })
                                       .writes({identifier}, Aspect::Value)).on(b <= 4 ? kKeys : kSensors).hint("удалить ID"));
    }
    return {QStringLiteral("1-Wire"), kMode, std::move(d)};
}

} // namespace orbel::config
