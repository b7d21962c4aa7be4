/*
 * Checks the fuel database address and validity fields. The 100-byte address at 3770 and the
 * validity byte at 3870 must round-trip through the image, and an over-long address must stop
 * encoding. The validity edit must clamp and wrap, and the reset to defaults must leave both
 * fields untouched.
 */
#include "ConfigTestSupport.h"
#include "FormTestSupport.h"

#include "config/io/Encodings.h"

using namespace orbel::config;
using namespace orbel::config::test;

TEST(FuelDatabaseSection, AddressAndValidity)
{
    struct Case {
        QString address;
        int validity;
    };
    for (const Case& c : {Case{"http://", 24}, Case{"", 0}, Case{QString(100, u'a'), 48}}) {
        SettingsModel model;
        model.setText(TextCtl<"AdressBDLimitsFuelEdit">, c.address);
        model.setText(TextCtl<"TimeValidBDEdit">, c.validity ? QString::number(c.validity) : QString());
        ConfigImage image = Build(model);
        QByteArray expected = c.address.toLatin1();
        // The address is stored as Latin-1 padded with zero bytes to 100; a 100-character address
        // fills the field with no terminator.
        expected.append(100 - expected.size(), '\0');
        EXPECT_EQ(Bytes(image, 3770, 100), expected);
        EXPECT_EQ(image[3870], c.validity);
        // Setting the next byte must change neither decoded field.
        image[3871] = 1; // the RTK mode byte after the field
        SettingsModel decoded;
        ApplyConfigImage(decoded, image);
        EXPECT_EQ(decoded.text(TextCtl<"AdressBDLimitsFuelEdit">), c.address);
        // An empty validity is written as 0 and comes back as "0", not as empty.
        EXPECT_EQ(decoded.text(TextCtl<"TimeValidBDEdit">), QString::number(c.validity));
    }
}

TEST(FuelDatabaseSection, AddressLongerThanTheFieldIsRefused)
{
    SettingsModel model;
    model.setText(TextCtl<"AdressBDLimitsFuelEdit">, QString(101, u'a'));
    ConfigImage image{};
    // EncodeConfigImage returns the name of the control that does not fit. The zero bytes at 3869
    // and 3870 show that neither a truncated address nor the validity was written.
    EXPECT_EQ(EncodeConfigImage(model, image), QStringLiteral("AdressBDLimitsFuelEdit"));
    EXPECT_EQ(image[3870], 0);
    EXPECT_EQ(image[3869], 0);
}

TEST(FuelDatabaseSection, ValidityEditing)
{
    struct Case {
        const char* op;
        const char* before;
        const char* after;
    };
    // Validity runs from 1 to 48. Typing above the range clamps to 48, and leaving the edit empty
    // sets 24. The spin buttons wrap from 48 up to 1 and from 1 down to 48, starting from 48 or 1
    // when the edit is empty.
    const Case cases[] = {
        {"type", "77", "48"}, {"leave", "", "24"}, {"up", "48", "1"}, {"up", "", "48"},
        {"down", "1", "48"}, {"down", "", "1"},  {"up", "5", "6"},
    };
    for (const Case& c : cases) {
        FormFixture f;
        const QString op = QString::fromLatin1(c.op);
        f.model.setText(TextCtl<"TimeValidBDEdit">, op == "type" ? QString() : QString::fromLatin1(c.before));
        if (op == "type")
            f.form.type("TimeValidBDEdit", QString::fromLatin1(c.before));
        else if (op == "leave")
            f.form.leave("TimeValidBDEdit");
        else if (op == "up")
            f.form.spinUp("TimeValidBDEdit");
        else
            f.form.spinDown("TimeValidBDEdit");
        EXPECT_EQ(f.model.text(TextCtl<"TimeValidBDEdit">), QString::fromLatin1(c.after)) << c.op << " " << c.before;
    }
}

TEST(FuelDatabaseSection, NotTouchedByTheReset)
{
    FormFixture f;
    f.form.type("AdressBDLimitsFuelEdit", "ftp://x");
    f.form.type("TimeValidBDEdit", "7");
    f.form.type("SendMessageIGNOnEdit", "99");
    ResetToDefaultsForTest(f);
    // The fuel database fields keep their typed values, while SendMessageIGNOnEdit returns to its
    // default of 60.
    EXPECT_EQ(f.model.text(TextCtl<"AdressBDLimitsFuelEdit">), QStringLiteral("ftp://x"));
    EXPECT_EQ(f.model.text(TextCtl<"TimeValidBDEdit">), QStringLiteral("7"));
    EXPECT_EQ(f.model.text(TextCtl<"SendMessageIGNOnEdit">), QStringLiteral("60"));
}
