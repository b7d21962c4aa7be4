/*
 * Checks the CAN scan helpers on replies built by hand. Scanned puts the scan reply code in front
 * of a reply body, hands the packet to ExtractPacket to file in a ReplyRecord, and reads the
 * frames back with SnapshotFrames. Those frames then feed ScanMemoLines, ScanCsv and
 * ScanCompleted, and ScanCompleted updates a SettingsModel according to its filter mode. A reply
 * body is one count byte followed by 12-byte entries. The cases cover truncated, overstated and
 * oversized replies, PDU1 and PDU2 identifiers, and a scan started with ScanStarted and then
 * completed.
 */
#include "can/CanScan.h"
#include "config/model/FormState.h"
#include "config/model/SettingsModel.h"
#include "link/ReplyRecord.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace orbel;
using namespace orbel::can;

namespace {

// Builds one 12-byte entry: the identifier least significant byte first, then data bytes first,
// first+1 up to first+7. For example, Entry(0x18FEE600, 0x0A) gives 00 E6 FE 18 followed by 0A 0B
// through 11.
QByteArray Entry(std::uint32_t id, std::uint8_t first)
{
    QByteArray e;
    for (int i = 0; i < 4; ++i)
        e.append(char((id >> (8 * i)) & 0xFF));
    for (int i = 0; i < 8; ++i)
        e.append(char(first + i));
    return e;
}

// The frames of a scan reply (what follows its code) once the reply record has filed it.
std::vector<config::CanFrame> Scanned(const QByteArray& reply)
{
    // The packet given to ExtractPacket starts with the reply code, followed by the body the
    // caller passes in.
    const QByteArray payload = char(kReplyCanScan) + reply;
    ReplyRecord record;
    // ExtractPacket takes a raw byte pointer and a length, so the QByteArray's bytes are passed as
    // unsigned bytes through a cast.
    ExtractPacket(record, reinterpret_cast<const std::uint8_t*>(payload.constData()), std::size_t(payload.size()));
    return SnapshotFrames(record);
}

} // namespace

// Every case pairs a reply body with the number of frames it must yield. Parsing has to stop at
// the end of the payload. A count of 3 with only one entry yields 1 frame, and a count of 1 with
// an entry cut to 7 bytes yields none.
TEST(CanScan, ReplyParsingStaysInsideThePayload)
{
    struct Case {
        QByteArray payload;
        std::size_t frames;
    };
    // The count byte says 60 and all 60 entries are whole, yet only 50 frames come back, because
    // the snapshot holds at most 50.
    QByteArray many(1, char(60));
    for (int i = 0; i < 60; ++i)
        many += Entry(0x100 + i, 0);
    const Case cases[] = {
        {QByteArray(), 0},
        {QByteArray(1, '\0'), 0},
        {QByteArray(1, '\2') + Entry(0x18FEE600, 1) + Entry(0x0CF00300, 9), 2},
        {QByteArray(1, '\3') + Entry(0x18FEE600, 1), 1},                    // declares more than it holds
        {QByteArray(1, '\1') + Entry(0x18FEE600, 1).left(7), 0},            // a cut entry
        {many, 50},                                                          // the snapshot holds 50
    };
    for (const Case& c : cases)
        EXPECT_EQ(Scanned(c.payload).size(), c.frames) << c.payload.toHex().toStdString();
    // A first byte of 0xA0 makes the last data byte 0xA7, which checks the byte order of both the
    // identifier and the data.
    const auto frames = Scanned(QByteArray(1, '\1') + Entry(0x18FEE600, 0xA0));
    EXPECT_EQ(frames[0].id, 0x18FEE600u);
    EXPECT_EQ(frames[0].data[7], 0xA7);
}

TEST(CanScan, MemoLines)
{
    // Even with no frames, the memo still ends with the completion line.
    EXPECT_EQ(ScanMemoLines({}), QStringList{"Сканирование завершено"});
    const auto frames = Scanned(QByteArray(1, '\1') + Entry(0x18FEE600, 0x0A));
    // 0x18FEE600 splits into priority 0x18 >> 2 = 6, PGN 0xFEE6 = 65254 and source 00. In the PDU1
    // id 0x0CEF2A17 the PF byte 0xEF is under 0xF0, so the PGN is 0xEF00 = 61184 and 0x2A is the
    // destination.
    EXPECT_EQ(ScanMemoLines(frames),
              (QStringList{"18FEE600 - 0A 0B 0C 0D 0E 0F 10 11   P6 PGN 65254 SA 00", "Сканирование завершено"}));
    // PDU1: the destination byte is not part of the PGN.
    EXPECT_TRUE(ScanMemoLines(Scanned(QByteArray(1, '\1') + Entry(0x0CEF2A17, 1))).first().endsWith("P3 PGN 61184 SA 17"));
}

// The CSV has a header and then one CRLF-ended line per frame, in reply order, each stamped with
// the same scan time as ISO text with Z.
TEST(CanScan, CsvHasOneLinePerFrameStampedWithTheScanTime)
{
    const auto frames = Scanned(QByteArray(1, '\2') + Entry(0x18FEE600, 0x0A) + Entry(0x0CF00300, 1));
    // A fixed UTC time keeps the expected text independent of the local time zone.
    const QDateTime at(QDate(2026, 12, 13), QTime(9, 30, 5), QTimeZone::utc());
    EXPECT_EQ(ScanCsv(frames, at), QByteArray("time;id;data\r\n"
                                              "2026-12-13T09:30:05Z;18FEE600;0A 0B 0C 0D 0E 0F 10 11\r\n"
                                              "2026-12-13T09:30:05Z;0CF00300;01 02 03 04 05 06 07 08\r\n"));
    EXPECT_EQ(ScanCsv({}, at), QByteArray("time;id;data\r\n"));
}

// Filter index 1 lists the scanned ids in CANComboBox9 and keeps the frames in the form state's
// snapshot. Index 4 decodes navigation frames into labels instead.
TEST(CanScan, CompletionByFilterMode)
{
    // 0x18FED800 with first byte 7 is the satellite frame, so in navigation mode it gives "Sat:
    // 7".
    const auto frames = Scanned(QByteArray(1, '\2') + Entry(0x18FEE600, 0x10) + Entry(0x18FED800, 7));
    config::SettingsModel user;
    user.setIndex(config::ListCtl<"CANFilterComboBox">, 1);
    ScanCompleted(user, frames);
    EXPECT_EQ(user.control("CANComboBox9").items, (QStringList{"18FEE600", "18FED800"}));
    EXPECT_EQ(user.formState().can.snapshot.size(), 2u);

    // A scan that finds nothing leaves the id list empty.
    config::SettingsModel empty;
    empty.setIndex(config::ListCtl<"CANFilterComboBox">, 1);
    ScanCompleted(empty, {});
    EXPECT_TRUE(empty.control("CANComboBox0").items.isEmpty());

    // This memo has no request line because ScanStarted was not called, so its three lines are two
    // frames and the completion line.
    EXPECT_EQ(user.control(kScanMemo).caption.split(u'\n').size(), 3);

    config::SettingsModel nav;
    nav.setIndex(config::ListCtl<"CANFilterComboBox">, 4);
    ScanCompleted(nav, frames);
    EXPECT_EQ(nav.control("SatelliteCanLabel").caption, QStringLiteral("Sat: 7"));
    // The date label comes from the 0x18FEE600 frame.
    EXPECT_TRUE(nav.control("DataTimeCanLabel").caption.startsWith("Date: "));
}

// The memo starts a scan with the request line and ends it with the frames.
TEST(CanScan, MemoOfAScan)
{
    config::SettingsModel model;
    // The old text is set first to show that ScanStarted replaces the memo rather than appending
    // to it.
    model.setCaption(kScanMemo, QStringLiteral("старое"));
    ScanStarted(model);
    ScanCompleted(model, Scanned(QByteArray(1, '\1') + Entry(0x0CF00300, 1)));
    EXPECT_EQ(model.control(kScanMemo).caption,
              QStringLiteral("Запрос...\n0CF00300 - 01 02 03 04 05 06 07 08   P3 PGN 61443 SA 00\nСканирование завершено"));
    // A completed scan enables the save button.
    EXPECT_TRUE(model.control(kSaveScanButton).enabled);
}
