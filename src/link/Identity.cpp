/*
 * Turns the identity slot of a reply record into the texts and numbers the information panel
 * shows. Text fields are read from fixed offsets as zero-terminated windows-1251 text and shown as
 * "err" when longer than their field; id and mileage are little-endian 32-bit words.
 */
#include "link/Identity.h"

#include <QStringDecoder>

#include <algorithm>

namespace orbel {
namespace {

struct TextField {
    std::size_t offset;
    qsizetype limit;
};

// Indexed by int(IdentityField), so the rows must stay in the enum's order.
constexpr TextField kTextFields[] = {
    {0, 4},   // Type
    {8, 8},   // Hardware
    {16, 20}, // Software
    {36, 16}, // Gnss
    {52, 16}, // Gsm
    {68, 16}, // Imei
};

// Lets a text run past its own field into the next, as the terminal may send it.
constexpr std::size_t kMaxText = 39;

std::uint32_t U32At(const IdentSlot& slot, std::size_t offset)
{
    // Little-endian: bytes 01 02 00 00 give 0x0201, that is 513.
    return std::uint32_t(slot[offset]) | std::uint32_t(slot[offset + 1]) << 8 | std::uint32_t(slot[offset + 2]) << 16
        | std::uint32_t(slot[offset + 3]) << 24;
}

} // namespace

QString IdentityText(const IdentSlot& slot, IdentityField field)
{
    const std::size_t offset = kTextFields[int(field)].offset;
    const auto begin = slot.begin() + offset;
    // Near the slot's end the bound shrinks, so the read never leaves the slot.
    const auto last = begin + std::min(kMaxText, slot.size() - offset);
    // Without a zero byte the text runs to the bound.
    const auto end = std::find(begin, last, std::uint8_t{0});
    QStringDecoder decode("windows-1251");
    return decode(QByteArrayView(reinterpret_cast<const char*>(&*begin), end - begin));
}

QString IdentityShownText(const IdentSlot& slot, IdentityField field)
{
    const QString text = IdentityText(slot, field);
    // The limit counts decoded characters: a Type of "ABCDE" is 5 against its limit of 4, so it
    // shows "err".
    return text.size() > kTextFields[int(field)].limit ? QStringLiteral("err") : text;
}

Identity DecodeIdentity(const IdentSlot& slot)
{
    Identity identity;
    identity.type = IdentityShownText(slot, IdentityField::Type);
    identity.id = U32At(slot, 4);
    identity.hardware = IdentityShownText(slot, IdentityField::Hardware);
    identity.software = IdentityShownText(slot, IdentityField::Software);
    identity.gnss = IdentityShownText(slot, IdentityField::Gnss);
    identity.gsm = IdentityShownText(slot, IdentityField::Gsm);
    identity.imei = IdentityShownText(slot, IdentityField::Imei);
    identity.mileage = U32At(slot, 84);
    return identity;
}

bool IdentityComplete(const ReplyRecord& record)
{
    // A reply that filled the slot reports identLength equal to the slot's size.
    return record.identLength == int(record.ident.size());
}

} // namespace orbel
