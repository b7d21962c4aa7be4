/*
 * Checks where input and output settings land in the ConfigImage, for the 2612 and for the default
 * build. On the 2612 the universal inputs feed the analog mask at 3050 and the digital mask at
 * 3121. Their type bytes from 3594 (0 unchecked, 1 analog, 2 digital, 3 Count1) are written for
 * every model. Input function codes sit two bytes apart from 3126, and output codes sit three
 * apart from 3164.
 */
#include "ConfigTestSupport.h"
#include "FormTestSupport.h"

#include "config/io/Encodings.h"
#include "config/model/ModelViews.h"

using namespace orbel::config;
using orbel::TerminalModel;
using namespace orbel::config::test;

namespace {

const TerminalModel k2612 = TerminalModel::M2612;

} // namespace

TEST(InputsOutputs2612, UniversalMasksReplaceAnalogAndDigitalMasks)
{
    FormFixture f;
    for (const char* box : {"AnalogInCheckBox2", "AnalogInCheckBox5", "DigitalInCheckBox6", "UseUINCheckBox1",
                            "UseUINCheckBox3", "UseIGNCheckBox", "UsePCheckBox"})
        f.form.click(box);
    f.form.click("TypeInLabel3"); // Analog -> Digital
    const ConfigImage image = Build(f.model, k2612);
    EXPECT_EQ(image[3050], 0x01);
    EXPECT_EQ(image[3121], 0x89);
    // UIN1 stays analog and UIN3 was turned digital, so the type bytes read 1, 0, 2, 0.
    EXPECT_EQ(Bytes(image, 3594, 4), QByteArray::fromHex("01000200"));
    const ConfigImage general = Build(f.model);
    // The default build takes its masks from the analog and digital boxes: analog inputs 2 and 5
    // set bits 1 and 4.
    EXPECT_EQ(general[3050], 0x12);
    EXPECT_EQ(general[3121], 0x40);
    EXPECT_EQ(Bytes(general, 3594, 4), QByteArray::fromHex("01000200")); // written for every model
}

TEST(InputsOutputs2612, UncheckedUniversalInputHasTypeZeroAndNoMaskBit)
{
    FormFixture f;
    f.form.click("TypeInLabel2");
    const ConfigImage image = Build(f.model, k2612);
    // The type click alone leaves input 2 unchecked, so neither a type nor a mask bit is written.
    EXPECT_EQ(image[3595], 0);
    EXPECT_EQ(image[3050], 0);
    EXPECT_EQ(image[3121], 0);
}

TEST(InputsOutputs2612, UniversalControlsRoundTrip)
{
    FormFixture f;
    f.form.click("UseUINCheckBox1");
    f.form.click("TypeInLabel1");
    f.form.click("TypeInLabel1"); // Count1
    f.model.setText(TextCtl<"TimeActiveUInEdit1">, "0,75"); // the decimal filter types one digit after the comma
    f.form.type("uLowerLimitSignalEdit2", "1,5");
    f.form.select("InAssignComboBox3", "кнопка паники");
    f.form.click("ActiveStateUPLabel");
    const ConfigImage image = Build(f.model, k2612);
    EXPECT_EQ(image[3594], 3);
    EXPECT_EQ(image[3125], 75); // a counting input keeps hundredths
    // A lower limit is stored in tenths, so 1,5 becomes 15.
    EXPECT_EQ(image[3059], 15);
    EXPECT_EQ(image[3126 + 4], 12);
    EXPECT_EQ(image[3126 + 12], 12); // input P is always the panic button
    // Clicking the P state label clears bit 0x80, which decodes back as 0.
    EXPECT_EQ(image[3122] & 0x80, 0);

    SettingsModel decoded;
    ApplyConfigImage(decoded, image, k2612);
    EXPECT_TRUE(decoded.checked(CheckCtl<"UseUINCheckBox1">));
    EXPECT_EQ(decoded.text(TextCtl<"TypeInLabel1">), QStringLiteral("Count1"));
    EXPECT_EQ(decoded.text(TextCtl<"TimeActiveUInEdit1">), QStringLiteral("0,75"));
    EXPECT_EQ(decoded.text(TextCtl<"uLowerLimitSignalEdit2">), QStringLiteral("1,5"));
    EXPECT_EQ(decoded.text(TextCtl<"ActiveStateUPLabel">), QStringLiteral("0"));
    EXPECT_EQ(Bytes(Build(decoded, k2612), 3050, 140), Bytes(image, 3050, 140));
}

TEST(InputsOutputs, CountingInputDelaysInHundredths)
{
    struct Case {
        const char* function;
        const char* delay;
        int stored;
        const char* decoded;
    };
    // The same byte holds hundredths for a counting entry and tenths otherwise. So 0,25 and 2,5
    // both store 25, and decoding must look at the chosen function.
    const Case cases[] = {
        {"счетный вход 1", "0,25", 25, "0,25"},
        {"концевик (двери)", "2,5", 25, "2,5"},
    };
    for (const Case& c : cases) {
        FormFixture f;
        ApplyModelView(f.model, TerminalModel::M2611, "2.0"); // DIN4 and DIN5 offer the counting entries
        f.form.select("UseDigInComboBox5", QString::fromUtf8(c.function));
        f.form.type("TimeActiveSignalDigInEdit5", QString::fromUtf8(c.delay));
        const ConfigImage image = Build(f.model);
        EXPECT_EQ(image[3125 + 8], c.stored) << c.function;
        SettingsModel decoded;
        ApplyModelView(decoded, TerminalModel::M2611, "2.0");
        ApplyConfigImage(decoded, image);
        EXPECT_EQ(decoded.text(TextCtl<"TimeActiveSignalDigInEdit5">), QString::fromUtf8(c.decoded)) << c.function;
    }
}

TEST(InputsOutputs, OutputStateAndActivationTime)
{
    FormFixture f;
    f.form.click("ActiveStateDigOutLabel2");
    f.form.type("TimeActiveStateDigOutEdit2", "1,5");
    const ConfigImage image = Build(f.model);
    EXPECT_EQ(image[3161], 0x02);
    // 1,5 is stored in tenths, and the output function bytes keep their defaults 1 to 4.
    EXPECT_EQ(ReadUnsigned(image, 3165, 2), 15u);
    EXPECT_EQ(image[3164], 1);
    EXPECT_EQ(image[3167], 2);
    EXPECT_EQ(image[3170], 3);
    EXPECT_EQ(image[3173], 4);
    EXPECT_EQ(image[3120], 1);
}

TEST(FunctionCodes, UnknownCodesSelectTheFirstEntry)
{
    // Codes 16, 21 and 255 match no entry, so inputs 1 and 4 fall back to the first one.
    for (int code : {16, 21, 255}) {
        SettingsModel model;
        ConfigImage image = Build(model);
        image[3126] = std::uint8_t(code);
        image[3126 + 6] = std::uint8_t(code);
        ApplyConfigImage(model, image);
        EXPECT_EQ(model.index(ListCtl<"UseDigInComboBox1">), 0) << code;
        EXPECT_EQ(model.index(ListCtl<"UseDigInComboBox4">), 0) << code;
    }
}

TEST(FunctionCodes, EntriesOutsideTheTableStoreZero)
{
    FormFixture f;
    f.form.select("UseDigInComboBox4", "датчик направления движения");
    f.form.select("UseDigInComboBox1", "СКПП дверь 3");
    f.form.select("UseDigOutComboBox1", "Управление СКПП");
    const ConfigImage image = Build(f.model);
    // Input 4's entry has no code and stores 0, while the entries of input 1 and output 1 store 20
    // and 12.
    EXPECT_EQ(image[3126 + 6], 0);
    EXPECT_EQ(image[3126], 20);
    EXPECT_EQ(image[3164], 12);
}

TEST(FunctionCodes, KeyDrivenOutputDecodesToTheKeyChoice)
{
    SettingsModel model;
    ConfigImage image = Build(model);
    image[3170] = 5; // output 3
    image[3359] = 3; // "Выход 3" drives it
    ApplyConfigImage(model, image);
    // Code 5 on output 3, with output 3 named at 3359, decodes as the key choice set to output 3
    // and a single key ID entry. A rebuild keeps the 5.
    EXPECT_EQ(model.index(ListCtl<"SelectDIgOutControlComboBox">), 3);
    EXPECT_EQ(model.control("UseDigOutComboBox3").items, QStringList{"ID ключа"});
    EXPECT_EQ(model.index(ListCtl<"UseDigOutComboBox3">), 0);
    EXPECT_EQ(Build(model)[3170], 5);
    image[3170] = 3;
    image[3359] = 0;
    ApplyConfigImage(model, image);
    // With no key-driven output, output 3 gets its six entries back and code 3 selects index 3.
    EXPECT_EQ(model.control("UseDigOutComboBox3").items.size(), 6);
    EXPECT_EQ(model.index(ListCtl<"UseDigOutComboBox3">), 3);
}
