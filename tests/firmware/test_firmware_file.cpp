/*
 * Tests of the firmware-file helpers: whether an upload gets a header and what it holds, the
 * wrapping 32-bit byte sum, where the version block sits by model, hardware and file kind, how its
 * text is cut, the verdict on a file for the connected terminal, and the size limits. Files are
 * built in memory from filler bytes with a block written at a chosen offset. Case tables run under
 * SCOPED_TRACE so a failure names its case.
 */
#include "firmware/FirmwareFile.h"

#include <gtest/gtest.h>

#include <QtEndian>

// Placed in Qt's namespace so that argument-dependent lookup finds it and gtest prints a failing
// QString as quoted text rather than raw bytes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace orbel {
namespace {

// Bytes cycle from 0xF0 to 0xFF, so index 17 holds 0xF1; all are above 0x7F, so a sum over signed
// chars would come out different.
QByteArray Filled(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(0xF0 + i % 16); // high bytes: the sum counts them unsigned
    return bytes;
}

TEST(FirmwareUploadBuffer, HeaderOnlyForBinFilesOfTerminalAndGnss)
{
    struct Case {
        FirmwareKind kind;
        const char* name;
        bool header;
    };
    // Only a lower-case ".bin" takes the header, and only for Terminal and Gnss. Upper or mixed
    // case, another extension, a ".bin" that is not last, a bare "bin" and any Rtk file pass
    // through unchanged.
    const Case cases[] = {
        {FirmwareKind::Terminal, "a/fw.bin", true},   {FirmwareKind::Terminal, "a/fw.tfw", false},
        {FirmwareKind::Terminal, "a/FW.BIN", false},  {FirmwareKind::Terminal, "a/fw.Bin", false},
        {FirmwareKind::Gnss, "gnss.bin", true},       {FirmwareKind::Gnss, "gnss.nvp", false},
        {FirmwareKind::Rtk, "rtk.bin", false},        {FirmwareKind::Rtk, "rtk.img", false},
        {FirmwareKind::Terminal, "fw.bin.tfw", false}, {FirmwareKind::Terminal, "bin", false},
    };
    const QByteArray file = Filled(2048);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray buffer = FirmwareUploadBuffer(file, TakesHeader(c.kind, QString::fromLatin1(c.name)));
        if (!c.header) {
            EXPECT_EQ(buffer, file);
            continue;
        }
        // The header is 8 bytes: the little-endian file size, then the sum. That gives 2048 + 8 =
        // 2056, with the file itself from offset 8.
        ASSERT_EQ(buffer.size(), 2056);
        EXPECT_EQ(qFromLittleEndian<std::uint32_t>(buffer.constData()), 2048u);
        std::uint32_t sum = 0;
        // Each 16-byte cycle adds 240 * 16 + 120 = 3960, and 128 cycles give 506880.
        for (int i = 0; i < 2048; ++i)
            sum += 0xF0 + i % 16;
        EXPECT_EQ(qFromLittleEndian<std::uint32_t>(buffer.constData() + 4), sum);
        EXPECT_EQ(buffer.mid(8), file);
    }
}

TEST(FirmwareUploadBuffer, SumWrapsAroundAt32Bits)
{
    // 2^24 + 1 bytes of 0xFF overflow a 32-bit sum: 0xFF * (2^24 + 1) mod 2^32.
    const QByteArray file(0x1000001, '\xFF');
    EXPECT_EQ(FirmwareByteSum(file), std::uint32_t(0xFFull * 0x1000001ull));
}

// The zero written after the block is what ends its text. The default 200 bytes leave room past
// the largest offset used.
QByteArray WithBlockAt(int offset, const QByteArray& block, int size = 200)
{
    QByteArray file(size, 'x');
    file.replace(offset, block.size() + 1, block + '\0');
    return file;
}

TEST(FirmwareVersionBlock, OffsetByModelHardwareAndFileKind)
{
    struct Case {
        const char* type;
        const char* hardware;
        int binOffset;
        int otherOffset;
    };
    // otherOffset is always binOffset + 8, the header's length. For 2611 the hardware text chooses
    // the offset: "2.1" and "v2.1b" give 44, while "2.0" and an empty string give 60.
    const Case cases[] = {
        {"2611", "2.1", 44, 52},  {"2611", "v2.1b", 44, 52}, {"2611", "2.0", 60, 68}, {"2611", "", 60, 68},
        {"2612", "2.1", 44, 52},  {"2612", "1.0", 44, 52},   {"2614", "2.0", 52, 60}, {"2615", "2.1", 0, 8},
        {"GX20", "1.0", 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " hw " + c.hardware);
        const QString type = QString::fromLatin1(c.type);
        const QByteArray block = "d:" + QByteArray(c.type) + "swv:01.09hwv:2.1";
        const QString hw = QString::fromLatin1(c.hardware);
        EXPECT_EQ(FirmwareVersionBlock(WithBlockAt(c.binOffset, block), type, hw, true), QString::fromLatin1(block));
        EXPECT_EQ(FirmwareVersionBlock(WithBlockAt(c.otherOffset, block), type, hw, false), QString::fromLatin1(block));
        // Eight bytes further in, as an upper-case ".BIN" without header has it
        // (2614 falls back to exactly there).
        if (type != QLatin1String("2614")) {
            EXPECT_NE(FirmwareVersionBlock(WithBlockAt(c.binOffset, block), type, hw, false), QString::fromLatin1(block));
        }
    }
}

TEST(FirmwareVersionBlock, Model2614FallsBackWhenTheFirstBlockLacksATag)
{
    // In a ".bin" file the first block is at 52, the fallback at 44 (so it
    // runs on into the first one).
    struct Case {
        const char* name;
        // An 8-byte at44 runs straight into the block at 52 with no zero between. A shorter one
        // gets a zero written after it.
        QByteArray at44; // 8 bytes
        QByteArray at52;
        const char* expected;
    };
    // In "other model" the block at 52 names 2611, so the fallback at 44 is used. It is read for
    // 24 characters: 8 from at44 and 16 from that block, giving "d:2614swd:2611swv:03.01h".
    const Case cases[] = {
        {"complete first block", "zzzzzzzz", "d:2614swv:03.01hwv:3.1", "d:2614swv:03.01hwv:3.1"},
        {"no hwv", "d:2614hw", "v:3.1swv:03.02", "d:2614hwv:3.1swv:03.02"},
        {"other model", "d:2614sw", "d:2611swv:03.01hwv:3.1", "d:2614swd:2611swv:03.01h"},
        {"fallback used whatever it holds", "nothing", "junk", "nothing"},
    };
    for (const Case& c : cases) {
        QByteArray file(200, 'x');
        file.replace(44, c.at44.size(), c.at44);
        if (c.at44.size() < 8)
            file[44 + c.at44.size()] = '\0';
        file.replace(52, c.at52.size() + 1, c.at52 + '\0');
        EXPECT_EQ(FirmwareVersionBlock(file, QStringLiteral("2614"), QStringLiteral("3.1"), true),
                  QString::fromLatin1(c.expected))
            << c.name;
    }
}

TEST(FirmwareVersionBlock, TextStopsAtZeroAnd24Characters)
{
    // The block is 30 characters with no zero before the 24th, so the result is its first 24.
    const QByteArray file = WithBlockAt(8, "d:2615swv:01.02hwv:1.0ABCDEFGH");
    EXPECT_EQ(FirmwareVersionBlock(file, QStringLiteral("2615"), {}, false), QStringLiteral("d:2615swv:01.02hwv:1.0AB"));
    // A 5-byte file ends before offset 44, so nothing is found and the result is empty.
    EXPECT_TRUE(FirmwareVersionBlock(QByteArray(5, 'x'), QStringLiteral("2611"), QStringLiteral("2.1"), true).isEmpty());
    // The field is the text after the tag, cut to the given length: "26sw" is four characters, and
    // "1" is shorter because the string ends.
    EXPECT_EQ(VersionBlockField(QStringLiteral("d:26swv:1"), QStringLiteral("d:"), 4), QStringLiteral("26sw"));
    EXPECT_EQ(VersionBlockField(QStringLiteral("swv:1"), QStringLiteral("swv:"), 5), QStringLiteral("1"));
}

TEST(TerminalFirmwareCheck, VerdictsAgainstTheConnectedTerminal)
{
    Identity terminal;
    terminal.type = QStringLiteral("2611");
    terminal.hardware = QStringLiteral("2.1");
    terminal.software = QStringLiteral("01.07 12.11.2026");
    using Verdict = FirmwareFileCheck::Verdict;
    const QString wrongDevice = QStringLiteral("Выбранный файл обновления не подходит для вашего устройства!");
    struct Case {
        const char* block;
        Verdict verdict;
        QString text;
    };
    // With the terminal at 2611, hardware 2.1, a file naming both swv and hwv asks. The question
    // shows only "01.07", the version before the space. A missing "d:" tag or another model
    // refuses as the wrong device. A missing swv or hwv accepts, and hardware "3.0" refuses,
    // naming both versions.
    const Case cases[] = {
        {"d:2611swv:01.09hwv:2.1", Verdict::Ask,
         QStringLiteral("Обновить прошивку терминала версии 01.07 на версию 01.09?            \rПри обновлении "
                        "прошивки терминала файлы черного ящика, профили ускорений, профили траекторий и файл "
                        "конфигурации могут быть удалены!")},
        {"d:2611swv:01.09hwv:2.5", Verdict::Ask, {}}, // only the first characters are compared
        {"d:2612swv:01.09hwv:2.1", Verdict::Refuse, wrongDevice},
        {"swv:01.09hwv:2.1", Verdict::Refuse, wrongDevice},
        {"", Verdict::Refuse, wrongDevice},
        {"d:2611hwv:2.1", Verdict::Accept, {}},
        {"d:2611swv:01.09", Verdict::Accept, {}},
        {"d:2611swv:01.09hwv:3.0", Verdict::Refuse,
         QStringLiteral("Вы пытаетесь загрузить файл обновления с версией аппаратной\rплатформы 3.0 в устройство с "
                        "версией аппаратной платформы 2.1!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        const FirmwareFileCheck check = CheckTerminalFirmware(QString::fromLatin1(c.block), terminal);
        EXPECT_EQ(check.verdict, c.verdict);
        if (!c.text.isEmpty()) {
            EXPECT_EQ(check.text, c.text);
        }
    }
}

TEST(FirmwareSize, EmptyAndTooLargeFilesAreRefused)
{
    // The limit is inclusive: kFirmwareMaxBytes passes and one more byte is refused with a message
    // that names the limit. An empty file is refused as well.
    EXPECT_FALSE(FirmwareSizeProblem(0).isEmpty());
    EXPECT_TRUE(FirmwareSizeProblem(1).isEmpty());
    EXPECT_TRUE(FirmwareSizeProblem(kFirmwareMaxBytes).isEmpty());
    EXPECT_TRUE(FirmwareSizeProblem(kFirmwareMaxBytes + 1).contains(QString::number(kFirmwareMaxBytes)));
}

} // namespace
} // namespace orbel
