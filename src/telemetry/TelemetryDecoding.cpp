/*
 * Decodes the two telemetry replies into TelemetryView lines: module information, which is mostly
 * texts, and the live state. Fields gives bounds-checked little-endian reads at the layout's
 * offsets. Each section decoder changes only the items whose fields are present, so a short reply
 * leaves the later values as they were. A line whose value is absent or unused gets a NaN number
 * next to its display text.
 */
#include "telemetry/TelemetryDecoding.h"

#include "link/FileReads.h"
#include "link/TerminalText.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>

namespace orbel::telemetry {
namespace {

using I = TelemetryItem;
using C = LineColour;

// Reads little-endian fields at the offsets of the reply's layout, which count
// the code byte at 0; the bytes given start after it.
class Fields {
public:
    explicit Fields(std::span<const std::uint8_t> data)
        : m_data(data)
    {
    }

    // Offset 0 is the code byte, which is not in the span, so it is always rejected. For example,
    // offset 3 with size 2 needs at least 4 data bytes.
    bool has(std::size_t offset, std::size_t size) const { return offset >= 1 && offset - 1 + size <= m_data.size(); }

    std::optional<std::uint32_t> unsignedAt(std::size_t offset, std::size_t size) const
    {
        if (!has(offset, size))
            return std::nullopt;
        std::uint32_t value = 0;
        // Walks the bytes from the highest down, so the bytes 34 12 give 0x1234.
        for (std::size_t i = size; i-- > 0;)
            value = value << 8 | m_data[offset - 1 + i];
        return value;
    }
    std::optional<std::uint32_t> u8(std::size_t offset) const { return unsignedAt(offset, 1); }
    std::optional<std::uint32_t> u16(std::size_t offset) const { return unsignedAt(offset, 2); }
    std::optional<std::uint32_t> u32(std::size_t offset) const { return unsignedAt(offset, 4); }
    std::optional<std::int32_t> s16(std::size_t offset) const
    {
        const auto v = u16(offset);
        // The cast through int16 sign-extends, so 0xFFFE gives −2.
        return v ? std::optional(std::int32_t(std::int16_t(*v))) : std::nullopt;
    }
    std::optional<std::int32_t> s32(std::size_t offset) const
    {
        const auto v = u32(offset);
        return v ? std::optional(std::int32_t(*v)) : std::nullopt;
    }

    // A zero-terminated text within its field, cut where the reply ends.
    std::optional<QString> text(std::size_t offset, std::size_t size) const
    {
        // The field is shortened to the bytes that remain. A 16-byte field at offset 117 in a
        // 120-byte reply yields only 4 bytes.
        if (offset < 1 || offset - 1 >= m_data.size())
            return std::nullopt;
        const std::size_t start = offset - 1;
        return TerminalText(m_data.data() + start, std::min(size, m_data.size() - start));
    }

    std::span<const std::uint8_t, 8> id(std::size_t offset) const
    {
        // Has no bounds check: callers must first make sure the eight bytes lie inside the reply.
        return std::span<const std::uint8_t, 8>(m_data.data() + offset - 1, 8);
    }

private:
    std::span<const std::uint8_t> m_data;
};

QString Fixed1(const char* format, double value) { return QString::asprintf(format, value); }

void SetValue(TelemetryView& view, I item, const QString& text, double number)
{
    view[item].text = text;
    view[item].number = number;
}

QString CoordinateText(std::int32_t value, char positive, char negative)
{
    // Widening before llabs keeps the magnitude of INT32_MIN representable. 557512000 gives 55°
    // and 0.7512 × 60 = 45.0720 minutes, shown as "55° 45.0720N".
    const std::int64_t magnitude = std::llabs(std::int64_t(value));
    const auto degrees = int(magnitude / 10'000'000);
    const double minutes = double(magnitude % 10'000'000) * 60.0 / 1e7;
    return QString::asprintf("%d° %.4f%c", degrees, minutes, value < 0 ? negative : positive);
}

// Inputs and outputs: light grey when not in use, blue when on, grey text when off.
C FlagColour(bool inUse, bool on)
{
    if (!inUse)
        return C::LightGrey;
    return on ? C::Blue : C::GreyText;
}

// An unlisted code returns null, and the caller then leaves the previous text.
const char* FixStatusText(std::uint32_t code)
{
    switch (code) {
    case 0: return "OLD";
    case 1: return "3D";
    case 2: return "diff";
    case 3: return "RTK FLOAT";
    case 4: return "RTK FIX";
    case 6: return "DR";
    default: return nullptr;
    }
}

// Indexed by the working-mode byte; DecodeStateAndRtk checks the index against the 12 entries.
constexpr const char* kWorkingModes[] = {
    "--",      "Активный",         "Транспортный", "Слежение", "Охрана",
    "Сервис",  "Экстренный вызов", "Тестирование", "Спящий",   "Загрузка ПО",
    "Энергосберегающий №1", "Энергосберегающий №2",
};

void DecodePower(const Fields& f, TelemetryView& view)
{
    // The three readings are in milli-units, so 13800 shows as "13.8 В".
    if (const auto v = f.u16(1))
        SetValue(view, I::Supply, Fixed1("%.1f В", *v * 0.001), *v * 0.001);
    if (const auto v = f.u16(3))
        SetValue(view, I::Battery, Fixed1("%.1f В", *v * 0.001), *v * 0.001);
    if (const auto v = f.u16(5))
        SetValue(view, I::BatteryCurrent, Fixed1("%.1f А", *v * 0.001), *v * 0.001);
    if (const auto v = f.u16(7)) {
        // 0xFFFF means no reading; the number becomes NaN so it is not taken as a value.
        if (*v == 0xFFFF)
            SetValue(view, I::BatteryTemperature, QStringLiteral("n/a"), std::numeric_limits<double>::quiet_NaN());
        else
            SetValue(view, I::BatteryTemperature, Fixed1("%.1f °C", *v * 0.1), *v * 0.1);
    }
    if (const auto v = f.u8(9)) {
        view[I::BatteryConnected].enabled = *v & 0x01;
        view[I::BatteryCharging].enabled = *v & 0x02;
    }
}

void DecodeGnss(const Fields& f, TelemetryView& view)
{
    if (const auto v = f.s32(15))
        SetValue(view, I::Latitude, LatitudeText(*v), *v * 1e-7);
    if (const auto v = f.s32(19))
        SetValue(view, I::Longitude, LongitudeText(*v), *v * 1e-7);
    if (const auto v = f.s32(23))
        SetValue(view, I::Height, Fixed1("%.1f м", *v * 0.01), *v * 0.01);
    if (const auto v = f.s32(30))
        SetValue(view, I::Speed, Fixed1("%.1f км/ч", *v * 0.01), *v * 0.01);
    if (const auto v = f.s32(34))
        SetValue(view, I::Course, Fixed1("%.1f °", *v * 0.01), *v * 0.01);
    if (const auto v = f.u8(38)) {
        // An unknown fix code keeps whatever text the line had.
        if (const char* text = FixStatusText(*v))
            view[I::FixStatus].text = QString::fromLatin1(text);
    }
    struct Count {
        I item;
        std::size_t offset;
    };
    for (const Count c : {Count{I::GpsSatellites, 27}, Count{I::GlonassSatellites, 28}, Count{I::SbasSatellites, 29}}) {
        if (const auto v = f.u8(c.offset))
            SetValue(view, c.item, QString::number(*v), *v);
    }
    // Bits 0–3 are the receiver's flags and bits 5–7 enable the three satellite counts; bit 4 is
    // not read.
    if (const auto v = f.u8(10)) {
        view[I::GnssPower].enabled = *v & 0x01;
        view[I::GnssAntenna].enabled = *v & 0x02;
        view[I::GnssDifferential].enabled = *v & 0x04;
        view[I::GnssAssisted].enabled = *v & 0x08;
        view[I::GpsSatellites].enabled = *v & 0x20;
        view[I::GlonassSatellites].enabled = *v & 0x40;
        view[I::SbasSatellites].enabled = *v & 0x80;
    }
}

void DecodeAccelerometer(const Fields& f, TelemetryView& view)
{
    struct Axis {
        I item;
        std::size_t offset;
    };
    for (const Axis a : {Axis{I::AccelX, 39}, Axis{I::AccelY, 41}, Axis{I::AccelZ, 43}}) {
        if (const auto v = f.s16(a.offset))
            SetValue(view, a.item, Fixed1("%2.1f м/с²", *v * 0.01), *v * 0.01);
    }
    if (const auto v = f.u8(45)) {
        // Other motion values leave the text unchanged.
        if (*v == 0)
            view[I::Motion].text = QStringLiteral("стоп");
        else if (*v == 1)
            view[I::Motion].text = QStringLiteral("движение");
    }
}

void DecodeGsm(const Fields& f, TelemetryView& view)
{
    // Without the flags byte, every GSM line keeps its previous state.
    const auto flags = f.u8(46);
    if (!flags)
        return;
    const std::uint32_t v = *flags;
    view[I::Sim1].enabled = v & 0x01;
    view[I::Sim2].enabled = v & 0x10;
    TelemetryLine& type = view[I::NetworkType];
    // Bit 1 means online. Roaming (bit 2) selects roaming over home network. The network type is
    // shown only at home, and reads 3G only when bit 5 is also set. Offline clears every flag and
    // resets the type to a hidden 2G.
    if (v & 0x02) {
        view[I::Online].enabled = true;
        const bool roaming = v & 0x04;
        view[I::Roaming].enabled = roaming;
        view[I::HomeNetwork].enabled = !roaming;
        type.enabled = !roaming;
        type.text = !roaming && (v & 0x20) ? QStringLiteral("3G") : QStringLiteral("2G");
        view[I::Gprs].enabled = v & 0x08;
    } else {
        for (const I item : {I::Online, I::HomeNetwork, I::Roaming, I::Gprs})
            view[item].enabled = false;
        type.enabled = false;
        type.text = QStringLiteral("2G");
    }
}

void DecodeInputsOutputs(const Fields& f, TelemetryView& view)
{
    constexpr I kInputs[] = {I::Ignition, I::Input1, I::Input2, I::Input3, I::Input4, I::Input5, I::Input6, I::Input7};
    // Both bytes are needed. With used = 0x03 and state = 0x02, ignition is in use but off (grey
    // text), input 1 is on (blue), and the rest are light grey.
    if (const auto used = f.u8(47), state = f.u8(48); used && state) {
        for (std::size_t bit = 0; bit < std::size(kInputs); ++bit)
            view[kInputs[bit]].captionColour = FlagColour(*used >> bit & 1, *state >> bit & 1);
    }
    struct Counter {
        I item;
        std::size_t offset;
    };
    for (const Counter c : {Counter{I::Counter1, 49}, Counter{I::Counter2, 51}}) {
        const auto v = f.u16(c.offset);
        if (!v)
            continue;
        TelemetryLine& line = view[c.item];
        // 0xFFFF marks a counter that is not in use: it shows "0" in light grey with a NaN number.
        const bool inUse = *v != 0xFFFF;
        line.captionColour = inUse ? C::Black : C::LightGrey;
        line.textColour = inUse ? C::Blue : C::LightGrey;
        line.text = inUse ? QString::number(*v) : QStringLiteral("0");
        line.number = inUse ? double(*v) : std::numeric_limits<double>::quiet_NaN();
    }
    constexpr I kOutputs[] = {I::Output1, I::Output2, I::Output3, I::Output4};
    if (const auto used = f.u8(53), state = f.u8(54); used && state) {
        for (std::size_t bit = 0; bit < std::size(kOutputs); ++bit)
            view[kOutputs[bit]].captionColour = FlagColour(*used >> bit & 1, *state >> bit & 1);
    }
    constexpr I kAnalog[] = {I::Analog1, I::Analog2, I::Analog3, I::Analog4, I::Analog5};
    const auto used = f.u8(55);
    // The in-use bits come from byte 55 and the five values from offsets 56, 58 … 64. The loop
    // stops at the first value the reply does not reach.
    for (std::size_t i = 0; used && i < std::size(kAnalog); ++i) {
        const auto v = f.u16(56 + 2 * i);
        if (!v)
            break;
        TelemetryLine& line = view[kAnalog[i]];
        const bool inUse = *used >> i & 1;
        line.captionColour = inUse ? C::Black : C::LightGrey;
        line.textColour = inUse ? C::Blue : C::LightGrey;
        line.text = inUse ? QString::number(*v) : QStringLiteral("0");
        line.number = inUse ? double(*v) : std::numeric_limits<double>::quiet_NaN();
    }
}

void DecodeOneWire(const Fields& f, TelemetryView& view)
{
    const auto flags = f.u8(66);
    // The whole 30-byte block at 67–96 is required, so the unchecked id() and s16() reads below
    // stay inside the reply.
    if (!flags || !f.has(67, 30))
        return;
    struct Device {
        I id;
        I value;
        std::size_t offset;
    };
    constexpr Device kDevices[] = {{I::OneWire1, I::OneWire1Value, 67},
                                   {I::OneWire2, I::OneWire2Value, 77},
                                   {I::OneWire3, I::OneWire3Value, 87}};
    // Every slot starts grey; only present devices are coloured below.
    for (const Device& d : kDevices) {
        for (const I item : {d.id, d.value}) {
            view[item].captionColour = C::LightGrey;
            view[item].textColour = C::LightGrey;
        }
    }
    view[I::OneWireValueHeader].captionColour = C::Black;
    // Bit 0 selects i-Button mode: only the first slot shows the key's id. The value header is
    // greyed out, and the function returns without reading sensors.
    if (*flags & 0x01) {
        for (const I item : {I::OneWire1, I::OneWire1Value}) {
            view[item].caption = QStringLiteral("i-Button");
            view[item].captionColour = C::Black;
        }
        view[I::OneWire1].textColour = C::Blue;
        view[I::OneWire1].text = OneWireIdText(f.id(67));
        view[I::OneWireValueHeader].captionColour = C::LightGrey;
        view[I::OneWire1Value].number = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    view[I::OneWire1].caption = view[I::OneWire1Value].caption = QStringLiteral("датчик 1");
    // Bits 1–3 mark sensors in the 10-byte slots at 67, 77 and 87. Each slot holds an 8-byte id
    // followed by a signed temperature in 0.1 °C at +8.
    for (std::size_t i = 0; i < std::size(kDevices); ++i) {
        const Device& d = kDevices[i];
        if (!(*flags >> (i + 1) & 1)) {
            view[d.value].number = std::numeric_limits<double>::quiet_NaN();
            continue;
        }
        const double celsius = *f.s16(d.offset + 8) * 0.1;
        for (const I item : {d.id, d.value}) {
            view[item].captionColour = C::Black;
            view[item].textColour = C::Blue;
        }
        view[d.id].text = OneWireIdText(f.id(d.offset));
        SetValue(view, d.value, Fixed1("%.1f", celsius), celsius);
    }
}

void DecodeSerialSensors(const Fields& f, TelemetryView& view)
{
    const auto flags = f.u8(97);
    if (!flags)
        return;
    // Bit 0 means an RS-232 device is present and bit 1 selects data mode; bits 2–6 switch the
    // five RS-485 channels on.
    const bool present = *flags & 0x01;
    const bool dataMode = *flags & 0x02;
    view[I::Rs232Data].enabled = present && dataMode;
    TelemetryLine& sensor = view[I::Rs232Sensor];
    sensor.enabled = present && !dataMode;
    sensor.textVisible = sensor.enabled;
    if (sensor.enabled) {
        if (const auto v = f.u16(98))
            SetValue(view, I::Rs232Sensor, QString::number(*v), *v);
    } else {
        sensor.number = std::numeric_limits<double>::quiet_NaN();
    }

    constexpr I kRs485[][2] = {{I::Rs485Address1, I::Rs485Value1}, {I::Rs485Address2, I::Rs485Value2},
                               {I::Rs485Address3, I::Rs485Value3}, {I::Rs485Address4, I::Rs485Value4},
                               {I::Rs485Address5, I::Rs485Value5}};
    for (std::size_t i = 0; i < std::size(kRs485); ++i) {
        // RS-485 slots are 3 bytes each (an address byte and a 16-bit value) at 100, 103 … 112.
        // The loop stops at the first slot the reply does not fully contain.
        const std::size_t offset = 100 + 3 * i;
        if (!f.has(offset, 3))
            break;
        TelemetryLine& address = view[kRs485[i][0]];
        TelemetryLine& value = view[kRs485[i][1]];
        const bool on = *flags >> (2 + i) & 1;
        address.enabled = value.enabled = on;
        if (on) {
            // The address is shown in hex, so 0x1A becomes "1Ah".
            address.text = QString::asprintf("%02Xh", *f.u8(offset));
            SetValue(view, kRs485[i][1], QString::number(*f.u16(offset + 1)), *f.u16(offset + 1));
        } else {
            address.text.clear();
            value.text.clear();
            value.number = std::numeric_limits<double>::quiet_NaN();
        }
    }
}

void DecodeStateAndRtk(const Fields& f, TelemetryView& view)
{
    if (const auto v = f.u8(116); v && *v < std::size(kWorkingModes))
        view[I::WorkingMode].text = QString::fromUtf8(kWorkingModes[*v]);
    if (const auto isn = f.text(117, 16))
        view[I::Isn].text = *isn;
    // Only the values 0 and 1 change the picture (to 2 and 1 respectively); open() resets it to
    // −1.
    if (const auto v = f.u8(133)) {
        if (*v == 0)
            view.rs232Picture = 2;
        else if (*v == 1)
            view.rs232Picture = 1;
    }
    const auto state = f.u8(134);
    if (!state)
        return;
    TelemetryLine& rover = view[I::RtkRover];
    TelemetryLine& base = view[I::RtkBase];
    // Both lines start enabled in light grey; each listed state code then changes one of them, and
    // any other code leaves that default.
    rover.enabled = base.enabled = true;
    rover.captionColour = base.captionColour = C::LightGrey;
    switch (*state) {
    case 1:
        rover.enabled = false;
        rover.captionColour = C::Blue;
        break;
    case 9: rover.captionColour = C::Blue; break;
    case 3: base.captionColour = C::Red; break;
    case 7:
        base.enabled = false;
        base.captionColour = C::Blue;
        break;
    case 15: base.captionColour = C::Blue; break;
    default: break;
    }
}

} // namespace

QString LatitudeText(std::int32_t value) { return CoordinateText(value, 'N', 'S'); }
QString LongitudeText(std::int32_t value) { return CoordinateText(value, 'E', 'W'); }

QString GnssVersionText(const QString& main, const QString& second, const QString& date)
{
    QString text = main;
    // A four-character main version gets a dot in the middle, and the optional parts are appended.
    // For example, "0312" with second "5" gives "03.12.5", followed by " от " and the date when
    // one is given.
    if (text.size() == 4)
        text.insert(2, u'.');
    if (!second.isEmpty())
        text += u'.' + second;
    if (!date.isEmpty())
        text += QStringLiteral(" от ") + date;
    return text;
}

QString OneWireIdText(std::span<const std::uint8_t, 8> id)
{
    // Prints bytes 5 down to 0, highest first; bytes 6 and 7 are not shown.
    return QString::asprintf("%02X%02X%02X%02X%02X%02X", id[5], id[4], id[3], id[2], id[1], id[0]);
}

void DecodeModuleInfo(std::span<const std::uint8_t> data, TelemetryView& view)
{
    const Fields f(data);
    // The second version part and the date are optional: when their fields are absent they become
    // empty, and GnssVersionText then omits them.
    if (const auto main = f.text(7, 5)) {
        view[I::GnssVersion].text
            = GnssVersionText(*main, f.text(12, 3).value_or(QString()), f.text(15, 12).value_or(QString()));
    }
    struct Text {
        I item;
        std::size_t offset;
        std::size_t size;
    };
    // The GSM type's field is six bytes: the seventh is its terminator.
    constexpr Text kTexts[] = {{I::GnssType, 36, 30},
                               {I::GsmType, 66, 6},
                               {I::GsmRevision, 73, 7},
                               {I::ModemImei, 80, 16},
                               {I::SimNumber, 96, 14}};
    for (const Text& t : kTexts) {
        if (const auto text = f.text(t.offset, t.size))
            view[t.item].text = *text;
    }
}

void DecodeLiveState(std::span<const std::uint8_t> data, TelemetryView& view)
{
    const Fields f(data);
    DecodePower(f, view);
    // The time is a 32-bit count of seconds, kept as a number and also shown in the window title.
    if (const auto time = f.u32(11)) {
        view.terminalTime = *time;
        view.title = kTelemetryTitle + QStringLiteral("  ") + TerminalDateTimeText(*time);
    }
    DecodeGnss(f, view);
    DecodeAccelerometer(f, view);
    DecodeGsm(f, view);
    DecodeInputsOutputs(f, view);
    DecodeOneWire(f, view);
    DecodeSerialSensors(f, view);
    DecodeStateAndRtk(f, view);
}

} // namespace orbel::telemetry
