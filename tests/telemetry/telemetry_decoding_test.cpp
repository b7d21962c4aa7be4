/*
 * Checks the decoders that turn raw terminal replies into a TelemetryView: DecodeLiveState for the
 * live-state reply, DecodeModuleInfo for the module information reply, and TelemetryEntries and
 * TelemetryJsonLine for exporting a decoded view. Replies are built byte by byte with LiveState,
 * whose offsets follow the reply layout. Expect names only the parts of a line a case cares about,
 * and Check compares just those. A view is often reused across decodes to show which lines a reply
 * leaves as they were.
 */
#include "telemetry/TelemetryDecoding.h"
#include "telemetry/TelemetryJson.h"

#include "eventlog/QtPrinters.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace orbel::telemetry {
namespace {

using I = TelemetryItem;
using C = LineColour;

// A live state reply without its code byte; put() takes the offsets of the
// reply's layout, which count the code at 0.
struct LiveState {
    // 134 bytes, enough for the highest offset used, 134, which holds the RTK state.
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(134, 0);

    // Writes value little-endian over size bytes from offset. at() throws for an offset past the
    // end, and offset 0 wraps round to a huge index and throws as well.
    LiveState& put(std::size_t offset, std::uint64_t value, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i)
            bytes.at(offset - 1 + i) = std::uint8_t(value >> (8 * i));
        return *this;
    }
    // Copies the bytes as given, for identifiers and texts whose order is not that of a
    // little-endian number.
    LiveState& put(std::size_t offset, std::initializer_list<std::uint8_t> raw)
    {
        std::size_t at = offset - 1;
        for (const std::uint8_t b : raw)
            bytes.at(at++) = b;
        return *this;
    }
};

// An unset field is not checked, so a case states only what it means to test.
struct Expect {
    I item;
    std::optional<QString> text = std::nullopt;
    std::optional<bool> enabled = std::nullopt;
    std::optional<C> caption = std::nullopt;
    std::optional<C> value = std::nullopt;
};

void Check(const TelemetryView& view, const Expect& e)
{
    const TelemetryLine& line = view[e.item];
    // The caption goes with each failure, so a case that checks many lines shows which one failed.
    const std::string name = InfoOf(e.item).caption;
    if (e.text) {
        EXPECT_EQ(line.text, *e.text) << name;
    }
    if (e.enabled) {
        EXPECT_EQ(line.enabled, *e.enabled) << name;
    }
    if (e.caption) {
        EXPECT_EQ(int(line.captionColour), int(*e.caption)) << name;
    }
    if (e.value) {
        EXPECT_EQ(int(line.textColour), int(*e.value)) << name;
    }
}

// Expected texts hold Cyrillic and symbols such as ° and ², so they are read as UTF-8.
QString S(const char* text) { return QString::fromUtf8(text); }

TEST(TelemetryLiveState, LinesOfTheWindow)
{
    struct Case {
        const char* name;
        std::function<void(LiveState&)> reply;
        std::vector<Expect> expect;
    };
    // Worked numbers from the cases. Latitude -337525000 is -33.7525°, that is 33° and 0.7525 × 60
    // = 45.15 minutes, south. Supply 13800 mV reads 13.8 В, and battery temperature 235 reads 23.5
    // °C, so it is in tenths, while 0xFFFF reads n/a. Acceleration 0xFF38 taken as signed is -200,
    // read as -2.0 м/с² in hundredths. The not-registered case sets the same home and GPRS bits as
    // the first network case but lacks 0x02, and every network line then reads off.
    const Case cases[] = {
        {"southern latitude, zero longitude",
         [](LiveState& r) { r.put(15, std::uint32_t(-337525000), 4).put(19, 0, 4); },
         {{I::Latitude, S("33° 45.1500S")}, {I::Longitude, S("0° 0.0000E")}}},
        {"western longitude", [](LiveState& r) { r.put(19, std::uint32_t(-1), 4); }, {{I::Longitude, S("0° 0.0000W")}}},
        {"battery temperature not available", [](LiveState& r) { r.put(7, 0xFFFF, 2); },
         {{I::BatteryTemperature, S("n/a")}}},
        {"power group", [](LiveState& r) { r.put(1, 13800, 2).put(3, 4120, 2).put(5, 360, 2).put(7, 235, 2).put(9, 0x02, 1); },
         {{I::Supply, S("13.8 В")}, {I::Battery, S("4.1 В")}, {I::BatteryCurrent, S("0.4 А")},
          {I::BatteryTemperature, S("23.5 °C")}, {I::BatteryConnected, {}, false}, {I::BatteryCharging, {}, true}}},
        {"negative acceleration, motion", [](LiveState& r) { r.put(39, 0xFF38, 2).put(43, 981, 2).put(45, 1, 1); },
         {{I::AccelX, S("-2.0 м/с²")}, {I::AccelZ, S("9.8 м/с²")}, {I::Motion, S("движение")}}},
        {"GNSS numbers and flags",
         [](LiveState& r) {
             // Height -1250 reads -12.5 м and speed 6000 reads 60.0 км/ч, both in hundredths.
             // Course 35999 is 359.99 and shows as 360.0 after rounding to one decimal.
             r.put(23, std::uint32_t(-1250), 4).put(30, 6000, 4).put(34, 35999, 4).put(38, 4, 1);
             // The three satellite counts start at offset 27. The flag byte at offset 10 lights
             // power and assisted and leaves antenna and differential off.
             r.put(27, {9, 7, 0}).put(10, 0x01 | 0x08 | 0x40, 1);
         },
         {{I::Height, S("-12.5 м")}, {I::Speed, S("60.0 км/ч")}, {I::Course, S("360.0 °")}, {I::FixStatus, S("RTK FIX")},
          {I::GnssPower, {}, true}, {I::GnssAntenna, {}, false}, {I::GnssDifferential, {}, false},
          {I::GnssAssisted, {}, true}, {I::GpsSatellites, S("9"), false}, {I::GlonassSatellites, S("7"), true},
          {I::SbasSatellites, S("0"), false}}},
        {"registered, home network, 3G, GPRS", [](LiveState& r) { r.put(46, 0x01 | 0x02 | 0x08 | 0x20, 1); },
         {{I::Sim1, {}, true}, {I::Sim2, {}, false}, {I::Online, {}, true}, {I::HomeNetwork, {}, true},
          {I::Roaming, {}, false}, {I::NetworkType, S("3G"), true}, {I::Gprs, {}, true}}},
        {"roaming reads 2G, disabled", [](LiveState& r) { r.put(46, 0x10 | 0x02 | 0x04 | 0x20, 1); },
         {{I::Sim2, {}, true}, {I::Roaming, {}, true}, {I::HomeNetwork, {}, false}, {I::NetworkType, S("2G"), false},
          {I::Gprs, {}, false}}},
        {"not registered", [](LiveState& r) { r.put(46, 0x08 | 0x20 | 0x04, 1); },
         {{I::Online, {}, false}, {I::HomeNetwork, {}, false}, {I::Roaming, {}, false}, {I::Gprs, {}, false},
          {I::NetworkType, S("2G"), false}}},
        {"digital inputs and outputs", [](LiveState& r) { r.put(47, 0x83, 1).put(48, 0x81, 1).put(53, 0x03, 1).put(54, 0x0A, 1); },
         {{I::Ignition, {}, {}, C::Blue}, {I::Input1, {}, {}, C::GreyText}, {I::Input2, {}, {}, C::LightGrey},
          {I::Input7, {}, {}, C::Blue}, {I::Output1, {}, {}, C::GreyText}, {I::Output2, {}, {}, C::Blue},
          {I::Output4, {}, {}, C::LightGrey}}},
        {"counting inputs", [](LiveState& r) { r.put(49, 0xFFFF, 2).put(51, 4321, 2); },
         {{I::Counter1, S("0"), {}, C::LightGrey, C::LightGrey}, {I::Counter2, S("4321"), {}, C::Black, C::Blue}}},
        {"analog inputs", [](LiveState& r) { r.put(55, 0x11, 1).put(56, 12000, 2).put(58, 77, 2).put(64, 65535, 2); },
         {{I::Analog1, S("12000"), {}, C::Black, C::Blue}, {I::Analog2, S("0"), {}, C::LightGrey, C::LightGrey},
          {I::Analog5, S("65535"), {}, C::Black, C::Blue}}},
        {"iButton present",
         [](LiveState& r) { r.put(66, 0x01 | 0x04, 1).put(67, {0x01, 0xA2, 0xB3, 0xC4, 0xD5, 0xE6, 0xF7, 0x08}); },
         {{I::OneWire1, S("E6D5C4B3A201"), {}, C::Black, C::Blue}, {I::OneWire1Value, {}, {}, {}, C::LightGrey},
          {I::OneWireValueHeader, {}, {}, C::LightGrey}, {I::OneWire2, S(""), {}, C::LightGrey, C::LightGrey}}},
        {"temperature sensors 1 and 3",
         [](LiveState& r) {
             // The first six identifier bytes show in reverse order, so 28 01 02 03 04 05 gives
             // "050403020128". The value -35 is in tenths and reads "-3.5".
             r.put(66, 0x02 | 0x08, 1).put(67, {0x28, 1, 2, 3, 4, 5, 6, 7}).put(75, std::uint16_t(-35), 2);
             // Sensor 3's value 1234 reads "123.4", while sensor 2, not flagged, stays grey on
             // both sides.
             r.put(87, {0x28, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0, 0}).put(95, 1234, 2);
         },
         {{I::OneWire1, S("050403020128"), {}, C::Black, C::Blue}, {I::OneWire1Value, S("-3.5"), {}, C::Black, C::Blue},
          {I::OneWire2, {}, {}, C::LightGrey, C::LightGrey}, {I::OneWire3Value, S("123.4"), {}, C::Black, C::Blue},
          {I::OneWireValueHeader, {}, {}, C::Black}}},
        {"RS-485 sensor 2", [](LiveState& r) { r.put(97, 0x08, 1).put(103, 0x1F, 1).put(104, 1234, 2); },
         {{I::Rs485Address2, S("1Fh"), true}, {I::Rs485Value2, S("1234"), true}, {I::Rs485Address1, S(""), false},
          {I::Rs485Value1, S(""), false}}},
        {"RS-232 sensor mode", [](LiveState& r) { r.put(97, 0x01, 1).put(98, 555, 2); },
         {{I::Rs232Data, {}, false}, {I::Rs232Sensor, S("555"), true}}},
        {"RS-232 data mode", [](LiveState& r) { r.put(97, 0x03, 1); }, {{I::Rs232Data, {}, true}, {I::Rs232Sensor, {}, false}}},
        {"working mode and ISN", [](LiveState& r) {
             // The working mode code sits at offset 116 and the ISN text follows from offset 117.
             r.put(116, 6, 1).put(117, {'I', 'S', 'N', '4', '2'});
         },
         {{I::WorkingMode, S("Экстренный вызов")}, {I::Isn, S("ISN42")}}},
    };
    // Each case starts from an all-zero reply and a fresh view, so anything it does not set
    // decodes from zero bytes.
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the case name to every failure inside the loop, including those raised
        // in Check.
        SCOPED_TRACE(c.name);
        LiveState reply;
        c.reply(reply);
        TelemetryView view;
        DecodeLiveState(reply.bytes, view);
        for (const Expect& e : c.expect)
            Check(view, e);
    }
}

TEST(TelemetryLiveState, UnknownCodesKeepTheirLines)
{
    TelemetryView view;
    LiveState known;
    known.put(38, 6, 1).put(45, 0, 1).put(116, 11, 1);
    DecodeLiveState(known.bytes, view);
    LiveState unknown;
    // Codes 5, 2 and 12 have no text, so the second decode keeps the lines set by the first reply
    // instead of blanking them.
    unknown.put(38, 5, 1).put(45, 2, 1).put(116, 12, 1);
    DecodeLiveState(unknown.bytes, view);
    EXPECT_EQ(view[I::FixStatus].text, "DR");
    EXPECT_EQ(view[I::Motion].text, S("стоп"));
    EXPECT_EQ(view[I::WorkingMode].text, S("Энергосберегающий №2"));
}

TEST(TelemetryLiveState, RtkLabelsByState)
{
    struct Case {
        int state;
        bool roverEnabled;
        C rover;
        bool baseEnabled;
        C base;
    };
    const Case cases[] = {
        {0, true, C::LightGrey, true, C::LightGrey}, {1, false, C::Blue, true, C::LightGrey},
        {9, true, C::Blue, true, C::LightGrey},      {3, true, C::LightGrey, true, C::Red},
        {7, true, C::LightGrey, false, C::Blue},     {15, true, C::LightGrey, true, C::Blue},
        {2, true, C::LightGrey, true, C::LightGrey},
    };
    // The view is shared across cases. State 2 after 15 reads grey and enabled again, so each
    // state sets both labels in full.
    TelemetryView view;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        LiveState reply;
        // The RTK state is the last byte of the reply.
        reply.put(134, std::uint64_t(c.state), 1);
        DecodeLiveState(reply.bytes, view);
        Check(view, {I::RtkRover, {}, c.roverEnabled, c.rover});
        Check(view, {I::RtkBase, {}, c.baseEnabled, c.base});
    }
}

TEST(TelemetryLiveState, CaptionCarriesTheTerminalsTime)
{
    TelemetryView view;
    // Before any reply the title is the bare caption; a decoded time is added after two spaces.
    EXPECT_EQ(view.title, S("Телеметрия"));
    LiveState reply;
    reply.put(11, 1765584000 + 3 * 3600 + 25 * 60 + 7, 4); // 13.12.2025 03:25:07 UTC
    DecodeLiveState(reply.bytes, view);
    EXPECT_EQ(view.title, S("Телеметрия  13.12.2025 03:25:07"));
}

// A short reply updates what it holds and reads nothing past its end.
TEST(TelemetryLiveState, ShortReplyKeepsWhatItDoesNotHold)
{
    LiveState full;
    // The full reply also sets RS-485 sensor 1 with address 0x10, whose line must survive the
    // shorter reply.
    full.put(1, 12000, 2).put(15, 557512345, 4).put(97, 0x04, 1).put(100, {0x10, 0x01, 0x00});
    TelemetryView view;
    DecodeLiveState(full.bytes, view);
    LiveState shorter;
    shorter.put(1, 14000, 2).put(15, 1, 4);
    shorter.bytes.resize(17); // latitude needs 18
    DecodeLiveState(shorter.bytes, view);
    EXPECT_EQ(view[I::Supply].text, S("14.0 В"));
    // Latitude 557512345 is 55.7512345°, that is 55° and 0.7512345 × 60 ≈ 45.0741 minutes north,
    // kept from the full reply.
    EXPECT_EQ(view[I::Latitude].text, S("55° 45.0741N"));
    EXPECT_EQ(view[I::Rs485Address1].text, S("10h"));
    // An empty reply changes no line.
    DecodeLiveState({}, view);
    EXPECT_EQ(view[I::Supply].text, S("14.0 В"));
}

TEST(TelemetryModuleInfo, TextsAndVersion)
{
    std::vector<std::uint8_t> reply(109, 0);
    // Offsets count from 1 here as well. Texts are copied without terminators, and the zero bytes
    // around them end each field.
    const auto put = [&](std::size_t offset, const QByteArray& text) {
        std::copy(text.begin(), text.end(), reply.begin() + std::ptrdiff_t(offset - 1));
    };
    put(7, "0123");
    put(12, "45");
    put(15, "12.11.2026");
    put(36, "ML8088sE");
    put(66, "SIM800C"); // seven characters: the seventh falls on the terminator
    put(73, "R14.18");
    put(80, "861234567890123");
    put(96, "+79161234567");
    TelemetryView view;
    DecodeModuleInfo(reply, view);
    // The main part "0123" splits into 01.23, the second part follows after another dot, and the
    // date follows after " от ".
    Check(view, {I::GnssVersion, S("01.23.45 от 12.11.2026")});
    Check(view, {I::GnssType, S("ML8088sE")});
    Check(view, {I::GsmType, S("SIM800")});
    Check(view, {I::GsmRevision, S("R14.18")});
    Check(view, {I::ModemImei, S("861234567890123")});
    Check(view, {I::SimNumber, S("+79161234567")});
}

TEST(TelemetryModuleInfo, VersionParts)
{
    struct Case {
        const char* main;
        const char* second;
        const char* date;
        const char* text;
    };
    // A four-digit main part becomes two pairs, while "123" and "12345" stay whole, with the
    // second part after a dot when present. Empty parts are left out, and all parts empty give "".
    const Case cases[] = {
        {"0123", "45", "12.11.2026", "01.23.45 от 12.11.2026"},
        {"123", "", "", "123"},
        {"12345", "6", "", "12345.6"},
        {"1234", "", "01.01.2026", "12.34 от 01.01.2026"},
        {"", "", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GnssVersionText(S(c.main), S(c.second), S(c.date)), S(c.text)) << c.main;
}

// Fields that fill their bytes without a terminator stop at the field, and at
// the end of a reply that is shorter than its layout.
TEST(TelemetryModuleInfo, UnterminatedTextsStayInsideTheReply)
{
    // Every byte is 'A', so no field has a terminator and each text runs to the end of its own
    // field: 30 characters for the GNSS type, 6 for the GSM type and 14 for the SIM number.
    std::vector<std::uint8_t> reply(109, 'A');
    TelemetryView view;
    DecodeModuleInfo(reply, view);
    EXPECT_EQ(view[I::GnssType].text, QString(30, u'A'));
    EXPECT_EQ(view[I::GsmType].text, QString(6, u'A'));
    EXPECT_EQ(view[I::SimNumber].text, QString(14, u'A'));
    // The five-character main part is not split into pairs. It is followed by three characters and
    // by the full twelve-byte date field.
    EXPECT_EQ(view[I::GnssVersion].text, S("AAAAA.AAA от AAAAAAAAAAAA"));
    reply.resize(97);
    DecodeModuleInfo(reply, view);
    // Cut to 97 bytes, the SIM number field starting at offset 96 keeps only bytes 96 and 97, two
    // characters.
    EXPECT_EQ(view[I::SimNumber].text, QString(2, u'A'));
}

TEST(TelemetryJson, KeysAreUniqueCaptionsInWindowOrder)
{
    TelemetryView view;
    LiveState reply;
    reply.put(11, 1765584000, 4).put(1, 12300, 2).put(47, 0x01, 1).put(48, 0x01, 1).put(55, 0x01, 1).put(56, 77, 2);
    // RS-485 sensor 1 gets address 0x1F and value bytes D2 04, read little-endian as 1234. The
    // 0x01 flag with 9 at offset 98 fills the RS-232 sensor line.
    reply.put(49, 0xFFFF, 2).put(97, 0x04 | 0x01, 1).put(98, 9, 2).put(100, {0x1F, 0xD2, 0x04}).put(9, 0x01, 1);
    DecodeLiveState(reply.bytes, view);
    // Entries follow window order and begin with the title.
    const QList<TelemetryEntry> entries = TelemetryEntries(view);
    QSet<QString> keys;
    for (const TelemetryEntry& e : entries)
        keys.insert(e.key);
    EXPECT_EQ(keys.size(), entries.size());
    EXPECT_EQ(entries.first().key, S("Телеметрия"));

    // The JSON line has one member per entry. Off or absent lines become null, a lit flag becomes
    // true, and colour-only lines give a colour name such as "lightgrey".
    const QJsonObject json = QJsonDocument::fromJson(TelemetryJsonLine(view)).object();
    EXPECT_EQ(json.size(), entries.size());
    // Time 1765584000 is 13.12.2025 00:00:00, the same stamp the caption test starts from.
    EXPECT_EQ(json[S("Телеметрия")].toString(), S("13.12.2025 00:00:00"));
    EXPECT_EQ(json[S("Бортовое напряжение")].toString(), S("12.3 В"));
    EXPECT_EQ(json[S("Подкл. АКБ")], QJsonValue(true));
    EXPECT_EQ(json[S("Зажиг.")], QJsonValue(true));
    EXPECT_EQ(json[S("Дискретные входы / Вход 1")], QJsonValue(QJsonValue::Null));
    EXPECT_EQ(json[S("Аналоговые входы / Вход 1")].toString(), S("77"));
    // Counter value 0xFFFF means no count, as in the counting-inputs case, so the entry is null.
    EXPECT_EQ(json[S("Счетный вход 1")], QJsonValue(QJsonValue::Null));
    EXPECT_EQ(json[S("Датчик 1 / Адрес")].toString(), S("1Fh"));
    EXPECT_EQ(json[S("Датчик 1 / Значение")].toString(), S("1234"));
    EXPECT_EQ(json[S("Датчик 2 / Адрес")], QJsonValue(QJsonValue::Null));
    EXPECT_EQ(json[S("Датчик")].toString(), S("9"));
    EXPECT_EQ(json[S("GPS")].isNull(), true);
    EXPECT_EQ(json[S("RTK Rover")].toString(), S("lightgrey"));
    EXPECT_TRUE(json.contains(S("Режим работы")));
}

} // namespace
} // namespace orbel::telemetry
