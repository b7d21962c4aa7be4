/*
 * Encoders and decoders for settings kept in one image field but shown in several controls: the
 * descriptor names the main control and lists the others in `joins`. Encoders read the controls'
 * texts from the model and write bytes at the descriptor's offset, returning false when the text
 * cannot be written; decoders read those bytes back and split them over the same controls.
 * AddNetworkList builds the paired MCC and MNC descriptors of a numbered network list.
 */
#include "config/sections/CompositeFields.h"

#include "config/io/Encodings.h"
#include "config/model/Field.h"
#include "config/model/SettingsModel.h"

#include <QRegularExpression>

namespace orbel::config {
namespace {

constexpr int kServerTextLength = 21;

std::uint8_t& Byte(EncodeContext& ctx, int offset) { return ctx.image[std::size_t(offset)]; }

} // namespace

bool EncodeAccessPoint(const Descriptor& d, EncodeContext& ctx)
{
    const SettingsModel& m = ctx.model;
    // The three texts joined by commas, without escaping commas inside them.
    const QString joined = m.text(d.name) + u',' + m.text(d.joins[0]) + u',' + m.text(d.joins[1]);
    return WriteText(ctx.image, d.offset, d.width, joined);
}

void DecodeAccessPoint(const Descriptor& d, DecodeContext& ctx)
{
    // A field without both commas is not something the build writes: the
    // missing parts stay empty.
    const QStringList parts = ReadText(ctx.image, d.offset, d.width).split(u',');
    ctx.model.setText(d.name, parts.value(0));
    ctx.model.setText(d.joins[0], parts.value(1));
    // Everything after the second comma goes to the last control, commas included.
    ctx.model.setText(d.joins[1], parts.mid(2).join(u','));
}

bool EncodeServerAddress(const Descriptor& d, EncodeContext& ctx)
{
    // Each address group is three digits or blanks and the port five; an empty control is checked
    // as its empty mask.
    static const QRegularExpression ipMask(QStringLiteral("^[ 0-9]{3}\\.[ 0-9]{3}\\.[ 0-9]{3}\\.[ 0-9]{3}$"));
    static const QRegularExpression portMask(QStringLiteral("^[ 0-9]{5}$"));
    QString ip = ctx.model.text(d.name);
    QString port = ctx.model.text(d.joins[0]);
    if (ip.isEmpty())
        ip = kEmptyIpMask;
    if (port.isEmpty())
        port = kEmptyPortMask;
    if (!ipMask.match(ip).hasMatch() || !portMask.match(port).hasMatch())
        return false;
    // Stored as address, colon and port with every blank turned into a zero.
    return WriteText(ctx.image, d.offset, d.width, BlanksToZeros(ip + u':' + port));
}

void DecodeServerAddress(const Descriptor& d, DecodeContext& ctx)
{
    const QString text = ReadText(ctx.image, d.offset, std::min(d.width, kServerTextLength));
    // The zero digits an untouched address is stored as show as the empty
    // masks, as after a reset; they build back to the same bytes.
    const QString ip = text.left(15);
    // The first 15 characters are the address, one separator follows, then 5 port characters.
    const QString port = text.mid(16, 5);
    const bool emptyIp = ip.isEmpty() || ip == BlanksToZeros(kEmptyIpMask);
    const bool emptyPort = port.isEmpty() || port == BlanksToZeros(kEmptyPortMask);
    ctx.model.setText(d.name, emptyIp ? kEmptyIpMask : ip);
    ctx.model.setText(d.joins[0], emptyPort ? kEmptyPortMask : port);
}

bool EncodeNetworkEntry(const Descriptor& d, EncodeContext& ctx)
{
    const QString codes[] = {ctx.model.text(d.name), ctx.model.text(d.joins[0])};
    for (int k = 0; k < 2; ++k) {
        // Each code has at most three characters, right-aligned in its three-byte slot; an empty
        // code leaves its slot as it was.
        if (codes[k].size() > 3)
            return false;
        if (!codes[k].isEmpty() && !WriteText(ctx.image, d.offset + 3 * k, 3, codes[k].rightJustified(3, u' ')))
            return false;
    }
    return true;
}

void DecodeNetworkEntry(const Descriptor& d, DecodeContext& ctx)
{
    ctx.model.setText(d.name, ReadText(ctx.image, d.offset, 3));
    ctx.model.setText(d.joins[0], ReadText(ctx.image, d.offset + 3, 3));
}

bool EncodeRadioCode(const Descriptor& d, EncodeContext& ctx)
{
    // The last checked button wins and writes its 1-based position; with none checked the byte
    // stays as it was.
    for (int k = 0; k < d.joins.size(); ++k)
        if (ctx.model.checked(d.joins[k]))
            Byte(ctx, d.offset) = std::uint8_t(k + 1);
    return true;
}

void DecodeRadioCode(const Descriptor& d, DecodeContext& ctx)
{
    const int code = ctx.image[std::size_t(d.offset)];
    // A code outside 1 to joins.size(), e.g. 0, checks the main control instead.
    ctx.model.setChecked(code >= 1 && code <= d.joins.size() ? d.joins[code - 1] : d.name, true);
}

bool EncodeToggle(const Descriptor& d, EncodeContext& ctx)
{
    // 1 when the control shows the first item, 0 for anything else.
    Byte(ctx, d.offset) = ctx.model.text(d.name) == d.items.value(0) ? 1 : 0;
    return true;
}

void DecodeToggleNonZero(const Descriptor& d, DecodeContext& ctx)
{
    // Any nonzero byte shows the first item, zero the second.
    ctx.model.setText(d.name, d.items.value(ctx.image[std::size_t(d.offset)] != 0 ? 0 : 1));
}

void AddNetworkList(std::vector<Descriptor>& out, const TextFamily& mcc, const TextFamily& mnc, int offset,
                    const QString& page, const QString& group)
{
    for (int n = mcc.first(); n <= mcc.last(); ++n) {
        // Numbering starts at 1, each entry taking seven bytes, so n = 3 starts at offset + 14;
        // the MCC descriptor's custom routines encode and decode both codes, while the MNC
        // descriptor is declared over the same bytes with part().
        const int at = offset + 7 * (n - 1);
        const QString mncName = mnc(n);
        out.push_back(Field::edit(mcc(n))
                          .custom(at, 7, EncodeNetworkEntry, DecodeNetworkEntry).joining({mncName})
                          .value("").maxLength(3).on(page, group).caption(QStringLiteral("Сеть №%1 MCC").arg(n)));
        out.push_back(Field::edit(mncName).part(at, 7).value("").maxLength(3).on(page, group)
                          .caption(QStringLiteral("Сеть №%1 MNC").arg(n)));
    }
}

} // namespace orbel::config
