/*
 * Table-driven tests of the configuration image codec. Each encode case sets a few controls on a
 * fresh SettingsModel, builds the image and compares the bytes at one offset. Each decode case
 * patches bytes into an image built from defaults, applies it to a model and checks the controls
 * it names. EncodeConfigImage is called directly only where the build must fail, so that the name
 * it returns can be checked. Offsets are byte positions in the image, and multi-byte numbers in
 * the expected arrays are stored low byte first.
 */
#include "ConfigTestSupport.h"

#include "config/io/ConfigImage.h"

#include <QVariant>

using namespace orbel::config;
using namespace orbel::config::test;

namespace {

// One encode expectation: the settings applied to a default model, then the bytes that must appear
// starting at offset.
struct EncodeCase {
    const char* title;
    std::vector<Setting> settings;
    // Byte position in the built image where expected starts; the comparison reads exactly
    // expected.size() bytes from here.
    int offset;
    QByteArray expected;
};

// Builds a byte array with one byte per integer, each narrowed to char, so B({0x80, 0x51}) gives
// the two bytes 80 51.
QByteArray B(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int b : bytes)
        out.append(char(b));
    return out;
}

// Returns text followed by zero bytes up to width, the shape of the fixed-size string fields. For
// example, the 17-character VIN in a width of 24 gets 7 trailing zeros. width must not be less
// than the text's length.
QByteArray Padded(const char* text, int width)
{
    QByteArray out(text);
    out.append(QByteArray(width - out.size(), '\0'));
    return out;
}

} // namespace

TEST(ConfigSectionsEncode, FieldsLandAtTheirOffsets)
{
    // Worked scalings from these cases: 86400 is 0x00015180, stored as 80 51 01 00. A distance of
    // 150 is stored as 15. 0,3 and 2,55 become 30 and 255, and 12,7 becomes 127. 655,35 becomes
    // 65535, both bytes full. -0,5 becomes -500, whose 16-bit two's complement is 0xFE0C. A ping
    // interval of 600 is 0x0258, and a threshold of 80 is stored as 800, 0x0320. Network entries
    // are 7 bytes apart, so entry 20 of the list at 344 starts at 344 + 19 * 7.
    const EncodeCase cases[] = {
        {"time group off clears both periods", {{"SendMessageTimeGroupBox", false}}, 40, QByteArray(8, '\0')},
        {"periods", {{"SendMessageIGNOnEdit", "86400"}, {"SendMessageIGNOffEdit", "5"}}, 40,
         B({0x80, 0x51, 0x01, 0, 5, 0, 0, 0})},
        {"distance stored in tens", {{"SendMessageDistanceTravelEdit", "150"}}, 48, B({15, 0})},
        {"course group off", {{"SendMessageCourseGroupBox", false}, {"CourseEdit", "90"}}, 50, B({0})},
        {"visible satellites alone are not sent", {{"SATCheckBox", true}, {"NSCheckBox", false}}, 53, B({0})},
        {"satellites with used systems", {{"SATCheckBox", true}, {"NSCheckBox", true}}, 53, B({0x18})},
        {"content bits", {{"AddLocationDataGroupBox", true}, {"PassengersCountersCheckBox", true},
                          {"FuncControlAcceleromCheckBox", true}}, 54, B({0x89})},
        {"accelerometer control off clears bit 3", {{"FuncControlAcceleromCheckBox", false}}, 54, B({0})},
        {"VIN of 17 characters", {{"numberTC", "XTA21099011234567"}}, 70, Padded("XTA21099011234567", 24)},
        {"fuel kinds", {{"DieselCheckBox", true}, {"HydrogenCheckBox", true}}, 95, B({0x22})},
        {"empty odometer edit leaves zero", {{"OdometrEdit", ""}}, 96, B({0, 0})},
        {"move time 0,3", {{"TimeFactMoveEdit", "0,3"}}, 145, B({30})},
        {"move time 2,55 exactly", {{"TimeFactMoveEdit", "2,55"}}, 145, B({255})},
        {"sharp acceleration", {{"ValueSharpAccelerationEdit", "12,7"}}, 140, B({127, 0})},
        {"access point with empty login and password", {}, 170, Padded("internet,,", 64)},
        {"server 10.1.2.3:9000",
         {{"IPTelematServer1MaskEdit", " 10.  1.  2.  3"}, {"PortTelematServer1MaskEdit", " 9000"}}, 234,
         Padded("010.001.002.003:09000", 32)},
        {"untouched server is zero digits", {}, 715, Padded("000.000.000.000:00000", 32)},
        {"ping off", {{"PingServerCheckBox", false}, {"IntervalPingSpinEdit", 600}}, 266, B({0, 0})},
        {"ping on", {{"PingServerCheckBox", true}, {"IntervalPingSpinEdit", 600}}, 266, B({0x58, 0x02})},
        {"roaming allowed is 1", {{"EnableGPRSRoumingSIM1CheckBox", false}}, 269, B({1})},
        {"MCC 250 MNC 1", {{"MCCEdit1", "250"}, {"MNCEdit1", "1"}}, 344, B({'2', '5', '0', ' ', ' ', '1', 0})},
        {"empty MCC leaves zeros", {{"MCCEdit20", ""}, {"MNCEdit20", "99"}}, 344 + 19 * 7,
         B({0, 0, 0, ' ', '9', '9', 0})},
        {"white list off", {{"WhiteListButton", "Отключена"}}, 343, B({0})},
        {"SMS lifetime unchecked", {{"TimeLiveSMSComandСheckBox", false}, {"TimeLiveSMSComandEdit", "9"}}, 621, B({0})},
        {"SMS lifetime checked", {{"TimeLiveSMSComandСheckBox", true}, {"TimeLiveSMSComandEdit", "9"}}, 621, B({9})},
        {"SMS password blanks", {{"ParolSMSMaskEdit", "12 4"}}, 617, B({'1', '2', '0', '4'})},
        {"empty PIN is four zero digits", {{"PIN1CodeMaskEdit", ""}}, 14, B({'0', '0', '0', '0', 1})},
        {"language code", {}, 622, B({95, 0, 0, 0})},
        {"balance 655,35 is the most the field holds", {{"ValueBalanceSIMEdit", "655,35"}}, 637, B({0xFF, 0xFF})},
        {"balance 2,55", {{"ValueBalanceSIMEdit", "2,55"}}, 637, B({255, 0})},
        {"offline with technological mode", {{"AssisteOfflineGroupBox", true}, {"TechnoModeCheckBox", true}}, 1288,
         B({2})},
        {"offline group off", {{"AssisteOfflineGroupBox", false}, {"TechnoModeCheckBox", true}}, 1288, B({0})},
        {"offline without technological mode", {{"AssisteOfflineGroupBox", true}}, 1288, B({1})},
        {"RTK server in 24 bytes", {{"RTKIPMaskEdit", "192.168.  0.  1"}, {"RTKPortMaskEdit", " 2101"}}, 1356,
         Padded("192.168.000.001:02101", 24)},
        {"GGA period only with its radio button",
         {{"MaxDistanceRadioButton", true}, {"TimeSendGGASpinEdit", 30}, {"MaxDistToBaseStationRTKEdit", 150}}, 1429,
         B({0, 1})},
        {"calibration -0,5", {{"CalibrationEdit", "-0,5"}}, 1432, B({0x0C, 0xFE})},
        {"DN addressing", {{"DNRadioButton", true}}, 1439, B({1})},
        {"base with averaging", {{"BaseAvrRadioButton", true}, {"EcefRadioButton", true}}, 3871, B({2, 1})},
        {"ECEF X typed with a point", {{"XcoordECEFEditText", "12.5"}}, 3873, B({0, 0, 0, 0, 0, 0, 0x29, 0x40})},
        {"ECEF X that is not a number", {{"XcoordECEFEditText", "1.2.3"}}, 3873, QByteArray(8, '\0')},
        {"empty averaging time", {{"TimeAvaregingEditText", ""}}, 3921, B({0, 0})},
        {"averaging time that is not an integer", {{"TimeAvaregingEditText", "abc"}}, 3921, B({0, 0})},
        {"board voltage 11,5", {{"BoardVoltageEconomModeEdit", "11,5"}}, 1498, B({115})},
        {"GSM in sleep mode only", {{"GSMSleepModeCheckBox", true}}, 1496, B({0, 2})},
        {"empty alarm interval", {{"IntervalMeterAlarmTestModeEdit", ""}}, 1481, B({0})},
        {"service off", {{"ERAButton", "Разрешить услугу ЭРА"}}, 1530, B({0, 0, 1, 0xD0, 0x07, 0x20, 0x03})},
        {"service on", {{"ERAButton", "Запретить услугу ЭРА"}}, 1530, B({1})},
        {"threshold 80 stored as 800", {{"PorogDAOffIGN_XEdit", "80"}}, 1543, B({0x20, 0x03})},
        {"black list entry", {{"MCCBLEdit3", "25"}, {"MNCBLEdit3", "020"}}, 1597 + 14, B({' ', '2', '5', '0', '2', '0', 0})},
    };
    // Each case starts from a fresh model, so the settings of one case cannot leak into the next.
    // Unset controls keep their defaults, which is why the access point and server cases with no
    // settings still expect text. Comparing hex strings prints both byte sequences side by side on
    // failure, with the case title.
    for (const EncodeCase& c : cases) {
        SettingsModel model;
        Set(model, c.settings);
        const ConfigImage image = Build(model);
        EXPECT_EQ(Bytes(image, c.offset, int(c.expected.size())).toHex(' '), c.expected.toHex(' ')) << c.title;
    }
}

// Each case holds one value that its field cannot represent: a decimal one step past 655,35, a
// course of 256 for a single byte, a period written with a point where a comma is expected, or
// text longer than its fixed field.
TEST(ConfigSectionsEncode, ValuesTheFieldCannotHoldAbortTheBuild)
{
    const std::vector<Setting> cases[] = {
        {{"ValueBalanceSIMEdit", "655,36"}},      // would wrap to 0
        {{"TimeOffGNSSEdit", "4294967296"}},      // 10 characters, more than 32 bits
        {{"CourseEdit", "256"}},
        {{"IntervalMeterAlarmTestModeEdit", "300"}},
        {{"CalibrationEdit", "32,768"}},
        {{"OdometrEdit", "12a"}},
        {{"TimeFactMoveEdit", "0.3"}},
        {{"TimeAvaregingEditText", "70000"}},
        {{"MaxDistToBaseStationRTKEdit", 25600}, {"MaxDistanceRadioButton", true}},
        {{"numberTC", "ABCDEFGHJKLMNPRSTUVWXYZ12"}},  // 25 characters in 24 bytes
        {{"TelephoneNumberOutCallEdit", "+7日本"}},
        {{"IPTelematServer1MaskEdit", "10.1.2.3"}},
        {{"PIN1CodeMaskEdit", "12a4"}},
        {{"MCCEdit1", "2500"}},
    };
    for (const auto& settings : cases) {
        SettingsModel model;
        Set(model, settings);
        ConfigImage image{};
        // A failed build is reported by the name of the offending control, which each case lists
        // first, so the returned name must equal that first setting's name.
        EXPECT_EQ(EncodeConfigImage(model, image), QString::fromUtf8(settings.front().first))
            << settings.front().first;
        // The image starts zeroed, and its last two bytes are checked to still be zero after the
        // failed build, so a failure leaves the end of the image unwritten.
        EXPECT_EQ(image[4094], 0);
        EXPECT_EQ(image[4095], 0);
    }
}

namespace {

// One decode expectation: byte patches over an image built from defaults, settings placed on the
// target model before applying, and the control values that must hold afterwards.
struct DecodeCase {
    const char* title;
    // Pairs of image offset and bytes, copied over the default image in order, so a later patch
    // overwrites an earlier one where they overlap.
    std::vector<std::pair<int, QByteArray>> patches;
    std::vector<Setting> before;   // model state before the apply
    // Only the controls listed here are checked; the others may take any value.
    std::vector<Setting> expected;
};

} // namespace

TEST(ConfigSectionsDecode, ControlsFollowTheirFields)
{
    // Cases with a non-empty before show which controls decoding leaves alone and which it
    // overrides. A zero ping interval unchecks the box but keeps the spin at 77, and a zero SMS
    // lifetime keeps the edit at 42. Zero periods, distances and courses uncheck their group and
    // put a fixed value such as 5, 10 or 20 in the edit. The access point field is split at commas
    // into point, login and password, and a 64-byte field with no terminator is read in full.
    const DecodeCase cases[] = {
        {"zero periods uncheck the group and show 5", {{40, QByteArray(8, '\0')}}, {},
         {{"SendMessageTimeGroupBox", false}, {"SendMessageIGNOnEdit", "5"}, {"SendMessageIGNOffEdit", "5"}}},
        {"one zero period is enough to uncheck", {{44, B({0, 0, 0, 0})}}, {},
         {{"SendMessageTimeGroupBox", false}, {"SendMessageIGNOnEdit", "5"}}},
        {"distance 15 shows 150", {{48, B({15, 0})}}, {},
         {{"SendMessageDistanceGroupBox", true}, {"SendMessageDistanceTravelEdit", "150"}}},
        {"zero distance", {{48, B({0, 0})}}, {},
         {{"SendMessageDistanceGroupBox", false}, {"SendMessageDistanceTravelEdit", "10"}}},
        {"zero course", {{50, B({0})}}, {}, {{"SendMessageCourseGroupBox", false}, {"CourseEdit", "20"}}},
        {"zero report", {{51, B({0})}}, {}, {{"ReportMessageGroupBox", false}, {"ReportMessageEdit", "24"}}},
        {"altitude other value leaves it", {{52, B({7})}}, {{"TransmitAltitudeCheckBox", true}},
         {{"TransmitAltitudeCheckBox", true}}},
        {"altitude 0 unchecks", {{52, B({0})}}, {{"TransmitAltitudeCheckBox", true}},
         {{"TransmitAltitudeCheckBox", false}}},
        {"bit 3 of 54 does not set the accelerometer box", {{54, B({0x08})}, {144, B({0})}}, {},
         {{"FuncControlAcceleromCheckBox", false}}},
        {"accelerometer box only for 1", {{144, B({2})}}, {}, {{"FuncControlAcceleromCheckBox", false}}},
        {"vehicle category outside the list selects nothing", {{94, B({14})}}, {}, {{"TypeTCComboBox", -1}}},
        {"scaled 30 shows 0,3", {{145, B({30})}}, {}, {{"TimeFactMoveEdit", "0,3"}}},
        {"access point without commas", {{170, Padded("abc", 64)}}, {{"LoginAPN_SIM1Edit", "x"}},
         {{"TochkaDostupaAPN_SIM1Edit", "abc"}, {"LoginAPN_SIM1Edit", ""}, {"ParrolAPN_SIM1Edit", ""}}},
        {"access point with one comma", {{170, Padded("apn,user", 64)}}, {},
         {{"TochkaDostupaAPN_SIM1Edit", "apn"}, {"LoginAPN_SIM1Edit", "user"}, {"ParrolAPN_SIM1Edit", ""}}},
        {"access point of 64 bytes without terminator", {{170, QByteArray(64, 'a')}}, {},
         {{"TochkaDostupaAPN_SIM1Edit", QString(64, u'a')}}},
        {"server text", {{234, Padded("010.001.002.003:09000", 32)}}, {},
         {{"IPTelematServer1MaskEdit", "010.001.002.003"}, {"PortTelematServer1MaskEdit", "09000"}}},
        {"untouched server shows the empty masks of a reset", {{715, Padded("000.000.000.000:00000", 32)}}, {},
         {{"IPTelematServer2MaskEdit", "   .   .   .   "}, {"PortTelematServer2MaskEdit", "     "}}},
        {"zero ping keeps the spin", {{266, B({0, 0})}}, {{"IntervalPingSpinEdit", 77}},
         {{"PingServerCheckBox", false}, {"IntervalPingSpinEdit", 77}}},
        {"state message only for 1", {{268, B({2})}}, {}, {{"SendCurrentStateCheckBox", false}}},
        {"roaming: 1 unchecks, other values check", {{269, B({1})}, {714, B({2})}}, {},
         {{"EnableGPRSRoumingSIM1CheckBox", false}, {"EnableGPRSRoumingSIM2CheckBox", true}}},
        {"white list any non-zero", {{343, B({5})}}, {{"WhiteListButton", "Отключена"}},
         {{"WhiteListButton", "Включена"}}},
        {"network entry keeps its blanks", {{344, B({'2', '5', '0', ' ', ' ', '1', 0})}}, {},
         {{"MCCEdit1", "250"}, {"MNCEdit1", "  1"}}},
        {"SMS lifetime zero keeps the edit", {{621, B({0})}}, {{"TimeLiveSMSComandEdit", "42"}},
         {{"TimeLiveSMSComandСheckBox", false}, {"TimeLiveSMSComandEdit", "42"}}},
        {"language stays on its entry", {{622, B({0, 0, 0, 0})}}, {}, {{"LanguageVoiceCommunicationComboBox", 0}}},
        {"zero balance period unchecks the group, keeps the spin", {{636, B({0})}},
         {{"BalansGroupBox", true}, {"PeriodCheckBalanceSpinEdit", 12}},
         {{"BalansGroupBox", false}, {"PeriodCheckBalanceSpinEdit", 12}}},
        {"balance period checks the group", {{636, B({6})}}, {},
         {{"BalansGroupBox", true}, {"PeriodCheckBalanceSpinEdit", 6}}},
        {"offline mode 3 unchecks both", {{1288, B({3})}}, {{"AssisteOfflineGroupBox", true}},
         {{"AssisteOfflineGroupBox", false}, {"TechnoModeCheckBox", false}}},
        {"offline mode 1", {{1288, B({1})}}, {{"TechnoModeCheckBox", true}},
         {{"AssisteOfflineGroupBox", true}, {"TechnoModeCheckBox", false}}},
        {"GGA zero: radio off, spin shows 0", {{1429, B({0, 1})}}, {},
         {{"PeriodicallyRadioButton", false}, {"TimeSendGGASpinEdit", 0}, {"MaxDistanceRadioButton", true},
          {"MaxDistToBaseStationRTKEdit", 100}}},
        {"calibration 0xFE0C", {{1432, B({0x0C, 0xFE})}}, {}, {{"CalibrationEdit", "-0,5"}}},
        {"DN code other than 1 selects IP", {{1439, B({7})}}, {{"DNRadioButton", true}},
         {{"IpAddressRadioButton", true}, {"DNRadioButton", false}}},
        {"unknown RTK mode is Rover", {{3871, B({9, 1})}}, {{"BaseRadioButton", true}},
         {{"RoverRadioButton", true}, {"BaseRadioButton", false}, {"EcefRadioButton", true}}},
        {"double with the comma", {{3873, B({0, 0, 0, 0, 0, 0, 0x29, 0x40})}}, {}, {{"XcoordECEFEditText", "12,5"}}},
        {"zero averaging time shows 0", {{3921, B({0, 0})}}, {}, {{"TimeAvaregingEditText", "0"}}},
        {"board voltage 115", {{1498, B({115})}}, {}, {{"BoardVoltageEconomModeEdit", "11,5"}}},
        {"service on only for 1", {{1530, B({2})}}, {{"ERAButton", "Запретить услугу ЭРА"}},
         {{"ERAButton", "Разрешить услугу ЭРА"}}},
        {"threshold 800 shows 80", {{1535, B({0x20, 0x03})}}, {}, {{"PorogDAOnIGN_XEdit", "80"}}},
        {"crash sensor flags", {{1531, B({3, 0})}}, {},
         {{"UseInAccelerometerRadioButton", true}, {"ExternalSensorRadioButton", false}}},
    };
    for (const DecodeCase& c : cases) {
        SettingsModel source;
        // The image is built from a default model, so every field that is not patched holds what a
        // default encode gives rather than zeros.
        ConfigImage image = Build(source);
        for (const auto& [offset, bytes] : c.patches)
            std::copy(bytes.begin(), bytes.end(), image.begin() + offset);
        SettingsModel model;
        Set(model, c.before);
        // The target model is separate from the source and carries only the before settings, so
        // the checks see what decoding changed.
        ApplyConfigImage(model, image);
        for (const auto& [name, value] : c.expected)
            EXPECT_EQ(model.value(model.indexOf(QString::fromUtf8(name))), value) << c.title << ": " << name;
    }
}

// Decoding the service byte also colours the button: 1 gives red and 0 gives blue. Applying twice
// to one model shows the colour follows the latest image.
TEST(ConfigSectionsDecode, ServiceButtonShowsItsColour)
{
    SettingsModel model;
    ConfigImage image = Build(model);
    image[1530] = 1;
    ApplyConfigImage(model, image);
    EXPECT_EQ(model.control("ERAButton").color, "red");
    image[1530] = 0;
    ApplyConfigImage(model, image);
    EXPECT_EQ(model.control("ERAButton").color, "blue");
}
