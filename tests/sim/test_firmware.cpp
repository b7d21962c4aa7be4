#include "sim/FirmwareVersionBlock.h"
#include "sim/SimTestLink.h"
#include "sim/TerminalDevice.h"

#include <gtest/gtest.h>

namespace orbel::sim::test {
namespace {

QString Software(const QByteArray& identity)
{
    return QString::fromLatin1(identity.mid(1 + 16, 20).split('\0').first());
}

QString Gnss(const QByteArray& identity)
{
    return QString::fromLatin1(identity.mid(1 + 36, 16).split('\0').first());
}

QByteArray FirmwareWithBlock(int size, int blockAt, const QByteArray& block)
{
    QByteArray data(size, '\x5A');
    data.replace(blockAt, block.size() + 1, block + '\0');
    return data;
}

// Parts of 1024 bytes; returns the acknowledgement results in order.
std::vector<int> Upload(SimTestLink& link, std::uint8_t kind, const QByteArray& data)
{
    std::vector<int> results;
    for (qsizetype offset = 0; offset < data.size(); offset += 1024) {
        const bool last = offset + 1024 >= data.size();
        const QByteArray part = QByteArray(1, '\x03') + char(kind | (last ? 0x80 : 0)) + data.mid(offset, 1024);
        const QList<QByteArray> replies = link.exchange(part);
        EXPECT_EQ(replies.size(), 1);
        if (replies.isEmpty())
            break;
        EXPECT_EQ(replies[0].left(2), Hex("80 03"));
        results.push_back(static_cast<std::uint8_t>(replies[0][2]));
    }
    return results;
}

TEST(FirmwareVersionBlock, FoundWhereTheConfiguratorLooksForIt)
{
    struct Case {
        const char* type;
        const char* hardware;
        int blockAt;
        const char* block;
        const char* expected;
    };
    const Case cases[] = {
        {"2611", "2.1", 52, "d:2611swv:01.09hwv:2.1", "01.09"},
        {"2611", "2.0", 68, "d:2611swv:01.10hwv:2.0", "01.10"},
        {"2611", "2.0", 52, "d:2611swv:01.10hwv:2.0", ""},
        {"2612", "3.0", 52, "d:2612swv:02.00hwv:3.0", "02.00"},
        {"2614", "3.1", 60, "d:2614swv:03.01hwv:3.1", "03.01"},
        {"2614", "3.1", 52, "d:2614swv:03.02hwv:3.1", "03.02"},
        {"GX20", "1.0", 8, "d:GX20swv:00.07hwv:1.0", "00.07"},
        {"2612", "3.0", 52, "d:2612 hwv:3.0", ""},
    };
    for (const Case& c : cases) {
        const QByteArray upload = FirmwareWithBlock(4000, c.blockAt, c.block);
        EXPECT_EQ(UploadedFirmwareVersion(upload, QLatin1String(c.type), QLatin1String(c.hardware)), QLatin1String(c.expected))
            << c.type << " at " << c.blockAt;
    }
    EXPECT_TRUE(UploadedFirmwareVersion(QByteArray(10, 'x'), QStringLiteral("2611"), QStringLiteral("2.1")).isEmpty());
}

TEST(FirmwareUpload, TerminalRestartsWithTheUploadedVersion)
{
    TerminalOptions options = TestOptions();
    options.firmwareSilenceMs = 6000;
    SimTestLink link(options);
    const QByteArray firmware = FirmwareWithBlock(2056, 52, "d:2611swv:01.09hwv:2.1");
    EXPECT_EQ(Upload(link, 0x0A, firmware), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(link.simulator().device().lastFirmware(), firmware);
    EXPECT_EQ(link.simulator().device().lastFirmwareKind(), 0x0A);

    EXPECT_TRUE(link.exchange(Hex("01 81 01 00 00")).isEmpty()) << "silent while restarting";
    link.advance(6000);
    const QByteArray identity = link.exchange(Hex("01 81 01 00 00")).value(0);
    ASSERT_FALSE(identity.isEmpty());
    EXPECT_EQ(Software(identity), QStringLiteral("01.09"));
}

TEST(FirmwareUpload, ModuleReportsItsNewVersionAfterSomeQueries)
{
    for (const std::uint8_t kind : {std::uint8_t(0x0B), std::uint8_t(0x0C)}) {
        TerminalOptions options = TestOptions();
        options.moduleVersionQueries = 3;
        options.moduleVersionAfterUpdate = QStringLiteral("0300.01");
        SimTestLink link(options);
        EXPECT_EQ(Upload(link, kind, QByteArray(3000, '\x11')), (std::vector<int>{0, 0, 0}));
        QStringList versions;
        for (int i = 0; i < 4; ++i)
            versions << Gnss(link.exchange(Hex("01 81 01 00 00")).value(0));
        EXPECT_EQ(versions, (QStringList{QString(), QString(), QStringLiteral("0300.01"), QStringLiteral("0300.01")}))
            << "kind " << int(kind);
    }
}

TEST(FirmwareUpload, RefusedPartEndsTheUpload)
{
    TerminalOptions options = TestOptions();
    options.faults.refuseWriteChunk = 2;
    options.faults.refuseResult = 4;
    SimTestLink link(options);
    const std::vector<int> results = Upload(link, 0x0A, QByteArray(1024 * 2, '\x22'));
    EXPECT_EQ(results, (std::vector<int>{0, 4}));
    EXPECT_EQ(link.simulator().device().lastFirmwareKind(), 0);
}

} // namespace
} // namespace orbel::sim::test
