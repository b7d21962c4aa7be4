/*
 * Checks how SettingsJson import treats single values, starting from the defaults of the generic
 * terminal model. The shared `Import` helper resets a form, wraps the given flat settings object
 * under "settings" and collects the refusal text and the notes from `SettingsFromJson`. The first
 * test reads back the text the model holds. The second reads the bytes `Build` writes. The third
 * checks that a refusal message contains the expected fragment.
 */
#include "ConfigTestSupport.h"
#include "FormTestSupport.h"

#include "config/io/SettingsJson.h"

#include <QJsonDocument>

using namespace orbel::config;
using orbel::TerminalModel;
using namespace orbel::config::test;

namespace {

// Result of one import: an empty `problem` means the document was accepted, and `notes` lists
// values taken differently from how they were given.
struct Imported {
    QString problem;
    QStringList notes;
};

// The reset comes first, so each case starts from the same defaults whatever the fixture held
// before.
Imported Import(FormFixture& f, const char* settings)
{
    ResetToDefaultsForTest(f, TerminalModel::Other);
    // If `settings` is not a JSON object, `fromJson` gives a document whose `object()` is empty,
    // so the import sees no settings.
    const QJsonObject json{{"settings", QJsonDocument::fromJson(settings).object()}};
    Imported result;
    // Passing the notes list makes the import report each value it changed, such as a clamp or a
    // reformat.
    result.problem = SettingsFromJson(f.form, json, TerminalModel::Other, &result.notes);
    return result;
}

} // namespace

// A value the dump prints for some bytes is taken as stored, out of the
// editing range too; any other edit value is taken as typed into the window.
TEST(SettingsJsonValues, StoredValuesAndTypedValues)
{
    // One value to import, the setting to look at afterwards and the text it must then hold.
    struct Case {
        const char* settings;
        const char* name;
        const char* holds;
        bool noted; // the value taken differs from the one given
    };
    const Case cases[] = {
        // Stored values, whatever the editing range.
        {R"({"TimeAvaregingEditText": "0"})", "TimeAvaregingEditText", "0", false},
        {R"({"CourseEdit": "3"})", "CourseEdit", "3", false},
        {R"({"ValueSpeedUpEdit1": "5"})", "ValueSpeedUpEdit1", "5", false},
        {R"({"AdressSensorHexEdit3": "A"})", "AdressSensorHexEdit3", "A", false},
        {R"({"IPTelematServer1MaskEdit": "999.999.999.999"})", "IPTelematServer1MaskEdit", "999.999.999.999", false},
        {R"({"IPTelematServer1MaskEdit": "001.002.003.999"})", "IPTelematServer1MaskEdit", "001.002.003.999", false},
        {R"({"PortTelematServer1MaskEdit": "70000"})", "PortTelematServer1MaskEdit", "70000", false},
        // A text field holds any text of its length, whatever keys its edit takes.
        {R"({"TelephoneNumberOutCallEdit": "12+3"})", "TelephoneNumberOutCallEdit", "12+3", false},
        // Typed values: the key filter, the change clamp, the exit rule.
        {R"({"SendMessageDistanceTravelEdit": "155"})", "SendMessageDistanceTravelEdit", "150", true},
        {R"({"AdressSensorHexEdit3": "0A"})", "AdressSensorHexEdit3", "0A", false},
        {R"({"AdressSensorHexEdit3": "7f"})", "AdressSensorHexEdit3", "7F", true},
        {R"({"CourseEdit": "999"})", "CourseEdit", "180", true},
        {R"({"CourseEdit": "007"})", "CourseEdit", "7", true},
        {R"({"CourseEdit": ""})", "CourseEdit", "10", true},
        // 0 reads back as the course group switched off, so it is typed and raised to the minimum.
        {R"({"CourseEdit": "0"})", "CourseEdit", "5", true},
        {R"({"TimeAvaregingEditText": ""})", "TimeAvaregingEditText", "3", true},
        {R"({"TimeFactMoveEdit": "2.5"})", "TimeFactMoveEdit", "2,5", true},
        {R"({"TimeFactMoveEdit": "9"})", "TimeFactMoveEdit", "2,55", true},
        {R"({"IPTelematServer1MaskEdit": " 10.  1.  2.  3"})", "IPTelematServer1MaskEdit", " 10.  1.  2.  3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        FormFixture f;
        const Imported imported = Import(f, c.settings);
        // ASSERT ends the whole test on the first refused case, since a refusal leaves no value to
        // compare.
        ASSERT_EQ(imported.problem.toStdString(), "");
        EXPECT_EQ(f.model.text(QString::fromUtf8(c.name)).toStdString(), c.holds);
        // Exactly one note for a changed value and none for a value kept as given, so an extra
        // note fails as well.
        EXPECT_EQ(imported.notes.size(), c.noted ? 1 : 0) << imported.notes.join('\n').toStdString();
    }
}

TEST(SettingsJsonValues, TypedValuesAreStoredAsTheBuildStoresThem)
{
    // The value to import, where its field lies in the image and the bytes expected there.
    struct Case {
        const char* settings;
        int offset;
        QByteArray bytes;
    };
    // The expected bytes tie the typed text to the stored form. For example, "2.5" is taken as
    // "2,5" and stored as 0xFA, which is 250. "155" is clamped to 150 and stored in two bytes as
    // 0x0F, 0x00.
    const Case cases[] = {
        {R"({"SendMessageDistanceTravelEdit": "155"})", 48, QByteArray("\x0F\x00", 2)},
        {R"({"AdressSensorHexEdit3": "0A"})", 3248, QByteArray("\x0A", 1)},
        {R"({"TimeAvaregingEditText": "0"})", 3921, QByteArray("\x00\x00", 2)},
        {R"({"TimeFactMoveEdit": "2.5"})", 145, QByteArray("\xFA", 1)},
    };
    for (const Case& c : cases) {
        FormFixture f;
        ASSERT_EQ(Import(f, c.settings).problem.toStdString(), "") << c.settings;
        // Both sides are compared as space-separated hex, so a failure prints readable bytes
        // instead of raw characters.
        EXPECT_EQ(Bytes(Build(f.model), c.offset, int(c.bytes.size())).toHex(' '), c.bytes.toHex(' ')) << c.settings;
    }
}

// A refusal names the setting, the value and what the setting accepts.
TEST(SettingsJsonValues, RefusalsSayWhy)
{
    struct Case {
        const char* settings;
        const char* reason;
    };
    // The reasons are fragments of the program's own messages, so a case may check only part of
    // the message. For example, both 1.5 and 1e300 for a spin edit must give the not-an-integer
    // reason.
    const Case cases[] = {
        {R"({"CourseEdit": "5x"})", "«CourseEdit»: \"5x\" (допустимо от 5 до 180)"},
        {R"({"TimeAvaregingEditText": "abc"})", "«TimeAvaregingEditText»: \"abc\" (допустимо от 3 до 1440)"},
        {R"({"ValueBalanceSIMEdit": "655,36"})", "(допустимо от 0 до 655,35; цифры, запятая только после первой цифры)"},
        {R"({"AdressSensorHexEdit3": "0G"})", "«AdressSensorHexEdit3»: \"0G\" (шестнадцатеричные цифры; не длиннее 2 символов)"},
        {R"({"AdressSensorHexEdit3": "123"})", "не длиннее 2 символов"},
        {R"({"IPTelematServer1MaskEdit": "192.168.1.1"})", "(в виде «   .   .   .   »; каждая группа цифр не более 255; только цифры)"},
        {R"({"IPTelematServer1MaskEdit": "1a2.000.000.000"})", "IPTelematServer1MaskEdit"},
        {R"({"IPTelematServer1MaskEdit": " 10.  1.  2.999"})", "«IPTelematServer1MaskEdit»: \" 10.  1.  2.999\""},
        {R"({"IntervalPingSpinEdit": 70000})", "«IntervalPingSpinEdit»: 70000 (допустимо от 5 до 3600)"},
        {R"({"IntervalPingSpinEdit": 1.5})", "(ожидается целое число)"},
        {R"({"IntervalPingSpinEdit": 1e300})", "(ожидается целое число)"},
        {R"({"CourseEdit": 5})", "(ожидается строка)"},
        {R"({"SBASCheckBox": "true"})", "(ожидается true или false)"},
        {R"({"TempoOutputComboBox": 5})", "(ожидается строка или null)"},
        {R"({"TempoOutputComboBox": "7"})", "(допустимо: «1», "},
        {R"({"InterfaceCOM1ComboBox": "CAN-LOG", "InterfaceCOM2ComboBox": "CAN-LOG"})",
         "«InterfaceCOM1ComboBox»: \"CAN-LOG\" (другой параметр документа меняет его на"},
        {R"({"NoSuchEdit": "1"})", "Неизвестный параметр «NoSuchEdit»"},
    };
    for (const Case& c : cases) {
        FormFixture f;
        const QString problem = Import(f, c.settings).problem;
        // The check is `contains` rather than equality, so text before or after the fragment does
        // not matter.
        EXPECT_TRUE(problem.contains(QString::fromUtf8(c.reason))) << c.settings << ": " << problem.toStdString();
    }
}
