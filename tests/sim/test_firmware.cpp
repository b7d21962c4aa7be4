/*
 * Tests firmware upload to the simulated terminal. Upload splits an image into 1024-byte parts,
 * each sent as a request of byte 0x03 and a kind byte whose top bit marks the last part, and
 * collects the status byte of each "80 03" acknowledgement. FirmwareWithBlock builds images of
 * 0x5A bytes holding a zero-terminated text block at a chosen offset, and Software and Gnss read
 * text fields back out of an identity reply. The cases cover the header sum check for each kind,
 * the restart silence and new software version, the delayed module version, and a refused part.
 */
#include "firmware/FirmwareFile.h"
#include "sim/SimTestLink.h"
#include "sim/TerminalDevice.h"

#include <gtest/gtest.h>

namespace orbel::sim::test {
namespace {

QString Software(const QByteArray& identity)
{
    // Takes the 20-byte software field that starts 16 bytes after the reply code and cuts it at
    // the first zero; if there is no zero, split gives back the whole field.
    return QString::fromLatin1(identity.mid(1 + 16, 20).split('\0').first());
}

QString Gnss(const QByteArray& identity)
{
    return QString::fromLatin1(identity.mid(1 + 36, 16).split('\0').first());
}

// The text block is written together with its terminating zero over block.size() + 1 bytes at
// blockAt, so the image keeps exactly size bytes.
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
        // The part whose end reaches the data's end is the last. For 3000 bytes the offsets are 0,
        // 1024 and 2048, and 2048 + 1024 >= 3000 marks the third part, which carries 952 bytes.
        const bool last = offset + 1024 >= data.size();
        const QByteArray part = QByteArray(1, '\x03') + char(kind | (last ? 0x80 : 0)) + data.mid(offset, 1024);
        const QList<QByteArray> replies = link.exchange(part);
        EXPECT_EQ(replies.size(), 1);
        // Stops without a reply so that replies[0] is never read from an empty list; the results
        // then hold fewer entries than there are parts.
        if (replies.isEmpty())
            break;
        EXPECT_EQ(replies[0].left(2), Hex("80 03"));
        // The status byte is cast to unsigned first, so a result such as 0x84 is stored as 132
        // rather than as a negative char.
        results.push_back(static_cast<std::uint8_t>(replies[0][2]));
    }
    return results;
}

TEST(FirmwareUpload, HeaderSumIsVerified)
{
    const QByteArray file = FirmwareWithBlock(2048, 44, "d:2611swv:01.09hwv:2.1");
    QByteArray damaged = FirmwareUploadBuffer(file, true);
    // Flips one bit at offset 100 of the upload buffer. The expected results show that the damage
    // is reported only in the last part's acknowledgement, as status 4.
    damaged[100] = char(damaged[100] ^ 0x01);
    struct Case {
        const char* name;
        std::uint8_t kind;
        QByteArray upload;
        std::vector<int> results;
    };
    // Each case expects three acknowledgements, so the upload buffer built from the 2048-byte file
    // is longer than two parts.
    const Case cases[] = {
        {"terminal, good sum", 0x0A, FirmwareUploadBuffer(file, true), {0, 0, 0}},
        {"terminal, damaged", 0x0A, damaged, {0, 0, 4}},
        {"GNSS, damaged", 0x0B, damaged, {0, 0, 4}},
        {"RTK files carry no header", 0x0C, damaged, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SimTestLink link(TestOptions());
        EXPECT_EQ(Upload(link, c.kind, c.upload), c.results) << c.name;
        // The device remembers the kind only when the final acknowledgement was 0; after a failed
        // upload it reports 0.
        EXPECT_EQ(link.simulator().device().lastFirmwareKind(), c.results.back() == 0 ? c.kind : 0) << c.name;
    }
}

TEST(FirmwareUpload, TerminalRestartsWithTheUploadedVersion)
{
    TerminalOptions options = TestOptions();
    options.firmwareSilenceMs = 6000;
    SimTestLink link(options);
    // 2056 bytes give three parts of 1024, 1024 and 8 bytes.
    const QByteArray firmware = FirmwareWithBlock(2056, 52, "d:2611swv:01.09hwv:2.1");
    EXPECT_EQ(Upload(link, 0x0A, firmware), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(link.simulator().device().lastFirmware(), firmware);
    EXPECT_EQ(link.simulator().device().lastFirmwareKind(), 0x0A);

    // The first identity request gets no answer, and only advancing the clock by firmwareSilenceMs
    // brings the terminal back.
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
        // With moduleVersionQueries set to 3, the first two identity replies carry an empty GNSS
        // field and the third and later ones carry the new version.
        EXPECT_EQ(versions, (QStringList{QString(), QString(), QStringLiteral("0300.01"), QStringLiteral("0300.01")}))
            << "kind " << int(kind);
    }
}

TEST(FirmwareUpload, RefusedPartEndsTheUpload)
{
    TerminalOptions options = TestOptions();
    // The second part is refused with result 4. Because 2048 bytes make exactly two parts and the
    // second is the last, no firmware kind is recorded.
    options.faults.refuseWriteChunk = 2;
    options.faults.refuseResult = 4;
    SimTestLink link(options);
    const std::vector<int> results = Upload(link, 0x0A, QByteArray(1024 * 2, '\x22'));
    EXPECT_EQ(results, (std::vector<int>{0, 4}));
    EXPECT_EQ(link.simulator().device().lastFirmwareKind(), 0);
}

} // namespace
} // namespace orbel::sim::test
