/*
 * Sets the form the way a user would across the image's sections, encodes it for each terminal
 * model and checks the image. It then decodes the image into a second fixture prepared with that
 * model's view and a hardware string, and encodes again. The re-encoded bytes must equal the first
 * image over the compared range, and Cyrillic texts must come back. A second test decodes a 2612
 * image without applying a model view and checks the universal input state, the ignition box and
 * one byte.
 */
#include "ConfigTestSupport.h"
#include "FormTestSupport.h"

#include "config/io/Encodings.h"
#include "config/model/FormState.h"
#include "config/model/ModelViews.h"

using namespace orbel::config;
using orbel::TerminalModel;
using namespace orbel::config::test;

namespace {

// A configuration that touches every section of the image, as a user would
// set it on the connected model.
void Configure(FormFixture& f, TerminalModel terminal)
{
    // Resets for the given terminal model before any edit, so each run starts from that model's
    // defaults.
    ResetToDefaultsForTest(f, terminal);
    auto& form = f.form;
    form.click("NumberGeoZoneCheckBox4");
    form.type("NameGeoEdit4", "Зона");
    form.click("TypeGeoZoneLabel4");
    form.type("MaskSH4_t", "55450000N");
    form.type("MaskDL4_t", "037370000E");
    form.type("RadEdit4", "500");
    form.type("MaskSH1", "10000000S");
    form.type("MaskDL1", "020000000W");
    form.type("InputNumberCPEdit", "9");
    form.type("MaskEdit_sh", "01020304N");
    form.type("CPCommentEdit", "КТ9");
    // Stores control point 9 with its comment. The round trip reads that comment back from index 8
    // of the point list.
    form.click("AddCP");
    form.type("RadEdit", "120");
    form.select("CANFilterComboBox", "Пользовательский");
    form.type("CANComboBox0", "18fef100");
    form.leave("CANComboBox0");
    form.click("BitCAN0Label2");
    form.select("SpeedCANComboBox", "250");
    form.select("CanPeriodComboBox5", "1000");
    form.click("AnalogInCheckBox1");
    form.type("UpperLimitSignalEdit1", "2,5");
    form.click("DigitalInCheckBox2");
    form.click("ActiveStateDigInLabel3");
    form.select("UseDigInComboBox2", "кнопка паники");
    form.click("UseDigOutCheckBox1");
    form.type("TimeActiveStateDigOutEdit1", "7,5");
    if (terminal == TerminalModel::M2612) { // the universal inputs page shows only for 2612
        form.click("UseUINCheckBox1");
        form.click("TypeInLabel1");
        form.click("UseIGNCheckBox");
    }
    form.select("InterfaceCOM1ComboBox", "CAN-LOG");
    form.click("CANlogCheckBox4");
    form.type("NumberProgramsCANlogEdit", "321");
    form.click("ConnectedSensorCheckBox3");
    form.type("AdressSensorHexEdit3", "7F");
    form.click("WireGroupBox");
    form.click("UseWireSensorGroupBox2");
    form.type("IDSensorEdit2", "28ff00112233");
    form.type("SensorComent2", "кабина");
    form.click("ControlSecurityDigIn1CheckBox");
    form.type("AdressBDLimitsFuelEdit", "https://limits.example/db");
}

} // namespace

TEST(WholeImage, RoundTripForEachModel)
{
    struct Case {
        TerminalModel terminal;
        const char* hardware;
    };
    const Case cases[] = {{TerminalModel::Other, "1.0"}, {TerminalModel::M2611, "2.1"},
                          {TerminalModel::M2612, "2.0"}, {TerminalModel::M2614, "2.0"}};
    for (const Case& c : cases) {
        FormFixture f;
        Configure(f, c.terminal);
        const ConfigImage image = Build(f.model, c.terminal);
        // ASSERT ends the whole test at the first model whose image fails the check.
        ASSERT_EQ(CheckConfigImage(image), ImageCheck::Ok);

        FormFixture g;
        // The decoding fixture gets the same terminal model and a hardware string before the image
        // is applied.
        ApplyModelView(g.model, c.terminal, QString::fromLatin1(c.hardware));
        ApplyConfigImage(g.model, image, c.terminal);
        const ConfigImage again = Build(g.model, c.terminal);
        // Only indices 1750 to 4093 are compared, and the first differing byte stops the test with
        // the model and index.
        for (std::size_t i = 1750; i < 4094; ++i)
            ASSERT_EQ(again[i], image[i]) << "model " << int(c.terminal) << " byte " << i;
        EXPECT_EQ(g.model.text(TextCtl<"NameGeoEdit4">), QStringLiteral("Зона"));
        EXPECT_EQ(g.model.text(TextCtl<"SensorComent2">), QStringLiteral("кабина"));
        EXPECT_EQ(g.model.formState().points.entries[8].comment, QStringLiteral("КТ9"));
    }
}

TEST(WholeImage, DecodedImageOfTheOtherEncodingKeepsItsBytes)
{
    FormFixture f;
    Configure(f, TerminalModel::M2612);
    const ConfigImage image = Build(f.model, TerminalModel::M2612);
    FormFixture g;
    ApplyConfigImage(g.model, image, TerminalModel::M2612);
    // No model view is applied here, yet the universal input type and the ignition box must
    // decode, and byte 3121 must encode unchanged.
    EXPECT_EQ(g.model.text(TextCtl<"TypeInLabel1">), QStringLiteral("Digital"));
    EXPECT_TRUE(g.model.checked(CheckCtl<"UseIGNCheckBox">));
    EXPECT_EQ(Build(g.model, TerminalModel::M2612)[3121], image[3121]);
}
