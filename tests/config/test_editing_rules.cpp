/*
 * Tests the editing rules a form applies as a user types, pastes, presses spin buttons and leaves
 * an edit, driven through FormFixture, plus the key filters and the decimal clamp called directly.
 * Typing passes each edit's key filter and change clamp, and leaving applies the exit rule, such
 * as a default or a minimum. Spin buttons step and wrap within the edit's range. Each case uses a
 * fresh fixture, so no text carries over between cases.
 */
#include "ConfigTestSupport.h"
#include "FormTestSupport.h"

#include "config/rules/EditingRules.h"
#include "config/model/ModelViews.h"

using namespace orbel::config;
using orbel::TerminalModel;
using namespace orbel::config::test;

// Integer edits: change clamp, exit default and minimum (CourseEdit: 180/-1, 10/5).
TEST(EditingRules, IntegerEditTypedAndLeft)
{
    struct Case {
        const char* typed;
        const char* afterChange;
        const char* afterLeave;
    };
    // "3" survives the change clamp and is raised to the minimum 5 on leave. An empty edit gets
    // the default 10 on leave, and "007" is turned into 7 on change.
    const Case cases[] = {
        {"99999", "180", "180"}, {"", "", "10"}, {"3", "3", "5"}, {"007", "7", "7"}, {"0", "0", "5"},
        {"12a", "12", "12"}, // the digit filter refuses the letter
    };
    for (const Case& c : cases) {
        FormFixture f;
        f.form.type("CourseEdit", QString::fromLatin1(c.typed));
        EXPECT_EQ(f.model.text(TextCtl<"CourseEdit">), QString::fromLatin1(c.afterChange)) << c.typed;
        f.form.leave("CourseEdit");
        EXPECT_EQ(f.model.text(TextCtl<"CourseEdit">), QString::fromLatin1(c.afterLeave)) << c.typed;
    }
}

// Pasting puts the whole text in without the key filter, so "12a" reaches the change clamp, which
// empties text that is not a number. Typing the same keys keeps "12".
TEST(EditingRules, PastePassesTheFilterAndTheClampEmptiesBadText)
{
    FormFixture f;
    f.form.paste("CourseEdit", "12a");
    EXPECT_EQ(f.model.text(TextCtl<"CourseEdit">), QString());
    f.form.paste("CourseEdit", "150");
    EXPECT_EQ(f.model.text(TextCtl<"CourseEdit">), QStringLiteral("150"));
}

// The shortcut opens the filter for one key only; keyPress returns whether the key was let
// through.
TEST(EditingRules, CopyPasteShortcutLetsTheNextKeyThrough)
{
    FormFixture f;
    f.form.type("CourseEdit", "1");
    EXPECT_FALSE(f.form.keyPress("CourseEdit", u'x'));
    f.form.copyPasteShortcut();
    EXPECT_TRUE(f.form.keyPress("CourseEdit", u'x')); // clamp then empties "1x"
    EXPECT_EQ(f.model.text(TextCtl<"CourseEdit">), QString());
    EXPECT_FALSE(f.form.keyPress("CourseEdit", u'y')); // the flag was used up
}

// FilterKey takes the current text and caret and returns the key to insert, a replacement, or
// nothing when the key is refused. A point typed into Decimal becomes a comma, and Phone accepts a
// plus only in empty text. Decimal refuses a second separator and a second fractional digit,
// CalibrationDecimal allows three fractional digits, and ShortDecimal stops at two.
TEST(EditingRules, KeyFilters)
{
    using editing::FilterKey;
    struct Case {
        KeyFilter filter;
        const char* text;
        int caret;
        QChar key;
        std::optional<QChar> result;
    };
    const Case cases[] = {
        {KeyFilter::Phone, "", 0, u'+', u'+'},
        {KeyFilter::Phone, "8", 1, u'+', std::nullopt},
        {KeyFilter::Phone, "8", 0, u'+', std::nullopt},
        {KeyFilter::Decimal, "1", 1, u'.', u','},
        {KeyFilter::Decimal, "12", 2, u',', std::nullopt},
        {KeyFilter::Decimal, "1,", 2, u'5', u'5'},
        {KeyFilter::Decimal, "1,5", 3, u'5', std::nullopt},
        {KeyFilter::Decimal, "1,5", 0, u'2', u'2'},
        {KeyFilter::SignedDecimal, "", 0, u'-', u'-'},
        {KeyFilter::SignedDecimal, "1", 1, u'-', std::nullopt},
        {KeyFilter::CalibrationDecimal, "0,12", 4, u'5', u'5'},
        {KeyFilter::CalibrationDecimal, "0,125", 5, u'1', std::nullopt},
        {KeyFilter::CalibrationDecimal, "", 0, u'-', u'-'},
        {KeyFilter::ShortDecimal, "0,05", 4, u'1', std::nullopt},
        {KeyFilter::OneSeparatorDecimal, "0,2", 3, u'.', std::nullopt},
        {KeyFilter::OneSeparatorDecimal, "12", 2, u'.', u','},
        {KeyFilter::Hex, "", 0, u'f', u'f'},
        {KeyFilter::Hex, "", 0, u'g', std::nullopt},
        {KeyFilter::AccessPoint, "", 0, u'.', u'.'},
        {KeyFilter::AccessPoint, "", 0, u'й', std::nullopt},
        {KeyFilter::Login, "", 0, u'-', std::nullopt},
        {KeyFilter::LatitudeLetters, "", 0, u's', u's'},
        {KeyFilter::LatitudeLetters, "", 0, u'E', std::nullopt},
        {KeyFilter::LongitudeLetters, "", 0, u'w', u'w'},
        {KeyFilter::RtkCoordinate, "", 0, u'.', u'.'},
        {KeyFilter::Vin, "", 0, u'q', std::nullopt},
        {KeyFilter::Vin, "", 0, u'z', u'z'},
        {KeyFilter::Digits, "", 0, editing::kBackspace, editing::kBackspace},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterKey(c.filter, {QString::fromUtf8(c.text), c.caret, 0}, c.key), c.result)
            << int(c.filter) << " '" << c.text << "' " << int(c.key.unicode());
}

// ClampDecimalOnChange takes the text, a maximum and an optional minimum, and returns text with a
// comma separator. 3 over a maximum of 2,55 becomes 2,55, and 0 under 0,01 becomes 0,01. A
// trailing comma is kept, and text that is not a number is emptied.
TEST(EditingRules, DecimalClamps)
{
    struct Case {
        const char* text;
        double max;
        std::optional<double> min;
        const char* result;
    };
    const Case cases[] = {
        {"3", 2.55, 0.01, "2,55"}, {"0", 2.55, 0.01, "0,01"}, {"00", 2.55, 0.01, "0"},
        {"1,", 2.55, 0.01, "1,"},  {"abc", 2.55, {}, ""},       {"-31", 50, -30, "-30"},
        {"", 5, {}, ""},           {"2000,5", 2000, {}, "2000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editing::ClampDecimalOnChange(QString::fromLatin1(c.text), c.max, c.min),
                  QString::fromLatin1(c.result))
            << c.text;
}

// Typed through the form, each edit applies its own limits. AveragingIntervalEdit1 caps 25 at 20
// and raises 0 to 0,5, and LowerLimitSignalEdit1 caps 40 at 32.
TEST(EditingRules, DecimalEditTyping)
{
    struct Case {
        const char* edit;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"TimeFactMoveEdit", "1,55", "1,5"},
        {"TimeFactMoveEdit", "3", "2,55"},
        {"TimeFactMoveEdit", "00", "0,01"},
        {"AveragingIntervalEdit1", "25", "20"},
        {"AveragingIntervalEdit1", "0", "0,5"},
        {"LowerLimitSignalEdit1", "40", "32"},
    };
    for (const Case& c : cases) {
        FormFixture f;
        f.form.type(c.edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(f.model.text(QString::fromUtf8(c.edit)), QString::fromLatin1(c.shown)) << c.edit << " " << c.typed;
    }
}

// Spin buttons wrap at the ends of the range: up from the maximum or from empty text gives the
// minimum, and down from the minimum or empty gives the maximum. In between, the step follows the
// edit, 1 for DGVEdit and 0,1 for the temperature limit.
TEST(EditingRules, SpinButtons)
{
    struct Case {
        const char* edit;
        const char* from;
        bool up;
        const char* result;
    };
    const Case cases[] = {
        {"DGVEdit", "32", true, "1"},
        {"DGVEdit", "", true, "1"},
        {"DGVEdit", "1", false, "32"},
        {"DGVEdit", "", false, "32"},
        {"DGVEdit", "7", true, "8"},
        {"UPLimitValueTemperatEdit1", "50", true, "-30"},
        {"UPLimitValueTemperatEdit1", "", true, "-30"},
        {"UPLimitValueTemperatEdit1", "-30", false, "50"},
        {"UPLimitValueTemperatEdit1", "", false, "50"},
        {"UPLimitValueTemperatEdit1", "0,2", true, "0,3"},
        {"LimitValueTempChangesSensorEdit1", "30", true, "0"},
        {"LimitValueTempChangesSensorEdit1", "0", false, "30"},
        {"LowerLimitSignalEdit2", "32", true, "0"},
        {"AveragingIntervalEdit2", "20", true, "0,5"},
        {"AveragingIntervalEdit2", "0,5", false, "20"},
        {"TimeActiveStateDigOutEdit1", "1999,5", true, "2000"},
    };
    for (const Case& c : cases) {
        FormFixture f;
        // The edit is enabled and its start text is set on the model directly, so the starting
        // value does not go through the typing rules.
        f.model.setEnabled(c.edit, true);
        f.model.setText(QString::fromLatin1(c.edit), QString::fromLatin1(c.from));
        if (c.up)
            f.form.spinUp(c.edit);
        else
            f.form.spinDown(c.edit);
        EXPECT_EQ(f.model.text(QString::fromUtf8(c.edit)), QString::fromLatin1(c.result)) << c.edit << " " << c.from << " " << c.up;
    }
}

// Under the M2611 view, choosing a counting input lowers the delay already typed from 3 to 1 and
// caps later typing at 1. A spin down then steps by 0,01, and empty text becomes 0 instead of
// staying empty.
TEST(EditingRules, CountingInputDelayLimitsAndStep)
{
    FormFixture f;
    ApplyModelView(f.model, TerminalModel::M2611, "2.0");
    f.form.type("TimeActiveSignalDigInEdit4", "3");
    f.form.select("UseDigInComboBox4", "счетный вход 1");
    EXPECT_EQ(f.model.text(TextCtl<"TimeActiveSignalDigInEdit4">), QStringLiteral("1"));
    f.form.type("TimeActiveSignalDigInEdit4", "4");
    EXPECT_EQ(f.model.text(TextCtl<"TimeActiveSignalDigInEdit4">), QStringLiteral("1"));
    f.form.spinDown("TimeActiveSignalDigInEdit4");
    EXPECT_EQ(f.model.text(TextCtl<"TimeActiveSignalDigInEdit4">), QStringLiteral("0,99"));
    f.form.type("TimeActiveSignalDigInEdit4", "");
    EXPECT_EQ(f.model.text(TextCtl<"TimeActiveSignalDigInEdit4">), QStringLiteral("0")); // not a number becomes "0"
}

// The emergency call press time goes to a hundred, 1250 down to 1200 and 1350 up to 1400, and
// empty text or 120 becomes 500. Speed edit 2 keeps 0 but raises 5 to 20. The distance edit drops
// its units digit, 1234 to 1230, matching its storage in tens.
TEST(EditingRules, NamedExitRules)
{
    struct Case {
        const char* edit;
        const char* typed;
        const char* left;
    };
    const Case cases[] = {
        {"TimePressEmergencyCallEdit", "1250", "1200"}, {"TimePressEmergencyCallEdit", "1350", "1400"},
        {"TimePressEmergencyCallEdit", "", "500"},      {"TimePressEmergencyCallEdit", "120", "500"},
        {"InstalRadioMuteEdit", "150", "200"},          {"ValueSpeedUpEdit2", "0", "0"},
        {"ValueSpeedUpEdit2", "5", "20"},               {"ValueSpeedUpEdit2", "", "0"},
        {"ValueSpeedDownEdit3", "3", "5"},              {"SendMessageDistanceTravelEdit", "1234", "1230"},
    };
    for (const Case& c : cases) {
        FormFixture f;
        f.model.setEnabled(c.edit, true);
        f.form.type(c.edit, QString::fromLatin1(c.typed));
        f.form.leave(c.edit);
        EXPECT_EQ(f.model.text(QString::fromUtf8(c.edit)), QString::fromLatin1(c.left)) << c.edit << " " << c.typed;
    }
}

// Address mask edits: an octet above 255 becomes 255, a port above 65535 becomes 65535.
TEST(EditingRules, AddressOctetsAndPortsAreCapped)
{
    struct Case {
        const char* edit;
        const char* typed;
        const char* shown;
    };
    // Typed digits fill the mask three per octet and five for the port. Each group above its limit
    // is capped while the others stay, so 300 in the first group and 256 in the third become 255.
    const Case cases[] = {
        {"IPTelematServer1MaskEdit", "999999999999", "255.255.255.255"},
        {"IPTelematServer2MaskEdit", "300001001001", "255.001.001.001"},
        {"DiffIPMaskEdit", "192168256001", "192.168.255.001"},
        {"IPTelematServer1MaskEdit", "010000000255", "010.000.000.255"},
        {"PortTelematServer1MaskEdit", "99999", "65535"},
        {"RTKPortMaskEdit", "65536", "65535"},
        {"PortTelematServer2MaskEdit", "08080", "08080"},
    };
    for (const Case& c : cases) {
        FormFixture f;
        f.form.type(c.edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(f.model.text(QString::fromUtf8(c.edit)), QString::fromLatin1(c.shown)) << c.edit << " " << c.typed;
    }
    // A group typed in part is stored with zeros for its blanks: leaving the edit caps it.
    FormFixture f;
    f.form.type("IPTelematServer1MaskEdit", "3");
    EXPECT_EQ(f.model.text(TextCtl<"IPTelematServer1MaskEdit">), QStringLiteral("3  .   .   .   "));
    // The lone 3 counts as 300 once its blanks are read as zeros, which the cap on leave turns
    // into 255.
    f.form.leave("IPTelematServer1MaskEdit");
    EXPECT_EQ(f.model.text(TextCtl<"IPTelematServer1MaskEdit">), QStringLiteral("255.   .   .   "));
}
