/*
 * Checks the helpers that turn downloaded plain-text version lists and the terminal's current
 * state into update offers or a due flag. Each test passes text straight to a helper and compares
 * the returned string, key, optional UpdateOffer or bool, with no network or file access.
 * Firmware, RTK and GNSS lists put a key or module name before a colon, and only an entry newer
 * than the current version is offered.
 */
#include "update/VersionLists.h"

#include <gtest/gtest.h>

namespace orbel::update {
namespace {

// Lines may end in CR, LF or both; each item is trimmed, and lines that are empty after trimming
// are dropped.
TEST(VersionListsTest, ItemsAreLinesTrimmedWithoutBlanks)
{
    EXPECT_EQ(VersionListItems(QStringLiteral(" 2.3.55 \r\n\r\n\t2.4.0\r\n")),
              (QStringList{"2.3.55", "2.4.0"}));
    EXPECT_EQ(VersionListItems(QStringLiteral("a\nb\rc")), (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(VersionListItems(QStringLiteral(" \r\n \r")).isEmpty());
}

TEST(VersionListsTest, ProgramListOffersTheFirstNewerItem)
{
    struct Case {
        const char* list;
        const char* current;
        const char* newer;
    };
    const Case cases[] = {
        {"2.3.55\r\n2.4.0\r\n", "2.3.55", "2.4.0"},
        {"2.3.56\r\n2.4.0", "2.3.55", "2.3.56"},
        {"2.3.55\r\n2.3.54\r\n1.9.99", "2.3.55", ""},
        {"3.0.0", "2.3.55", "3.0.0"},
        {"2.2.99\r\n2.3.9", "2.3.55", ""},
        {"2.4\r\n2.x.9\r\nabc\r\n\r\n", "2.3.55", ""},
        {"99999999999.0.0", "2.3.55", ""},
        {"2.4.0", "garbage", ""},
        {"", "2.3.55", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(NewerProgramVersion(QString::fromUtf8(c.list), QString::fromUtf8(c.current)),
                  QString::fromUtf8(c.newer));
    }
}

// A fractional number maps to tenths (2.1 gives 21), a whole one keeps its value, and non-numbers,
// "nan" included, read as 0.
TEST(VersionListsTest, HardwareKeyIsTenthsUnlessWhole)
{
    EXPECT_EQ(HardwareKey(HardwareNumber(QStringLiteral("2.1"))), 21);
    EXPECT_EQ(HardwareKey(HardwareNumber(QStringLiteral("3"))), 3);
    EXPECT_EQ(HardwareKey(HardwareNumber(QStringLiteral("2.3"))), 23);
    EXPECT_EQ(HardwareNumber(QStringLiteral("---")), 0.0);
    EXPECT_EQ(HardwareNumber(QStringLiteral("nan")), 0.0);
}

// An empty result means the version cannot be compared; "1.23.45 build" is cut to "1.23.", and "0"
// or "---" are rejected for both kinds.
TEST(VersionListsTest, CurrentVersionsThatCannotBeCompared)
{
    EXPECT_EQ(CurrentFirmwareVersion(QStringLiteral("1.23")), QStringLiteral("1.23"));
    EXPECT_EQ(CurrentFirmwareVersion(QStringLiteral("1.23.45 build")), QStringLiteral("1.23."));
    for (const char* text : {"1.2a", "---", "0", "", "v1.23"})
        EXPECT_EQ(CurrentFirmwareVersion(QString::fromUtf8(text)), QString()) << text;
    EXPECT_EQ(CurrentModuleVersion(QStringLiteral("CSM23 1.05")), QStringLiteral("CSM23 1.05"));
    for (const char* text : {"---", "0", ""})
        EXPECT_EQ(CurrentModuleVersion(QString::fromUtf8(text)), QString()) << text;
}

// Only entries keyed by HardwareKey (21 for 2.1) count. The file name and link use the hardware
// number with one decimal, so 3.0 gives rev3.0.
TEST(VersionListsTest, FirmwareIsOfferedForTheTerminalsHardwareKeyOnly)
{
    const QString list = QStringLiteral("20:2.00\r\n21:1.23\r\n21:1.30\r\n");
    const auto offer = FirmwareOffer(list, QStringLiteral("2611"), QStringLiteral("1.23"), 2.1);
    ASSERT_TRUE(offer);
    EXPECT_EQ(*offer, (UpdateOffer{"1.30", "2611rev2.1.tfw", "/downloads/TK-2611/2611rev2.1.tfw"}));

    EXPECT_FALSE(FirmwareOffer(QStringLiteral("20:2.00\r\n21:1.23"), QStringLiteral("2611"),
                               QStringLiteral("1.23"), 2.1));
    EXPECT_EQ(FirmwareOffer(QStringLiteral("3:1.05"), QStringLiteral("2614"), QStringLiteral("1.04"), 3.0)->link,
              QStringLiteral("/downloads/TK-2614/2614rev3.0.tfw"));
    EXPECT_FALSE(FirmwareOffer(list, QStringLiteral("2615"), QStringLiteral("1.23"), 2.1)) << "no list for the type";
    // Entries without a colon, with an empty key or with an unreadable version are skipped.
    EXPECT_FALSE(FirmwareOffer(QStringLiteral("21:1.x\r\n21\r\n:1.40\r\n21;1.40"), QStringLiteral("2612"),
                               QStringLiteral("1.23"), 2.1));
}

// 2612 shares the TK-2611 folder but has its own file, and the type must match exactly, so a
// trailing space gives no path.
TEST(VersionListsTest, FirmwareListPathsByType)
{
    EXPECT_EQ(FirmwareListPath(QStringLiteral("2611")), QStringLiteral("/downloads/TK-2611/2611ver.txt"));
    EXPECT_EQ(FirmwareListPath(QStringLiteral("2612")), QStringLiteral("/downloads/TK-2611/2612ver.txt"));
    EXPECT_EQ(FirmwareListPath(QStringLiteral("2614")), QStringLiteral("/downloads/TK-2614/2614ver.txt"));
    EXPECT_EQ(FirmwareListPath(QStringLiteral("2612 ")), QString());
}

TEST(VersionListsTest, RtkComparesOnlyTheMinorForTheWholeHardwareNumber)
{
    EXPECT_FALSE(RtkOffer(QStringLiteral("2:3.04"), QStringLiteral("1.05"), 2.1));
    const auto offer = RtkOffer(QStringLiteral("2:3.04\r\n3:0.09\r\n2:0.07"), QStringLiteral("1.05"), 2.1);
    ASSERT_TRUE(offer);
    EXPECT_EQ(*offer, (UpdateOffer{"0.07", "NV08C_RTK_FW_ 007.bin", "/downloads/TK-2614/mainapp.img"}));
    EXPECT_TRUE(RtkOffer(QStringLiteral("2:0.01"), QStringLiteral("RTK"), 2.0)) << "an unreadable minor is 0";
}

TEST(VersionListsTest, GnssModuleByNameAndVersion)
{
    // The name before the space in the current version selects the list entry; the file name
    // carries the version without its dot, 1.06 giving 106.
    const auto p2 = GnssOffer(QStringLiteral("CSM23:1.06"), QStringLiteral("CSM23 1.05"));
    ASSERT_TRUE(p2);
    EXPECT_EQ(*p2, (UpdateOffer{"1.06", "nv08_p2_CSM_106.nvp", "/downloads/TK-2611/nv08_p2_CSM_106.nvp"}));
    const auto p3 = GnssOffer(QStringLiteral("CSM:2.00"), QStringLiteral("CSM24 1.05"));
    ASSERT_TRUE(p3);
    EXPECT_EQ(p3->fileName, QStringLiteral("nv08_p3_CSM_200.nvp"));

    EXPECT_FALSE(GnssOffer(QStringLiteral("CSM23:1.05\r\nCSM23:0.99\r\nXYZ:9.00"), QStringLiteral("CSM23 1.05")));
    EXPECT_FALSE(GnssOffer(QStringLiteral("CSM23:1.06"), QStringLiteral("1.05"))) << "no module name";
    EXPECT_FALSE(GnssOffer(QStringLiteral(":1.06\r\nCSM23:\r\nCSM23:x"), QStringLiteral("CSM23 1.05")));
}

TEST(VersionListsTest, ProgramCheckPeriod)
{
    // Period 1 needs one day since the last check, 2 seven days, 3 thirty days, and 0 none. An
    // empty last check or disabled auto update is due, while unparseable text is not.
    const QDateTime now(QDate(2026, 12, 13), QTime(12, 0));
    const auto ago = [&](int days) { return LastCheckText(now.addDays(-days)); };
    struct Case {
        bool autoUpdate;
        int period;
        QString last;
        bool due;
    };
    const Case cases[] = {
        {true, 0, ago(0), true},
        {true, 1, ago(0), false},
        {true, 1, ago(1), true},
        {true, 2, ago(6), false},
        {true, 2, ago(7), true},
        {true, 3, ago(29), false},
        {true, 3, ago(30), true},
        {true, 2, QString(), true},
        {false, 3, ago(0), true},
        {true, 0, QStringLiteral("вчера"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last.toStdString() + " period " + std::to_string(c.period));
        EXPECT_EQ(ProgramCheckDue(c.autoUpdate, c.period, c.last, now), c.due);
    }
    // This day.month.year time form is what ProgramCheckDue reads back.
    EXPECT_EQ(LastCheckText(now), QStringLiteral("13.12.2026 12:00:00"));
}

TEST(VersionListsTest, HugeListWithoutNewerItemOffersNothing)
{
    QString list;
    // Versions run from 1.0 to 1.22, all older than 1.23, and the final 100000-digit line has no
    // colon.
    for (int i = 0; i < 20000; ++i)
        list += QStringLiteral("21:1.%1\r\n").arg(i % 23);
    list += QString(100000, u'9');
    EXPECT_FALSE(FirmwareOffer(list, QStringLiteral("2611"), QStringLiteral("1.23"), 2.1));
}

} // namespace
} // namespace orbel::update
