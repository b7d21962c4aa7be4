/*
 * Exercises the simulated terminal's file transfers from the PC's end. It covers configuration
 * read and write, refused write chunks, fuel limits written and read back, the error log text,
 * ephemerides, numbered profile and raw measurement files, the shape of an acceleration profile,
 * and a stop query on a profile stream. Reassemble82 joins the chunks of a read. Writes go out
 * through ConfigWriteChunks or parts built by hand, and each write chunk is answered with a
 * three-byte acknowledgement whose third byte is 0 when the chunk is taken.
 */
#include "config/io/ConfigImage.h"
#include "sim/DeviceFiles.h"
#include "sim/SimTestLink.h"
#include "sim/TerminalDevice.h"

#include <QMap>
#include <QRegularExpression>
#include <QStringDecoder>

#include <gtest/gtest.h>

namespace orbel::sim::test {
namespace {

std::span<const std::uint8_t> Bytes(const QByteArray& b)
{
    return {reinterpret_cast<const std::uint8_t*>(b.constData()), static_cast<std::size_t>(b.size())};
}

std::uint8_t At(const QByteArray& b, int i)
{
    return static_cast<std::uint8_t>(b[i]);
}

// The data of 0x82 chunks, checking types and the last-chunk mark on the way.
QByteArray Reassemble82(const QList<QByteArray>& chunks, std::uint8_t type)
{
    // Only the last chunk has the high bit set on its type. For type 1, the first four chunks show
    // 0x01 and the fifth shows 0x81.
    QByteArray data;
    for (qsizetype i = 0; i < chunks.size(); ++i) {
        EXPECT_EQ(At(chunks[i], 0), kReplyFileChunk);
        const bool last = i + 1 == chunks.size();
        EXPECT_EQ(At(chunks[i], 1), last ? (type | 0x80) : type) << "chunk " << i;
        data += chunks[i].mid(2);
    }
    return data;
}

QByteArray ValidImage(std::uint8_t marker)
{
    // The header comes first, then a marker at byte 100, then sealing, so the seal covers the
    // marker. Different markers give different valid images.
    config::ConfigImage image{};
    config::WriteConfigHeader(image);
    image[100] = marker;
    config::SealConfigImage(image);
    return QByteArray(reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size()));
}

// Five chunks of 1000, 1000, 1000, 1000 and 96 bytes, the last with 0x81.
QList<QByteArray> ConfigWriteChunks(const QByteArray& image)
{
    QList<QByteArray> chunks;
    // For the 4096-byte image the offsets are 0, 1000, 2000, 3000 and 4000. Only at 4000 does
    // offset + 1000 reach the size, so only the fifth chunk, 96 bytes long, is marked last.
    for (qsizetype offset = 0; offset < image.size(); offset += 1000) {
        const bool last = offset + 1000 >= image.size();
        chunks.append(QByteArray("\x03", 1) + char(last ? 0x81 : 0x01) + image.mid(offset, 1000));
    }
    return chunks;
}

TEST(ConfigurationRead, StreamsTheStoredImageInFiveChunks)
{
    SimTestLink link;
    const QList<QByteArray> chunks = link.exchange(Hex("02 01"));
    ASSERT_EQ(chunks.size(), 5);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(chunks[i].size(), 2 + 1000);
    EXPECT_EQ(chunks[4].size(), 2 + 96);
    const QByteArray image = Reassemble82(chunks, 1);
    EXPECT_TRUE(image.startsWith("GFC$"));
    EXPECT_EQ(config::CheckConfigImage(Bytes(image)), config::ImageCheck::Ok);
}

TEST(ConfigurationWrite, AcceptsOnlyWhatARealTerminalAccepts)
{
    struct Case {
        const char* name;
        int corruptAt; // byte changed after sealing, -1 none
        std::vector<std::uint8_t> acks;
        bool stored;
    };
    // The header cases are refused on the first chunk with acknowledgement 5, which stops the
    // transfer. A broken checksum passes the first four chunks and is refused only on the last,
    // with acknowledgement 1, once the whole image has arrived. Byte 2000 lies in the third chunk.
    // In every refused case the stored image stays as it was.
    const Case cases[] = {
        {"valid image", -1, {0, 0, 0, 0, 0}, true},
        {"foreign signature", 3, {5}, false},
        {"other format version", 4, {5}, false},
        {"broken checksum", 2000, {0, 0, 0, 0, 1}, false},
    };
    for (const Case& c : cases) {
        SimTestLink link;
        const QByteArray before = link.simulator().device().configImage();
        QByteArray image = ValidImage(0x42);
        if (c.corruptAt >= 0)
            image[c.corruptAt] = static_cast<char>(image[c.corruptAt] ^ 0x01);
        std::vector<std::uint8_t> acks;
        for (const QByteArray& chunk : ConfigWriteChunks(image)) {
            const QList<QByteArray> replies = link.exchange(chunk);
            // An empty reply ends the loop instead of failing, so a missing acknowledgement shows
            // up as a shorter acks list.
            if (replies.isEmpty())
                break;
            ASSERT_EQ(replies.size(), 1) << c.name;
            ASSERT_EQ(replies[0].left(2), Hex("80 03")) << c.name;
            acks.push_back(At(replies[0], 2));
            if (acks.back() != 0)
                break;
        }
        EXPECT_EQ(acks, c.acks) << c.name;
        EXPECT_EQ(link.simulator().device().configImage(), c.stored ? image : before) << c.name;
    }
}

TEST(ConfigurationWrite, TerminalRestartsAfterTheImageIsStored)
{
    TerminalOptions options = TestOptions();
    options.restartSilenceMs = 2500;
    SimTestLink link(options);
    for (const QByteArray& chunk : ConfigWriteChunks(ValidImage(7)))
        link.exchange(chunk);
    // Right after storing, the terminal is silent for restartSilenceMs, so the request gets no
    // answer until the clock has moved 2500 ms.
    EXPECT_TRUE(link.exchange(Hex("01 81 01 00 00")).isEmpty());
    link.advance(2500);
    EXPECT_EQ(link.exchange(Hex("01 81 01 00 00")).size(), 1);
    // Reading back the written image shows it was stored before the restart.
    EXPECT_EQ(Reassemble82(link.exchange(Hex("02 01")), 1), ValidImage(7));
}

TEST(WriteRefusalFault, RefusesTheChosenChunkOfEveryTransfer)
{
    TerminalOptions options = TestOptions();
    options.faults.refuseWriteChunk = 3;
    options.faults.refuseResult = 2;
    SimTestLink link(options);
    // The refusal must come again on the third chunk of the second transfer, and the
    // acknowledgement byte is the configured refuseResult, 2.
    for (int transfer = 0; transfer < 2; ++transfer) {
        std::vector<std::uint8_t> acks;
        for (const QByteArray& chunk : ConfigWriteChunks(ValidImage(1))) {
            // value(0) returns an empty array when nothing came back, and the size check then
            // catches it.
            const QByteArray ack = link.exchange(chunk).value(0);
            ASSERT_EQ(ack.size(), 3);
            acks.push_back(At(ack, 2));
            if (acks.back() != 0)
                break;
        }
        EXPECT_EQ(acks, (std::vector<std::uint8_t>{0, 0, 2})) << "transfer " << transfer;
    }
}

TEST(FuelLimits, WrittenTableIsReadBack)
{
    SimTestLink link;
    const QByteArray table = QByteArray(2500, 'x') + "end";
    // The 2503 bytes go out as 1000, 1000 and 503. The first two parts use type 0x07 and the last
    // uses 0x87, and each must be answered with 80 03 00.
    const QList<QByteArray> parts = {QByteArray("\x03\x07", 2) + table.left(1000),
                                     QByteArray("\x03\x07", 2) + table.mid(1000, 1000),
                                     QByteArray("\x03\x87", 2) + table.mid(2000)};
    for (const QByteArray& part : parts)
        EXPECT_EQ(link.exchange(part), QList<QByteArray>{Hex("80 03 00")});
    // Reading type 7 back must give three chunks holding the same 2503 bytes.
    const QList<QByteArray> chunks = link.exchange(Hex("02 07"));
    ASSERT_EQ(chunks.size(), 3);
    EXPECT_EQ(Reassemble82(chunks, 7), table);
}

TEST(ErrorLog, TextLinesWithKnownAndUnknownCodes)
{
    SimTestLink link;
    const QByteArray text = Reassemble82(link.exchange(Hex("02 05")), 5);
    // The error log text is decoded as windows-1251 and split into lines at CRLF.
    QStringDecoder decode("windows-1251");
    const QString decoded = decode(text);
    const QStringList lines = decoded.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 4);
    // "dd.mm.yy hh:nn:ss code": six numbers, each followed by one separator, then the code.
    const QRegularExpression coded(QStringLiteral("^\\d+\\.\\d+\\.\\d+ \\d+:\\d+:\\d+ (\\d+)$"));
    QStringList codes;
    for (const QString& line : lines) {
        const auto match = coded.match(line);
        if (match.hasMatch())
            codes << match.captured(1);
    }
    EXPECT_TRUE(codes.contains(QStringLiteral("121")));
    EXPECT_TRUE(codes.contains(QStringLiteral("999"))) << "an unknown code";
    EXPECT_LT(codes.size(), lines.size()) << "a line without a code";
}

TEST(Ephemerides, StartWithATimeStamp)
{
    SimTestLink link;
    const QByteArray data = Reassemble82(link.exchange(Hex("02 06")), 6);
    ASSERT_GT(data.size(), 1000);
    // The data opens with a little-endian 32-bit time one hour (3600 s) before the clock's start.
    EXPECT_EQ(U32(data, 0), static_cast<std::uint32_t>(TestOptions().startTime - 3600));
}

TEST(NumberedFiles, ProfilesAndRawMeasurementsComeAsNumberedFiles)
{
    struct Case {
        const char* request;
        std::uint8_t type;
        int files;
    };
    // 02 03 gives three type-3 files of profile size, and 02 02 gives two type-2 files.
    const Case cases[] = {{"02 03", 3, 3}, {"02 02", 2, 2}};
    for (const Case& c : cases) {
        SimTestLink link;
        QMap<int, QByteArray> files;
        QList<int> finished;
        // Chunk layout: reply code, type with the high bit set on a file's last chunk, file
        // number, then data from byte 3.
        for (const QByteArray& chunk : link.exchange(Hex(c.request))) {
            ASSERT_EQ(At(chunk, 0), kReplyProfileChunk);
            EXPECT_EQ(At(chunk, 1) & 0x7F, c.type);
            const int number = At(chunk, 2);
            EXPECT_FALSE(finished.contains(number)) << "data after the last chunk of file " << number;
            files[number] += chunk.mid(3);
            if (At(chunk, 1) & 0x80)
                finished << number;
        }
        // keys() is sorted, while finished is in arrival order. Their being equal shows that every
        // file was finished and that the files finished in rising number.
        EXPECT_EQ(files.keys(), finished) << c.request;
        EXPECT_EQ(finished.size(), c.files) << c.request;
        EXPECT_EQ(finished.value(0), 1) << "files are numbered from 1";
        if (c.type == 3) {
            for (const QByteArray& profile : files)
                EXPECT_EQ(profile.size(), kAccelProfileSize);
        }
    }
}

TEST(AccelerationProfile, CrashPulseAroundTheMiddleSample)
{
    // The profile is read as a u32 time at 0, a u16 sample interval at 31, then three bytes per
    // sample from 33, with X as the first byte, read as signed.
    const QByteArray profile = AccelProfile(1, 1'700'000'000U, 5);
    ASSERT_EQ(profile.size(), kAccelProfileSize);
    EXPECT_EQ(U32(profile, 0), 1'700'000'000U);
    EXPECT_EQ(U16(profile, 31), 10U) << "10 ms between samples";
    const auto x = [&](int sample) { return static_cast<int>(static_cast<std::int8_t>(profile[33 + 3 * sample])); };
    int peakSample = 0;
    // Finds the most negative X sample. Because the comparison is strict, ties keep the first such
    // sample.
    for (int i = 0; i < kAccelSamples; ++i) {
        if (x(i) < x(peakSample))
            peakSample = i;
    }
    // At 10 ms a sample, samples 300 to 319 place the peak between 3.00 and 3.19 s.
    EXPECT_GE(peakSample, 300);
    EXPECT_LT(peakSample, 320);
    EXPECT_LT(x(peakSample), -80) << "a hard deceleration";
    EXPECT_GT(x(100), -10) << "quiet before the event";
}

TEST(StopQueries, StopAProfileStreamMidway)
{
    TerminalOptions options = TestOptions();
    options.baud = 115200;
    SimTestLink link(options);
    link.send(Hex("02 03"));
    link.advance(100); // about 1150 bytes leave in 100 ms
    const qint64 sentBefore = link.simulator().writer().bytesWritten();
    link.send(Hex("01 90 00 00 00"));
    link.collect();
    // queuedBytes is what the writer still holds unsent after the stop query has been read.
    const qint64 queuedAfterStop = link.simulator().writer().queuedBytes();
    link.advance(10000);
    EXPECT_GT(sentBefore, 0);
    EXPECT_LT(queuedAfterStop, 1100) << "at most the chunk already on the line";
    EXPECT_LT(link.simulator().writer().bytesWritten(), 3 * 1833);
}

} // namespace
} // namespace orbel::sim::test
