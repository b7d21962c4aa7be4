/*
 * Converts between the settings model and the configuration image, using one ConfigLayout
 * descriptor per control index. Encoding clears the image, writes the header, encodes each
 * control's field, then runs each section's lateEncode. It seals the CRC only when everything
 * converted. Decoding walks the controls in the same order. For each one it first sets any gate
 * check from the image, then decodes the field and runs the stored-value rules. It finishes by
 * recomputing derived values once. Custom descriptors handle both directions through their own
 * encode and decode functions, which receive the shared context.
 */
#include "config/io/ImageCodec.h"

#include "config/io/ConfigLog.h"
#include "config/io/Encodings.h"
#include "config/rules/Rules.h"
#include "config/model/Section.h"
#include "config/model/SettingsModel.h"
#include "core/Prompts.h"

#include <bit>
#include <cstring>

namespace orbel::config {
namespace {

// Width 1 allows 0..255, width 4 allows 0..0xFFFFFFFF.
bool FitsUnsigned(std::int64_t v, int width) { return v >= 0 && v <= std::int64_t(MaxUnsigned(width)); }

bool FitsSigned(std::int64_t v, int width)
{
    // Width 2 accepts -32768..32767.
    const std::int64_t half = std::int64_t(1) << (width * 8 - 1);
    return v >= -half && v < half;
}

bool EncodeField(const Descriptor& d, const Control& c, EncodeContext& ctx)
{
    auto& image = ctx.image;
    switch (d.encoding) {
    case Encoding::None:
        return true;
    case Encoding::Unsigned: {
        // Empty text leaves the field as it is (zero after Encode clears the image) and still
        // counts as converted.
        if (c.text.isEmpty())
            return true;
        const auto v = ParseInteger(c.text);
        // The divisor is applied before the range check, with integer division: text "90" with
        // divisor 60 stores 1. Decoding multiplies back, so it reads as "60".
        if (!v || !FitsUnsigned(*v / d.divisor, d.width))
            return false;
        WriteUnsigned(image, d.offset, d.width, std::uint32_t(*v / d.divisor));
        return true;
    }
    case Encoding::Scaled: {
        if (c.text.isEmpty())
            return true;
        const auto v = ParseScaled(c.text, d.decimals);
        if (!v || !(d.isSigned ? FitsSigned(*v, d.width) : FitsUnsigned(*v, d.width)))
            return false;
        // A negative value is stored as the low bytes of its two's complement: -2 at width 2
        // becomes 0xFFFE.
        WriteUnsigned(image, d.offset, d.width, std::uint32_t(*v));
        return true;
    }
    case Encoding::Number: {
        // Converts the control's number, not its text.
        const std::int64_t v = c.number / d.divisor;
        if (!FitsUnsigned(v, d.width))
            return false;
        WriteUnsigned(image, d.offset, d.width, std::uint32_t(v));
        return true;
    }
    case Encoding::Choice:
        // Nothing selected is the list position -1, stored as its low byte.
        image[std::size_t(d.offset)] = std::uint8_t(c.index & 0xFF);
        return true;
    case Encoding::Flag:
        image[std::size_t(d.offset)] = c.checked ? 1 : 0;
        return true;
    case Encoding::InvertedFlag:
        image[std::size_t(d.offset)] = c.checked ? 0 : 1;
        return true;
    case Encoding::Bit:
        // Only ever sets the bit, so other bits sharing the byte survive. A cleared bit relies on
        // the image having been zeroed first.
        if (c.checked)
            image[std::size_t(d.offset)] |= std::uint8_t(1u << d.bit);
        return true;
    case Encoding::Text:
        return WriteText(image, d.offset, d.width, c.text);
    case Encoding::Digits: {
        // Pads to the field width with blanks, then turns blanks into '0': width 4 and "12" give
        // "1200". Longer text fails the size check, and only ASCII digits pass.
        const QString digits = BlanksToZeros(c.text.leftJustified(d.width, u' '));
        if (digits.size() != d.width)
            return false;
        for (int k = 0; k < d.width; ++k) {
            if (!digits[k].isDigit() || digits[k].unicode() > 0x7F)
                return false;
            image[std::size_t(d.offset + k)] = std::uint8_t(digits[k].unicode());
        }
        return true;
    }
    case Encoding::Double: {
        // Text that does not parse leaves the field unwritten and still counts as converted. The 8
        // bytes are written as two little-endian halves, low half first.
        if (const auto v = ParseDecimalDouble(c.text)) {
            const auto bits = std::bit_cast<std::uint64_t>(*v);
            WriteUnsigned(image, d.offset, 4, std::uint32_t(bits));
            WriteUnsigned(image, d.offset + 4, 4, std::uint32_t(bits >> 32));
        }
        return true;
    }
    case Encoding::Custom:
        return d.encode(d, ctx);
    }
    return true;
}

// A bit field counts as set when its bit is 1. Any other field counts as set when any of its bytes
// is non-zero.
bool FieldIsSet(const Descriptor& d, const ConfigImage& image)
{
    if (d.encoding == Encoding::Bit)
        return (image[std::size_t(d.offset)] >> d.bit) & 1;
    for (int k = 0; k < d.width; ++k)
        if (image[std::size_t(d.offset + k)] != 0)
            return true;
    return false;
}

// Spin edits and track bars take the fallback as an integer (toInt gives 0 for non-numeric text).
// Other kinds show it as text.
void ShowFallback(SettingsModel& model, int i, const QString& fallback)
{
    const ControlKind kind = model.control(i).kind;
    if (kind == ControlKind::SpinEdit || kind == ControlKind::TrackBar)
        model.setNumber(i, fallback.toInt());
    else
        model.setText(i, fallback);
}

void DecodeField(int i, const Descriptor& d, DecodeContext& ctx)
{
    const ConfigImage& image = ctx.image;
    SettingsModel& model = ctx.model;
    // View-only and custom descriptors have no offset of their own: read the byte only where it is stored.
    const auto byte = [&] { return image[std::size_t(d.offset)]; };
    switch (d.encoding) {
    case Encoding::None:
        return;
    case Encoding::Unsigned:
        model.setText(i, QString::number(std::int64_t(ReadUnsigned(image, d.offset, d.width)) * d.divisor));
        return;
    case Encoding::Scaled: {
        const std::int64_t raw = d.isSigned ? std::int64_t(ReadSigned(image, d.offset, d.width))
                                            : std::int64_t(ReadUnsigned(image, d.offset, d.width));
        model.setText(i, FormatScaled(raw, d.decimals));
        return;
    }
    case Encoding::Number:
        model.setNumber(i, int(std::int64_t(ReadUnsigned(image, d.offset, d.width)) * d.divisor));
        return;
    case Encoding::Choice:
        model.setIndex(i, byte());
        return;
    case Encoding::Flag:
        // NonZero treats any non-zero byte as checked, and One checks only for 1. In the remaining
        // mode, a byte above 1 leaves the check as it was.
        if (d.flagDecode == FlagDecode::NonZero)
            model.setChecked(i, byte() != 0);
        else if (d.flagDecode == FlagDecode::One || byte() <= 1)
            model.setChecked(i, byte() == 1);
        return;
    case Encoding::InvertedFlag:
        // Any byte other than 1 reads as checked, matching the encoder's 0 for a checked box.
        model.setChecked(i, byte() != 1);
        return;
    case Encoding::Bit:
        model.setChecked(i, (byte() >> d.bit) & 1);
        return;
    case Encoding::Text:
    case Encoding::Digits:
        // Digit fields read back as plain text, so blanks that encoding turned into '0' come back
        // as '0'.
        model.setText(i, ReadText(image, d.offset, d.width));
        return;
    case Encoding::Double: {
        const std::uint64_t bits = ReadUnsigned(image, d.offset, 4)
            | (std::uint64_t(ReadUnsigned(image, d.offset + 4, 4)) << 32);
        model.setText(i, FormatDecimalDouble(std::bit_cast<double>(bits)));
        return;
    }
    case Encoding::Custom:
        d.decode(d, ctx);
        return;
    }
}

} // namespace

namespace {

// Stops at the first value that does not convert unless `unconverted` collects them.
QString Encode(const SettingsModel& model, ConfigImage& image, TerminalModel terminal, QStringList* unconverted)
{
    image.fill(0);
    WriteConfigHeader(image);
    EncodeContext ctx{image, model, terminal};
    const SectionLayout& layout = ConfigLayout();
    QString first;
    // Always keeps the first failing name and appends each one to the list when one is given. It
    // returns true, meaning stop, only when there is no list.
    const auto failed = [&](const QString& name) {
        if (first.isEmpty())
            first = name;
        if (unconverted)
            unconverted->append(name);
        return !unconverted;
    };
    for (int i = 0; i < model.size(); ++i) {
        const Descriptor& d = *layout.descriptors[std::size_t(i)];
        const int gate = layout.gateIndex[std::size_t(i)];
        // A control whose gate is unchecked is skipped when that gate gates the build, so its
        // field stays zero.
        if (gate >= 0 && d.gate->gatesBuild && !model.control(gate).checked)
            continue;
        if (!EncodeField(d, model.control(i), ctx)) {
            qCDebug(lcConfig) << "cannot convert" << d.name << model.control(i).text;
            if (failed(d.name))
                return first;
        }
    }
    for (const Section& section : ConfigSections())
        if (section.lateEncode && !section.lateEncode(ctx) && failed(section.name))
            return first;
    // Sealed only on full success. When failures were collected into a list, the image is left
    // partly filled and unsealed.
    if (first.isEmpty())
        SealConfigImage(image);
    return first;
}

} // namespace

QString EncodeConfigImage(const SettingsModel& model, ConfigImage& image, TerminalModel terminal)
{
    return Encode(model, image, terminal, nullptr);
}

ConfigImage EncodeWhatConverts(const SettingsModel& model, TerminalModel terminal, QStringList* unconverted)
{
    // The returned name is dropped; callers learn of failures only through `unconverted`. Without
    // a list, encoding stops at the first failure.
    ConfigImage image{};
    Encode(model, image, terminal, unconverted);
    return image;
}

bool BuildConfigImage(const SettingsModel& model, ConfigImage& image, Prompts& prompts, TerminalModel terminal)
{
    // The user sees a general build-error warning, not the name of the setting that failed.
    if (EncodeConfigImage(model, image, terminal).isEmpty())
        return true;
    prompts.warning(kBuildErrorTitle, kBuildErrorText);
    return false;
}

void ApplyConfigImage(SettingsModel& model, const ConfigImage& image, TerminalModel terminal)
{
    DecodeContext ctx{image, model, terminal};
    const SectionLayout& layout = ConfigLayout();
    for (int i = 0; i < model.size(); ++i) {
        const Descriptor& d = *layout.descriptors[std::size_t(i)];
        const int gate = layout.gateIndex[std::size_t(i)];
        // The gate is on only when every field in its gate's list is set in the image; an empty
        // list leaves it on.
        if (gate >= 0 && d.gate->decodesGate) {
            bool on = true;
            for (int field : layout.gateFields[std::size_t(gate)])
                on = on && FieldIsSet(*layout.descriptors[std::size_t(field)], image);
            model.setChecked(gate, on);
            // Keep leaves the model's value untouched, Fallback shows the fallback text, and any
            // other mode decodes the field anyway.
            if (!on && d.gate->whenOff == WhenOff::Keep)
                continue;
            if (!on && d.gate->whenOff == WhenOff::Fallback) {
                ShowFallback(model, i, d.gate->fallback);
                continue;
            }
        }
        DecodeField(i, d, ctx);
        // Stored-value rules run per control, right after its field is decoded.
        RunStoredValueRules(model, i);
    }
    // Runs once, after every control has been decoded.
    RecomputeDerived(model, false);
}

} // namespace orbel::config
