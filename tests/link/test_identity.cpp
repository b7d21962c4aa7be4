/*
 * Tests reading an identity slot at fixed offsets: type at 0, identifier at 4, hardware at 8,
 * software at 16, GNSS at 36, GSM at 52, IMEI at 68 and mileage at 84. IdentityText reads up to
 * the first zero, at most 39 characters and never past the slot's end. IdentityShownText gives
 * "err" when that text runs beyond its field, such as a type over 4 characters or hardware over 8.
 */
#include "QtPrinters.h"
#include "link/Identity.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace orbel {
namespace {

// An identity slot from (offset, bytes) pieces over zeros.
IdentSlot Slot(std::initializer_list<std::pair<int, QByteArray>> pieces)
{
    // The slot is zero-filled first, so each piece's text ends at the next zero unless the piece
    // reaches the following field.
    IdentSlot slot{};
    for (const auto& [offset, bytes] : pieces)
        std::copy(bytes.begin(), bytes.end(), slot.begin() + offset);
    return slot;
}

TEST(Identity, ShownTexts)
{
    struct Case {
        const char* name;
        IdentSlot slot;
        IdentityField field;
        QString raw;
        QString shown;
    };
    const QByteArray full(88, 'z');
    // "2611" then 0x01 at offset 4 reads as five characters in a four-character field, so it shows
    // "err". 88 bytes of 'z' with no zero give 39 characters for the type and 20 for the IMEI, the
    // bytes left from offset 68.
    const Case cases[] = {
        {"type", Slot({{0, "2611"}}), IdentityField::Type, "2611", "2611"},
        {"type running into the identifier", Slot({{0, "2611"}, {4, "\x01"}}), IdentityField::Type, "2611\x01", "err"},
        {"type with a trailing blank runs into the identifier", Slot({{0, "2612 "}}), IdentityField::Type, "2612 ", "err"},
        {"type in Windows-1251", Slot({{0, QByteArray::fromHex("c0c1c2")}}), IdentityField::Type, "АБВ", "АБВ"},
        {"hardware of 8 characters", Slot({{8, "HW-1.2.3"}}), IdentityField::Hardware, "HW-1.2.3", "HW-1.2.3"},
        {"hardware of 9 characters", Slot({{8, "HW-1.2.34"}}), IdentityField::Hardware, "HW-1.2.34", "err"},
        {"software", Slot({{16, "3.14.159 build 2653"}}), IdentityField::Software, "3.14.159 build 2653",
         "3.14.159 build 2653"},
        {"gnss", Slot({{36, "GNSS 5.10"}}), IdentityField::Gnss, "GNSS 5.10", "GNSS 5.10"},
        {"gsm of 16 characters", Slot({{52, "SIM800C R14.18 x"}}), IdentityField::Gsm, "SIM800C R14.18 x",
         "SIM800C R14.18 x"},
        {"imei", Slot({{68, "861234567890123"}}), IdentityField::Imei, "861234567890123", "861234567890123"},
        {"empty imei", Slot({{0, "2614"}}), IdentityField::Imei, "", ""},
        {"no zero: at most 39 characters", Slot({{0, full}}), IdentityField::Type, QString(39, 'z'), "err"},
        {"no zero: never past the slot", Slot({{0, full}}), IdentityField::Imei, QString(20, 'z'), "err"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IdentityText(c.slot, c.field), c.raw);
        EXPECT_EQ(IdentityShownText(c.slot, c.field), c.shown);
    }
}

TEST(Identity, DecodesEveryField)
{
    // The identifier's low byte ends the type text that fills its field.
    const IdentSlot slot = Slot({{0, "2614"},
                                 {4, QByteArray::fromHex("00e1f505")},
                                 {8, "HW2"},
                                 {16, "SW 7.1"},
                                 {36, "GNSS"},
                                 {52, "GSM"},
                                 {68, "123456789012345"},
                                 {84, QByteArray::fromHex("ffffffff")}});
    const Identity id = DecodeIdentity(slot);
    EXPECT_EQ(id.type, "2614");
    // The identifier bytes 00 e1 f5 05, read low byte first, are 0x05F5E100, or 100000000. Four
    // 0xff mileage bytes give 4294967295, the largest 32-bit value.
    EXPECT_EQ(id.id, 100000000u);
    EXPECT_EQ(id.hardware, "HW2");
    EXPECT_EQ(id.software, "SW 7.1");
    EXPECT_EQ(id.gnss, "GNSS");
    EXPECT_EQ(id.gsm, "GSM");
    EXPECT_EQ(id.imei, "123456789012345");
    EXPECT_EQ(id.mileage, 4294967295u);
}

} // namespace
} // namespace orbel
