/*
 * Drives the form through FormFixture and checks the geozone block of the built ConfigImage. The
 * block is a two-byte enable mask at 1750, then one 35-byte record per zone. Each record holds a
 * 16-byte name, a shape byte at +16, four-byte coordinates from +17, a radius or second corner
 * from +25 and a two-byte tolerance at +33. Decoding is checked by rebuilding the image from the
 * decoded model.
 */
#include "ConfigTestSupport.h"
#include "FormTestSupport.h"

#include "config/io/Encodings.h"
#include "config/sections/GeozoneRules.h"

using namespace orbel::config;
using namespace orbel::config::test;

namespace {

// Record start, with zones counted from 1: zone 5 starts at 1892 and ends at 1927, which is the
// end of the 177 bytes compared from 1750.
int Record(int zone) { return 1752 + 35 * (zone - 1); }

} // namespace

TEST(GeozonesSection, CircleStoresRadiusAndZeros)
{
    FormFixture f;
    f.form.click("TypeGeoZoneLabel1");
    f.form.type("MaskSH1_t", "55450000N");
    f.form.type("MaskDL1_t", "037370000E");
    f.form.type("RadEdit1", "500");
    const ConfigImage image = Build(f.model);
    const int r = Record(1);
    EXPECT_EQ(image[std::size_t(r + 16)], 1);
    // Coordinates are signed ten-thousandths of a minute: 55°45 is (55*60 + 45) * 10000 =
    // 33450000, and south or west is negative.
    EXPECT_EQ(ReadSigned(image, r + 17, 4), 33450000);
    EXPECT_EQ(ReadSigned(image, r + 21, 4), 22570000);
    // A circle puts its radius in the corner-latitude slot and leaves the last slot zero.
    EXPECT_EQ(ReadUnsigned(image, r + 25, 4), 500u);
    EXPECT_EQ(ReadUnsigned(image, r + 29, 4), 0u);
}

TEST(GeozonesSection, BackToRectangleStoresCornersAndUntouchedCornerIsZero)
{
    FormFixture f;
    f.form.click("TypeGeoZoneLabel2");
    f.form.type("RadEdit2", "700");
    f.form.click("TypeGeoZoneLabel2");
    f.form.type("MaskSH2", "10300000S");
    const ConfigImage image = Build(f.model);
    const int r = Record(2);
    EXPECT_EQ(image[std::size_t(r + 16)], 0);
    EXPECT_EQ(ReadSigned(image, r + 25, 4), -(10 * 60 + 30) * 10000);
    EXPECT_EQ(ReadSigned(image, r + 29, 4), 0); // the longitude corner was never touched
}

TEST(GeozonesSection, EnableMaskAndRecordsWhateverTheMask)
{
    FormFixture f;
    f.form.click("NumberGeoZoneCheckBox1");
    f.form.click("NumberGeoZoneCheckBox3");
    f.form.type("NameGeoEdit4", "склад");
    f.form.type("DopuskGeoEdit4", "99999");
    const ConfigImage image = Build(f.model);
    // Each ticked zone sets bit zone-1; zone 4 still gets its name and tolerance written although
    // its bit is clear.
    EXPECT_EQ(ReadUnsigned(image, 1750, 2), 0x0005u);
    EXPECT_EQ(ReadText(image, Record(4), 16), QStringLiteral("склад"));
    // The tolerance of 99999 is stored as 65000.
    EXPECT_EQ(ReadUnsigned(image, Record(4) + 33, 2), 65000u);
}

TEST(GeozonesSection, CoordinateEditorCorrections)
{
    struct Case {
        const char* editor;
        const char* typed;
        const char* shown;
    };
    // Degrees cap at 90 for latitude and 180 for longitude, and a first minute digit of 6 caps
    // minutes at 59. The hemisphere letter is uppercased, and digits beyond the fields are
    // dropped.
    const Case cases[] = {
        {"MaskSH1_t", "95", "90°00.0000N"},
        {"MaskSH1_t", "556", "55°59.    N"}, // blanks read as zeros: a first minute digit of 6 is 60
        {"MaskSH1_t", "5505", "55°05.    N"},
        {"MaskDL1_t", "2", "180°00.0000E"},
        {"MaskDL1_t", "0305912345w", "030°59.1234W"},
        {"MaskSH3", "1230x1234s", "12°30.1234S"}, // a letter only at the hemisphere position
    };
    for (const Case& c : cases) {
        FormFixture f;
        f.form.type(c.editor, QString::fromUtf8(c.typed));
        EXPECT_EQ(f.model.text(QString::fromUtf8(c.editor)), QString::fromUtf8(c.shown)) << c.typed;
    }
}

TEST(GeozonesSection, DecodingFollowsTheStoredType)
{
    FormFixture f;
    f.form.click("TypeGeoZoneLabel5");
    f.form.type("RadEdit5", "1500");
    f.form.type("MaskSH1", "01000000N");
    const ConfigImage image = Build(f.model);
    SettingsModel decoded;
    ApplyConfigImage(decoded, image);
    EXPECT_EQ(decoded.text(TextCtl<"TypeGeoZoneLabel5">), QStringLiteral("окружность"));
    EXPECT_EQ(decoded.text(TextCtl<"RadEdit5">), QStringLiteral("1500"));
    EXPECT_TRUE(decoded.control("RadEdit5").visible);
    EXPECT_FALSE(decoded.control("MaskSH5").visible);
    // A one-digit degree is padded with a space, not a zero.
    EXPECT_EQ(decoded.text(TextCtl<"MaskSH1">), QStringLiteral(" 1°00.0000N"));
    EXPECT_EQ(Bytes(Build(decoded), 1750, 177), Bytes(image, 1750, 177));
}

TEST(GeozoneRows, ShapeSwitchShowsRadiusAndChangesTabOrder)
{
    FormFixture f;
    f.form.click("NumberGeoZoneCheckBox2");
    EXPECT_TRUE(f.model.control("GeoZonePanel2").enabled);
    EXPECT_TRUE(f.model.control("MaskDL2").enabled);
    f.form.click("TypeGeoZoneLabel2");
    EXPECT_EQ(f.model.control("SecondPointLabel2").caption, QStringLiteral("радиус"));
    EXPECT_TRUE(f.model.control("RadEdit2").visible);
    EXPECT_FALSE(f.model.control("MaskSH2").visible);
    EXPECT_FALSE(f.model.control("MaskDL2").enabled);
    EXPECT_EQ(GeozoneTabOrder(f.model, 2),
              (QStringList{"NameGeoEdit2", "MaskSH2_t", "MaskDL2_t", "RadEdit2", "DopuskGeoEdit2"}));
    // Clearing the only ticked zone disables its panel and the geozone event box.
    f.form.click("NumberGeoZoneCheckBox2");
    EXPECT_FALSE(f.model.control("GeoZonePanel2").enabled);
    EXPECT_FALSE(f.model.checked(CheckCtl<"EventSattelitCheckBox14">));
    EXPECT_FALSE(f.model.control("EventSattelitCheckBox14").enabled);
}
