/*
 * Drives the control point editor through the form fixture. AddPoint fills in the number,
 * coordinates and comment and clicks AddCP. The tests read points back from the built image, the
 * list box and the count field. The image holds a 4-byte mask of used numbers at 2110, then
 * 16-byte records at 2114 + 16 × (number − 1): latitude, longitude and an 8-byte comment.
 */
#include "ConfigTestSupport.h"
#include "FormTestSupport.h"

#include "config/sections/ControlPoints.h"
#include "config/io/Encodings.h"

using namespace orbel::config;
using namespace orbel::config::test;

namespace {

void AddPoint(FormFixture& f, const QString& number, const QString& comment = {})
{
    f.form.type("InputNumberCPEdit", number);
    // Every point gets the same coordinates: 55°45.0000' N and 37°37.0000' E, in the mask edits'
    // digit form.
    f.form.type("MaskEdit_sh", "55450000N");
    f.form.type("MaskEdit_dl", "037370000E");
    f.form.type("CPCommentEdit", comment);
    f.form.click("AddCP");
}

} // namespace

TEST(ControlPoints, AddedPointsFillMaskRecordsAndList)
{
    FormFixture f;
    AddPoint(f, "5", "abc");
    AddPoint(f, "12", "дом");
    const ConfigImage image = Build(f.model);
    // Points 5 and 12 set bits 4 and 11, giving 0x810.
    EXPECT_EQ(ReadUnsigned(image, 2110, 4), 0x810u);
    const int r5 = 2114 + 16 * 4;
    // Coordinates are stored in ten-thousandths of a minute: 55 × 60 + 45 = 3345 minutes gives
    // 33450000, and 37 × 60 + 37 = 2257 gives 22570000.
    EXPECT_EQ(ReadSigned(image, r5, 4), 33450000);
    EXPECT_EQ(ReadSigned(image, r5 + 4, 4), 22570000);
    EXPECT_EQ(Bytes(image, r5 + 8, 8), QByteArray("abc\0\0\0\0\0", 8));
    EXPECT_NE(ReadSigned(image, 2114 + 16 * 11, 4), 0);
    EXPECT_EQ(ReadUnsigned(image, 2114 + 16 * 5, 4), 0u); // a free slot stays zero
    // The list shows each number in two digits, followed by its comment.
    EXPECT_EQ(f.model.control("CPListBox").items, (QStringList{"КТ №05 / abc", "КТ №12 / дом"}));
    EXPECT_EQ(f.model.text(TextCtl<"NumbPointEdit">), QStringLiteral("2"));
}

TEST(ControlPoints, RefusalsChangeNothing)
{
    struct Case {
        QString number;
        QString message;
    };
    const Case cases[] = {{"5", kPointExists}, {"", kPointNumberMissing}};
    for (const Case& c : cases) {
        FormFixture f;
        AddPoint(f, "5");
        const ConfigImage before = Build(f.model);
        AddPoint(f, c.number);
        ASSERT_FALSE(f.prompts.texts().isEmpty());
        EXPECT_TRUE(f.prompts.texts().last().endsWith(c.message));
        // The 518 bytes from 2110 take in the mask and all 32 records, so a refused add must leave
        // that whole area as it was.
        EXPECT_EQ(Bytes(Build(f.model), 2110, 518), Bytes(before, 2110, 518));
        EXPECT_EQ(f.model.control("CPListBox").items.size(), 1);
    }
}

TEST(ControlPoints, ThirtyThirdPointRefusedUntilOneIsDeleted)
{
    FormFixture f;
    for (int n = 1; n <= 32; ++n)
        AddPoint(f, QString::number(n));
    f.form.type("InputNumberCPEdit", "7");
    f.form.click("AddCP");
    EXPECT_TRUE(f.prompts.texts().last().endsWith(kPointsFull));
    // Selecting the seventh list entry loads point 7 into the number edit, and DeleteCPButton then
    // removes it.
    f.form.select("CPListBox", 6);
    EXPECT_EQ(f.model.text(TextCtl<"InputNumberCPEdit">), QStringLiteral("7"));
    f.form.click("DeleteCPButton");
    EXPECT_EQ(f.model.text(TextCtl<"NumbPointEdit">), QStringLiteral("31"));
    f.prompts.boxes.clear();
    AddPoint(f, "7");
    EXPECT_TRUE(f.prompts.texts().isEmpty());
    EXPECT_EQ(ReadUnsigned(Build(f.model), 2110, 4), 0xFFFFFFFFu);
}

TEST(ControlPoints, NumberEntryKeptWithinRangeAndRetitlesGroup)
{
    FormFixture f;
    f.form.type("InputNumberCPEdit", "45");
    // Numbers are clamped to 1–32 as they are typed, and the group box title follows the clamped
    // value.
    EXPECT_EQ(f.model.text(TextCtl<"InputNumberCPEdit">), QStringLiteral("32"));
    EXPECT_EQ(f.model.control("CPGroupBox").caption, QStringLiteral(" Контрольная точка №32 "));
    f.form.type("InputNumberCPEdit", "0");
    EXPECT_EQ(f.model.text(TextCtl<"InputNumberCPEdit">), QStringLiteral("1"));
}

TEST(ControlPoints, DecodingRebuildsTheListAndShowsTheFirstPoint)
{
    FormFixture f;
    AddPoint(f, "12", "b");
    AddPoint(f, "3", "a");
    f.form.type("RadEdit", "250");
    const ConfigImage image = Build(f.model);
    SettingsModel decoded;
    ApplyConfigImage(decoded, image);
    // The decoded list is ordered by number, not by the order of adding, and the fields show the
    // first point of that list, number 3.
    EXPECT_EQ(decoded.control("CPListBox").items, (QStringList{"КТ №03 / a", "КТ №12 / b"}));
    EXPECT_EQ(decoded.text(TextCtl<"NumbPointEdit">), QStringLiteral("2"));
    EXPECT_EQ(decoded.text(TextCtl<"CPCommentEdit">), QStringLiteral("a"));
    EXPECT_EQ(decoded.text(TextCtl<"MaskEdit_sh">), QStringLiteral("55°45.0000N"));
    EXPECT_EQ(decoded.text(TextCtl<"RadEdit">), QStringLiteral("250"));
    EXPECT_EQ(Bytes(Build(decoded), 2110, 518), Bytes(image, 2110, 518));
}
