#include "FormTestSupport.h"

#include "config/io/SettingsJson.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace orbel::config;
using orbel::TerminalModel;
using namespace orbel::config::test;

namespace {

// Every box the pages tick or clear from other settings.
const QStringList kDerivedBoxes{
    "AnalogDigicCheckBox",     "LiquidLevelSensorCheckBox", "PassengersCountersCheckBox", "OptionalDataCheckBox2",
    "OptionalDataCheckBox3",   "OptionalDataCheckBox4",     "OptionalDataCheckBox5",      "ValueCounterInCheckBox",
    "OptionalDataCheckBox11",  "OptionalDataCheckBox12",    "OptionalDataCheckBox13",     "EventSattelitCheckBox17",
    "EventSattelitCheckBox14", "SendDataGeoZoneCheckBox1",  "SendDataGeoZoneCheckBox2",   "SendDataGeoZoneCheckBox3",
    "SendDataGeoZoneCheckBox4",
};

QString Import(FormFixture& f, const char* settings)
{
    const QJsonObject json{{"settings", QJsonDocument::fromJson(settings).object()}};
    return SettingsFromJson(f.form, json, TerminalModel::Other);
}

QString Ticked(const SettingsModel& model)
{
    QStringList ticked;
    for (const QString& box : kDerivedBoxes)
        if (model.checked(box))
            ticked << box;
    return ticked.join(u' ');
}

// The same document chosen on the pages, setting by setting in the order the import sets them.
void ChooseOnPages(FormFixture& f, const char* settings)
{
    const QJsonObject json = QJsonDocument::fromJson(settings).object();
    std::map<int, QString> byIndex;
    for (auto it = json.begin(); it != json.end(); ++it)
        byIndex[f.model.indexOf(it.key())] = it.key();
    for (const auto& [i, name] : byIndex) {
        const QJsonValue value = json.value(name);
        if (!value.isBool())
            f.form.select(name, value.toString());
        else if (f.model.checked(name) != value.toBool())
            f.form.click(name);
    }
}

bool GivesDerivedBox(const char* settings)
{
    const QJsonObject json = QJsonDocument::fromJson(settings).object();
    return std::any_of(kDerivedBoxes.begin(), kDerivedBoxes.end(),
                       [&](const QString& box) { return json.contains(box); });
}

} // namespace

// A setting given without the boxes the pages derive from it ticks or clears
// them as the page would; boxes given in the same document stay as given.
TEST(SettingsJson, BoxesDerivedFromGivenSettings)
{
    struct Case {
        const char* json;
        const char* box;
        bool checked;
    };
    const Case cases[] = {
        {R"({"DigitalInCheckBox6": true})", "ValueCounterInCheckBox", true},
        {R"({"DigitalInCheckBox6": true, "ValueCounterInCheckBox": false})", "ValueCounterInCheckBox", false},
        {R"({"UseDigOutCheckBox2": true})", "AnalogDigicCheckBox", true},
        {R"({"InterfaceCOM2ComboBox": "Датчик уровня топлива"})", "LiquidLevelSensorCheckBox", true},
        {R"({"ConnectedSensorCheckBox2": true, "UseSensorRS485ComboBox2": "Датчик пассажиропотока"})",
         "PassengersCountersCheckBox", true},
        {R"({"UseDigInComboBox6": "- не определено - ", "UseDigInComboBox7": "- не определено - ",
             "OptionalDataCheckBox11": true})", "OptionalDataCheckBox11", true},
        {R"({"WireGroupBox": true, "UseWireSensorGroupBox2": true, "EventSattelitCheckBox17": true})",
         "EventSattelitCheckBox17", true},
        {R"({"WireGroupBox": true, "UseWireSensorGroupBox2": false})", "EventSattelitCheckBox17", false},
    };
    for (const Case& c : cases) {
        FormFixture f;
        ResetToDefaultsForTest(f, TerminalModel::Other);
        const QJsonObject json{{"settings", QJsonDocument::fromJson(c.json).object()}};
        ASSERT_EQ(SettingsFromJson(f.form, json, {}), QString()) << c.json;
        EXPECT_EQ(f.model.checked(QString::fromLatin1(c.box)), c.checked) << c.json;
    }
    // Without the box in the document the counting entries decide it.
    FormFixture f;
    ResetToDefaultsForTest(f, TerminalModel::Other);
    f.model.setChecked(CheckCtl<"OptionalDataCheckBox11">, true);
    const QJsonObject json{{"settings", QJsonObject{{"UseDigInComboBox6", "- не определено - "},
                                                    {"UseDigInComboBox7", "- не определено - "}}}};
    ASSERT_EQ(SettingsFromJson(f.form, json, {}), QString());
    EXPECT_FALSE(f.model.checked(CheckCtl<"OptionalDataCheckBox11">));
}

// A document that gives some of the settings a derived box follows, with and
// without the box: the boxes the import leaves ticked, over a start imported
// first. Sources beyond those a box follows (inputs 1 to 3, RS-485 sensor 5,
// the key group) leave it as it was. Where the document gives no derived box
// the import ends where choosing its settings on the pages ends.
TEST(SettingsJsonDerivedBoxes, ImportTicksOrClearsTheBoxesOfTheGivenSettings)
{
    struct Case {
        const char* start;
        const char* document;
        const char* ticked; // the derived boxes ticked after the import
    };
    const Case cases[] = {
        // Analog or output data.
        {"{}", R"({"UseDigOutCheckBox2": true})", "AnalogDigicCheckBox"},
        {R"({"UseDigOutCheckBox2": true})", R"({"UseDigOutCheckBox2": false})", ""},
        {"{}", R"({"UseDigOutCheckBox2": true, "AnalogDigicCheckBox": false})", ""},
        // Fuel level sensors: a port device, RS-485 sensor 5.
        {"{}", R"({"InterfaceCOM2ComboBox": "Датчик уровня топлива"})", "LiquidLevelSensorCheckBox"},
        {"{}", R"({"ConnectedSensorCheckBox5": true})", "LiquidLevelSensorCheckBox"},
        // Passenger counters.
        {"{}", R"({"ConnectedSensorCheckBox5": true, "UseSensorRS485ComboBox5": "Датчик пассажиропотока"})",
         "PassengersCountersCheckBox"},
        // Fuel level data of RS-485 sensors 1 to 4.
        {R"({"ConnectedSensorCheckBox1": true, "OptionalDataCheckBox2": true})",
         R"({"UseSensorRS485ComboBox1": "Датчик PAYD"})", ""},
        {R"({"ConnectedSensorCheckBox1": true, "OptionalDataCheckBox2": true})",
         R"({"ConnectedSensorCheckBox1": false})", ""},
        {R"({"ConnectedSensorCheckBox1": true, "OptionalDataCheckBox2": true})",
         R"({"UseSensorRS485ComboBox1": "Датчик PAYD", "OptionalDataCheckBox2": true})", "OptionalDataCheckBox2"},
        {R"({"ConnectedSensorCheckBox2": true, "UseSensorRS485ComboBox2": "Датчик PAYD"})",
         R"({"UseSensorRS485ComboBox2": "Датчик уровня топлива"})", "LiquidLevelSensorCheckBox"},
        {R"({"ConnectedSensorCheckBox1": true, "OptionalDataCheckBox2": true})",
         R"({"ConnectedSensorCheckBox5": true, "UseSensorRS485ComboBox5": "Датчик пассажиропотока"})",
         "LiquidLevelSensorCheckBox PassengersCountersCheckBox OptionalDataCheckBox2"},
        {R"({"ConnectedSensorCheckBox1": true, "OptionalDataCheckBox2": true})",
         R"({"ConnectedSensorCheckBox5": false})", "LiquidLevelSensorCheckBox OptionalDataCheckBox2"},
        // Counting inputs 4 to 7: a check box, a list without its check box.
        {"{}", R"({"DigitalInCheckBox6": true})", "ValueCounterInCheckBox"},
        {R"({"DigitalInCheckBox7": true, "UseDigInComboBox7": "- не определено - "})",
         R"({"UseDigInComboBox7": "счетный вход 2"})", "ValueCounterInCheckBox"},
        {R"({"UseDigInComboBox7": "- не определено - "})", R"({"UseDigInComboBox7": "счетный вход 2"})", ""},
        {R"({"DigitalInCheckBox1": true})", R"({"UseDigInComboBox1": "счетный вход 1"})", ""},
        {R"({"DigitalInCheckBox6": true})", R"({"DigitalInCheckBox1": true})", "ValueCounterInCheckBox"},
        {R"({"DigitalInCheckBox6": true})", R"j({"UseDigInComboBox1": "концевик (двери)"})j", "ValueCounterInCheckBox"},
        {R"({"DigitalInCheckBox6": true})", R"({"UseDigInComboBox6": "- не определено - "})", ""},
        // Counting data of the two counting entries.
        {R"({"OptionalDataCheckBox11": true, "OptionalDataCheckBox12": true, "OptionalDataCheckBox13": true})",
         R"({"UseDigInComboBox6": "- не определено - "})", "OptionalDataCheckBox12"},
        {R"({"OptionalDataCheckBox11": true, "OptionalDataCheckBox12": true, "OptionalDataCheckBox13": true})",
         R"j({"UseDigInComboBox1": "концевик (двери)"})j",
         "OptionalDataCheckBox11 OptionalDataCheckBox12 OptionalDataCheckBox13"},
        {R"({"OptionalDataCheckBox11": true, "OptionalDataCheckBox12": true, "OptionalDataCheckBox13": true})",
         R"({"UseDigInComboBox6": "- не определено - ", "OptionalDataCheckBox11": true})",
         "OptionalDataCheckBox11 OptionalDataCheckBox12 OptionalDataCheckBox13"},
        // 1-Wire temperature sensors, and the key group that excludes them.
        {R"({"WireGroupBox": true, "UseWireSensorGroupBox2": true, "EventSattelitCheckBox17": true})",
         R"({"UseWireSensorGroupBox2": false})", ""},
        {R"({"WireGroupBox": true, "UseWireSensorGroupBox2": true, "EventSattelitCheckBox17": true})",
         R"({"UseWireSensorGroupBox1": true})", "EventSattelitCheckBox17"},
        {R"({"WireGroupBox": true, "UseWireSensorGroupBox2": true, "EventSattelitCheckBox17": true})",
         R"({"iButtonGroupBox": true})", "EventSattelitCheckBox17"},
        // Geozones: a zone beyond the first, the last zone (no RTK box), a zone's RTK box.
        {R"({"NumberGeoZoneCheckBox3": true, "EventSattelitCheckBox14": true})", R"({"NumberGeoZoneCheckBox3": false})",
         ""},
        {R"({"NumberGeoZoneCheckBox1": true, "NumberGeoZoneCheckBox3": true, "EventSattelitCheckBox14": true})",
         R"({"NumberGeoZoneCheckBox1": false})", "EventSattelitCheckBox14"},
        {R"({"NumberGeoZoneCheckBox5": true, "EventSattelitCheckBox14": true})", R"({"NumberGeoZoneCheckBox5": false})",
         ""},
        {R"({"NumberGeoZoneCheckBox3": true, "СombinedЬodeRTKCheckBox": true, "SendDataGeoZoneCheckBox3": true,
             "EventSattelitCheckBox14": true})",
         R"({"NumberGeoZoneCheckBox3": false})", ""},
        {R"({"NumberGeoZoneCheckBox2": true, "СombinedЬodeRTKCheckBox": true, "SendDataGeoZoneCheckBox2": true})",
         R"({"СombinedЬodeRTKCheckBox": false})", "SendDataGeoZoneCheckBox2"},
        // A zone's RTK box the document gives stays as given, as every derived box does.
        {"{}", R"({"NumberGeoZoneCheckBox1": false, "SendDataGeoZoneCheckBox1": true})", "SendDataGeoZoneCheckBox1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " then " + c.document);
        FormFixture f;
        ResetToDefaultsForTest(f, TerminalModel::Other);
        ASSERT_EQ(Import(f, c.start).toStdString(), "");
        ASSERT_EQ(Import(f, c.document).toStdString(), "");
        EXPECT_EQ(Ticked(f.model).toStdString(), c.ticked);
        if (GivesDerivedBox(c.document))
            continue;
        FormFixture pages;
        ResetToDefaultsForTest(pages, TerminalModel::Other);
        ASSERT_EQ(Import(pages, c.start).toStdString(), "");
        ChooseOnPages(pages, c.document);
        EXPECT_EQ(Ticked(pages.model).toStdString(), c.ticked) << "on the pages";
    }
}
