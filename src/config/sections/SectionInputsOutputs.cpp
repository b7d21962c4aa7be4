#include "config/sections/ContentBoxRules.h"
#include "config/io/Encodings.h"
#include "config/model/Field.h"
#include "config/model/FormState.h"
#include "config/sections/FunctionCodes.h"
#include "config/sections/InputRules.h"
#include "config/sections/InputsOutputs.h"
#include "config/model/Numbered.h"
#include "config/model/NumberedControls.h"
#include "config/sections/Sections.h"
#include "config/model/SettingsModel.h"
#include "config/model/ToggleLabel.h"

namespace orbel::config {
namespace {

const QString kAnalogPage = QStringLiteral("Периферия > Аналоговые входы");
const QString kDigitalPage = QStringLiteral("Периферия > Дискретные входы");
const QString kOutputPage = QStringLiteral("Периферия > Дискретные выходы");
const QString kUniversalPage = QStringLiteral("Периферия > Универсальн. входы");
// Used both by the analog function combos and by the universal assign combos. EncodeAnalog stores
// the selected position, so the order of these entries is what ends up in the image.
const QStringList kAnalogFunctions{"- не определено -", "датчик напряжения", "датчик уровня топлива"};
// "1" is the set state: IsSet treats a toggle label as a 1 bit only when it reads "1".
const QStringList kLevels{"1", "0"};
// EncodeOutputStates sets an output's bit when its label reads "OFF", so "ON" is stored as 0.
const QStringList kOutputStates{"ON", "OFF"};

// Offset of the analog enable byte, with bit n-1 for input n. It is also the starting offset given
// to the section.
constexpr int kAnalogMask = 3050;
// Offset of the discrete enable byte: bit 0 is the ignition input and bit n is input n. On a 2612,
// bit 7 is input P.
constexpr int kDigitalMask = 3121;
// First of four universal type bytes; input n uses kTypes + n - 1. Each holds 0 when the input is
// off, otherwise its 1-based type.
constexpr int kTypes = 3594;

// Controls of an analog record: the plain name and, for inputs 1..4 of a 2612,
// the universal one.
QString AnalogControl(const Descriptor& d, bool model2612)
{
    // The input number is the name's last digit. A name not ending in a digit gives -1, which
    // finds no match in the table below and comes back unchanged.
    const int n = d.name.back().digitValue();
    if (!model2612 || n > 4)
        return d.name;
    // Pairs each analog control of input n with the universal control that takes its place. For
    // example, on a 2612 the lower-limit record of input 3 is read from kULowerLimitSignalEdit(3).
    const std::pair<QString, QString> universal[] = {
        {kLowerLimitSignalEdit(n), kULowerLimitSignalEdit(n)},
        {kUpperLimitSignalEdit(n), kUUpperLimitSignalEdit(n)},
        {kLimitValueSignalChangesEdit(n), kULimitValueSignalChangesEdit(n)},
        {kAveragingIntervalEdit(n), kUAveragingIntervalEdit(n)},
        {kUseAnalogInputComboBox(n), kInputAssignComboBox(n)},
    };
    for (const auto& [analog, universalName] : universal)
        if (d.name == analog)
            return universalName;
    return d.name;
}

bool WriteScaled(std::span<std::uint8_t> image, int offset, int width, int decimals, const QString& text)
{
    // Empty text writes nothing and still succeeds, so the image keeps its previous bytes at this
    // offset.
    if (text.isEmpty())
        return true;
    const auto v = ParseScaled(text, decimals);
    // Rejects text that doesn't parse, negative values, and values too large for width bytes. In
    // each case it returns false without touching the image.
    if (!v || *v < 0 || *v > std::int64_t(MaxUnsigned(width)))
        return false;
    WriteUnsigned(image, offset, width, std::uint32_t(*v));
    return true;
}

bool EncodeAnalog(const Descriptor& d, EncodeContext& ctx)
{
    // Resolved through AnalogControl, so on a 2612 the same record offset can be filled from the
    // universal control.
    const Control& c = ctx.model.control(AnalogControl(d, ctx.is2612()));
    // A function combo stores the low byte of its selected position. Every other analog control is
    // an edit stored as a scaled number.
    if (c.kind == ControlKind::ComboBox) {
        ctx.image[std::size_t(d.offset)] = std::uint8_t(c.index & 0xFF);
        return true;
    }
    // Limits, step and averaging interval are stored with one decimal place across d.width bytes.
    return WriteScaled(ctx.image, d.offset, d.width, 1, c.text);
}

void DecodeAnalog(const Descriptor& d, DecodeContext& ctx)
{
    const QString name = AnalogControl(d, ctx.is2612());
    // The control's kind picks the same branch EncodeAnalog took, so the byte is read back as a
    // position or as text.
    if (ctx.model.control(name).kind == ControlKind::ComboBox)
        ctx.model.setIndex(name, ctx.image[std::size_t(d.offset)]);
    else
        ctx.model.setText(name, FormatScaled(ReadUnsigned(ctx.image, d.offset, d.width), 1));
}

bool EncodeConstantOne(const Descriptor& d, EncodeContext& ctx)
{
    // Written on every save whatever the model. The paired DecodeNothing leaves the controls alone
    // on load.
    ctx.image[std::size_t(d.offset)] = 1;
    return true;
}

void DecodeNothing(const Descriptor&, DecodeContext&) {}

// Bit k of a byte from a control: a toggle label reading `on`, or a check box.
struct BitSource {
    int bit;
    QString control;
};

// Bit layout of bytes 3122 and 3123. On other models: bit 0 is ignition and bits 1..7 are inputs
// 1..7. On a 2612: bit 0 is IGN, bits 1..4 are universal inputs and bit 7 is P; bits 5 and 6 have
// no source. `labels` picks the active-level labels instead of the restore check boxes.
std::vector<BitSource> LevelBits(bool model2612, bool labels)
{
    std::vector<BitSource> bits;
    if (model2612) {
        bits.push_back({0, labels ? "ActiveStateUIGNLabel" : "ControlRestoreStateUIGNCheckBox"});
        for (int n = 1; n <= 4; ++n)
            bits.push_back({n, labels ? QString(kActiveStateUInLabel(n)) : QString(kControlRestoreStateUINCheckBox(n))});
        bits.push_back({7, labels ? "ActiveStateUPLabel" : "ControlRestoreStateUPCheckBox"});
    } else {
        bits.push_back({0, labels ? "ActiveStateDigInIGNLabel" : "ControlRestoreStateDigInIGNCheckBox"});
        for (int n = 1; n <= 7; ++n)
            bits.push_back({n, labels ? QString(kActiveStateDigInLabel(n)) : QString(kControlRestoreStateDigInCheckBox(n))});
    }
    return bits;
}

bool IsSet(const SettingsModel& model, const QString& name)
{
    const Control& c = model.control(name);
    // A toggle label counts as set only when it reads "1"; a check box counts by its checked
    // state.
    return c.kind == ControlKind::ToggleLabel ? c.text == QLatin1String("1") : c.checked;
}

void SetBit(SettingsModel& model, const QString& name, bool on)
{
    if (model.control(name).kind == ControlKind::ToggleLabel)
        model.setText(name, on ? QStringLiteral("1") : QStringLiteral("0"));
    else
        model.setChecked(name, on);
}

bool EncodeLevelBits(const Descriptor& d, EncodeContext& ctx)
{
    std::uint8_t byte = 0;
    // Offset 3122 selects the active-level labels and any other offset the restore check boxes.
    // The byte starts at 0, so bits without a source stay clear. Example: ignition label and input
    // 3 label at "1" give 0x01 | 0x08 = 0x09.
    for (const BitSource& b : LevelBits(ctx.is2612(), d.offset == 3122))
        if (IsSet(ctx.model, b.control))
            byte |= std::uint8_t(1u << b.bit);
    ctx.image[std::size_t(d.offset)] = byte;
    return true;
}

void DecodeLevelBits(const Descriptor& d, DecodeContext& ctx)
{
    const std::uint8_t byte = ctx.image[std::size_t(d.offset)];
    // Each listed control is overwritten from its bit, including being cleared. Bits 5 and 6 are
    // skipped on a 2612.
    for (const BitSource& b : LevelBits(ctx.is2612(), d.offset == 3122))
        SetBit(ctx.model, b.control, (byte >> b.bit) & 1);
}

// Discrete input n's delay and function controls for the model.
struct InputControls {
    QString delay;
    QString function; // empty: the function is fixed ("кнопка паники" of input P)
    // True when the controls live on the universal page of a 2612.
    bool universal = false;
};

// On a 2612, inputs 1..4 use universal-page controls and input 7 is P, which has a delay edit but
// no function control. Inputs 5 and 6, and every input on other models, use discrete-page
// controls.
InputControls InputOf(int n, bool model2612)
{
    if (model2612 && n <= 4)
        return {kTimeActiveUInEdit(n), kInAssignComboBox(n), true};
    if (model2612 && n == 7)
        return {"TimeActiveUInPEdit", {}, true};
    return {kTimeActiveSignalDigInEdit(n), kUseDigInComboBox(n), false};
}

// Delay bytes sit at 3125 + 2(n-1); offset 3131 gives 6 / 2 + 1 = 4. Integer division also maps
// the function byte 3132 to input 4.
int InputNumber(const Descriptor& d) { return (d.offset - 3125) / 2 + 1; }

// Counting inputs keep their delay in hundredths, the others in tenths.
int DelayDecimals(int n, bool model2612, bool counting) { return counting && !(model2612 && n == 7) ? 2 : 1; }

// Used while saving, so the counting state comes from the controls being written.
bool CountingNow(const SettingsModel& model, int n, bool model2612)
{
    if (model2612 && n <= 4)
        return IsCountingUniversalInput(model, n);
    if (model2612 && n == 7)
        return false;
    return IsCountingInput(model, n);
}

// Used while loading, and reads the image rather than the model, so the result doesn't depend on
// whether the function combo or type label has been decoded yet. On a 2612, only universal inputs
// 1 and 2 can count, when their type byte is 3.
bool CountingStored(const ConfigImage& image, int n, bool model2612)
{
    if (model2612 && n <= 4)
        return n <= 2 && image[std::size_t(kTypes + n - 1)] == 3;
    if (model2612 && n == 7)
        return false;
    const int code = image[std::size_t(3126 + 2 * (n - 1))];
    // The function byte follows the delay byte, at 3126 + 2(n-1). On other models, inputs 1..3 are
    // never treated as counting.
    return n >= 4 && (code == 7 || code == 8);
}

bool EncodeDelay(const Descriptor& d, EncodeContext& ctx)
{
    const int n = InputNumber(d);
    const InputControls in = InputOf(n, ctx.is2612());
    // Example: on another model, input 6 with a counting function gives CountingNow true and 2
    // decimals; with any other function it gives 1.
    const int decimals = DelayDecimals(n, ctx.is2612(), CountingNow(ctx.model, n, ctx.is2612()));
    return WriteScaled(ctx.image, d.offset, 1, decimals, ctx.model.text(in.delay));
}

void DecodeDelay(const Descriptor& d, DecodeContext& ctx)
{
    const int n = InputNumber(d);
    const InputControls in = InputOf(n, ctx.is2612());
    const int decimals = DelayDecimals(n, ctx.is2612(), CountingStored(ctx.image, n, ctx.is2612()));
    ctx.model.setText(in.delay, FormatScaled(ctx.image[std::size_t(d.offset)], decimals));
}

bool EncodeIgnitionDelay(const Descriptor& d, EncodeContext& ctx)
{
    // On a 2612, byte 3124 belongs to the universal page's IGN delay; other models use the
    // discrete-page edit this field names.
    const QString name = ctx.is2612() ? QStringLiteral("TimeActiveUInIGNEdit") : d.name;
    return WriteScaled(ctx.image, d.offset, 1, 1, ctx.model.text(name));
}

void DecodeIgnitionDelay(const Descriptor& d, DecodeContext& ctx)
{
    const QString name = ctx.is2612() ? QStringLiteral("TimeActiveUInIGNEdit") : d.name;
    ctx.model.setText(name, FormatScaled(ctx.image[std::size_t(d.offset)], 1));
}

// An output's state bit is 1 when its label reads "OFF".
bool EncodeOutputStates(const Descriptor& d, EncodeContext& ctx)
{
    // Bits 0..3 are outputs 1..4 and bits 4..7 are always 0. Example: outputs 2 and 4 reading
    // "OFF" give 0x02 | 0x08 = 0x0A.
    std::uint8_t byte = 0;
    for (int k = 1; k <= 4; ++k)
        if (ctx.model.text(kActiveStateDigOutLabel(k)) == QLatin1String("OFF"))
            byte |= std::uint8_t(1u << (k - 1));
    ctx.image[std::size_t(d.offset)] = byte;
    return true;
}

void DecodeOutputStates(const Descriptor& d, DecodeContext& ctx)
{
    const std::uint8_t byte = ctx.image[std::size_t(d.offset)];
    for (int k = 1; k <= 4; ++k)
        ctx.model.setText(kActiveStateDigOutLabel(k), (byte >> (k - 1)) & 1 ? QStringLiteral("OFF")
                                                                                 : QStringLiteral("ON"));
}

// Written for an input whose InputControls has no function control, which is input P on a 2612.
constexpr int kPanicButton = 12;

bool EncodeFunction(const Descriptor& d, EncodeContext& ctx)
{
    // Function bytes sit at 3126 + 2(n-1), so the offset recovers n. For example, 3138 gives 12 /
    // 2 + 1 = 7.
    const InputControls in = InputOf((d.offset - 3126) / 2 + 1, ctx.is2612());
    int code = kPanicButton;
    if (!in.function.isEmpty()) {
        const Control& c = ctx.model.control(in.function);
        // With no selection, 0 is written. Otherwise the code comes from the selected entry's
        // text, not its position, so list order doesn't change the stored code.
        code = c.index >= 0 ? InputFunctionCode(c.items[c.index]) : 0;
    }
    ctx.image[std::size_t(d.offset)] = std::uint8_t(code);
    return true;
}

void DecodeFunction(const Descriptor& d, DecodeContext& ctx)
{
    const InputControls in = InputOf((d.offset - 3126) / 2 + 1, ctx.is2612());
    // P's fixed function has no control, so its stored byte is not read back.
    if (in.function.isEmpty())
        return;
    const int code = ctx.image[std::size_t(d.offset)];
    // InputFunctionIndex looks the code up in this combo's current items, which differ per input
    // (general or full list).
    ctx.model.setIndex(in.function, InputFunctionIndex(ctx.model.control(in.function).items, code));
}

bool EncodeOutputFunction(const Descriptor& d, EncodeContext& ctx)
{
    const Control& c = ctx.model.control(d.name);
    // Same rule as EncodeFunction: no selection stores 0, otherwise the code comes from the
    // selected entry's text.
    ctx.image[std::size_t(d.offset)] = std::uint8_t(c.index >= 0 ? OutputFunctionCode(c.items[c.index]) : 0);
    return true;
}

void DecodeOutputFunction(const Descriptor& d, DecodeContext& ctx)
{
    const int code = ctx.image[std::size_t(d.offset)];
    // The output number is the last digit of the combo name, which OutputListName forms.
    const int output = d.name.back().digitValue();
    // A key-driven code does not select a function entry. Instead, the output selector picks this
    // output, and HandOutputToKeys narrows this combo to the single key-driven entry.
    if (code == kKeyDrivenOutputCode) {
        ctx.model.setIndex(ListCtl<"SelectDIgOutControlComboBox">, output);
        HandOutputToKeys(ctx.model, output);
        return;
    }
    // If this output was the one handed to the keys, it is released first so its full list is back
    // before OutputFunctionIndex searches it. Otherwise the lookup would run on the one-entry
    // list.
    if (ctx.model.formState().keyDrivenOutput == d.name)
        HandOutputToKeys(ctx.model, 0);
    ctx.model.setIndex(d.name, OutputFunctionIndex(ctx.model.control(d.name).items, code));
}

bool EncodeUniversalType(const Descriptor& d, EncodeContext& ctx)
{
    // Stores 0 when the input's check box is clear, otherwise the 1-based type from its label.
    ctx.image[std::size_t(d.offset)] = std::uint8_t(UniversalInputType(ctx.model, d.name.back().digitValue()));
    return true;
}

void DecodeUniversalType(const Descriptor& d, DecodeContext& ctx)
{
    // Loading for other models leaves the universal controls untouched.
    if (!ctx.is2612())
        return;
    const int n = d.name.back().digitValue();
    const int type = ctx.image[std::size_t(d.offset)];
    ctx.model.setChecked(d.name, type != 0);
    const QStringList& captions = ctx.model.control(kTypeInLabel(n)).items;
    // Types outside the caption range keep the label's text. For example, type 3 on input 1 shows
    // "Count1", but on input 3, with only two captions, the label is left as it was.
    if (type >= 1 && type <= captions.size())
        ctx.model.setText(kTypeInLabel(n), captions[type - 1]);
}

// Model 2612 stores which universal inputs are enabled in the analog and digital masks.
bool EncodeUniversalMasks(EncodeContext& ctx)
{
    // Other models get both masks from their own fields.
    if (!ctx.is2612())
        return true;
    std::uint8_t analog = 0;
    // Both bytes are rebuilt whole: IGN sets bit 0 and P sets bit 7. A universal input of type 1
    // sets analog bit n-1 and type 2 sets digital bit n; other types and unchecked inputs set
    // neither. Example: IGN on, input 2 Digital, input 3 Analog give analog 0x04 and digital 0x05.
    std::uint8_t digital = ctx.model.checked(CheckCtl<"UseIGNCheckBox">) ? 0x01 : 0x00;
    if (ctx.model.checked(CheckCtl<"UsePCheckBox">))
        digital |= 0x80;
    for (int n = 1; n <= 4; ++n) {
        const int type = UniversalInputType(ctx.model, n);
        if (type == 1)
            analog |= std::uint8_t(1u << (n - 1));
        if (type == 2)
            digital |= std::uint8_t(1u << n);
    }
    // Written at fixed offsets rather than through a descriptor, replacing whatever the fields put
    // there.
    ctx.image[kAnalogMask] = analog;
    ctx.image[kDigitalMask] = digital;
    return true;
}

void DecodeDigitalMask(const Descriptor& d, DecodeContext& ctx)
{
    const std::uint8_t byte = ctx.image[std::size_t(d.offset)];
    // On a 2612 only bits 0 and 7 are read. Whether a universal input is on comes from its type
    // byte in DecodeUniversalType.
    if (ctx.is2612()) {
        ctx.model.setChecked(CheckCtl<"UseIGNCheckBox">, byte & 0x01);
        ctx.model.setChecked(CheckCtl<"UsePCheckBox">, byte & 0x80);
        return;
    }
    ctx.model.setChecked(CheckCtl<"DigitalInIGNCheckBox">, byte & 0x01);
    for (int n = 1; n <= 7; ++n)
        ctx.model.setChecked(kDigitalInCheckBox(n), (byte >> n) & 1);
}

bool EncodeDigitalMask(const Descriptor& d, EncodeContext& ctx)
{
    // Uses the ordinary layout only. On a 2612, EncodeUniversalMasks also writes this byte.
    std::uint8_t byte = ctx.model.checked(CheckCtl<"DigitalInIGNCheckBox">) ? 1 : 0;
    for (int n = 1; n <= 7; ++n)
        if (ctx.model.checked(kDigitalInCheckBox(n)))
            byte |= std::uint8_t(1u << n);
    ctx.image[std::size_t(d.offset)] = byte;
    return true;
}

// The controls other than the first whose bits one codec keeps in a byte.
QStringList BitControls(bool labels)
{
    QStringList names;
    // Gathers the bit controls of both layouts (8 + 6 = 14 names) and drops the first. That one is
    // the ignition control the codec's own field names, leaving 13 to join.
    for (bool model2612 : {false, true})
        for (const BitSource& b : LevelBits(model2612, labels))
            names << b.control;
    names.removeFirst();
    return names;
}

Descriptor Scoped(const Field& field, ModelScope scope)
{
    // The Descriptor is copied from the Field and only its scope is replaced, so a record can
    // cover a different set of models than its builder set.
    Descriptor d = field;
    d.scope = scope;
    return d;
}

Field Volts(const QString& name, const QString& page, const QString& caption)
{
    // Voltage edits range from 0 to 32 in steps of 0.1 and reset to "0" on exit.
    return std::move(Field::edit(name).value("0").filter(KeyFilter::Decimal).decimalClamp(32)
                         .exit("0").spinButtons(0.1, 0, 32).on(page).caption(caption));
}

Field Averaging(const QString& name, const QString& page, const QString& value)
{
    // The averaging interval ranges from 0.5 to 20 in steps of 0.5 and reads "0,5" on exit.
    // `value` is only the initial text.
    return std::move(Field::edit(name).value(value).filter(KeyFilter::Decimal).decimalClamp(20, 0.5)
                         .exit("0,5").spinButtons(0.5, 0.5, 20).on(page).caption("Интервал усреднения, с"));
}

Field Delay(const QString& name, const QString& page, KeyFilter filter)
{
    // Delays range from 0 to 5 s in steps of 0.1; the caller picks the key filter.
    return std::move(Field::edit(name).value("0").filter(filter).decimalClamp(5).exit("0").spinButtons(0.1, 0, 5)
                         .on(page).caption("Время задержки срабатывания, с"));
}

} // namespace

// This name is what HandOutputToKeys stores in keyDrivenOutput and what DecodeOutputFunction
// compares with d.name.
QString OutputListName(int output) { return kUseDigOutComboBox(output); }

bool IsCountingInput(const SettingsModel& model, int input)
{
    // Inputs below 4 are never counting inputs.
    if (input < 4)
        return false;
    const Control& c = model.control(kUseDigInComboBox(input));
    // No selection means not counting. The selected text is compared with the two counting
    // entries, so their position in the list doesn't matter.
    return c.index >= 0
        && (c.items[c.index] == CountingEntryText(1) || c.items[c.index] == CountingEntryText(2));
}

UniversalType UniversalTypeOf(const SettingsModel& model, int input)
{
    const Control& label = model.control(kTypeInLabel(input));
    // The label text's position among its captions, plus one: "Analog" gives 1, "Digital" 2,
    // "Count1" or "Count2" 3. Text not found gives -1, which is clamped to 0 and so yields 1.
    return UniversalType(std::max(0, int(label.items.indexOf(label.text))) + 1);
}

bool IsCountingUniversalInput(const SettingsModel& model, int input)
{
    return UniversalTypeOf(model, input) == UniversalType::Counting;
}

int UniversalInputType(const SettingsModel& model, int input)
{
    // Gives the same value the universal type byte holds: 0 when off, else the type.
    return model.checked(kUseUINCheckBox(input)) ? int(UniversalTypeOf(model, input)) : 0;
}

void HandOutputToKeys(SettingsModel& model, int output)
{
    // A reference into the form state, so the clear and assignment below persist between calls.
    QString& handed = model.formState().keyDrivenOutput;
    // The previous output is released first: its full function list is restored and entry 0
    // selected. This leaves at most one output holding the key-driven entry.
    if (!handed.isEmpty()) {
        model.setItems(handed, OutputFunctionList());
        model.setIndex(handed, 0);
        handed.clear();
    }
    // Output 0 or any number outside 1..4 only releases.
    if (output < 1 || output > 4)
        return;
    handed = OutputListName(output);
    // The handed output's combo is reduced to the single key-driven entry, which is selected.
    model.setItems(handed, {KeyDrivenOutputEntry()});
    model.setIndex(handed, 0);
}

Section InputsOutputsSection()
{
    std::vector<Descriptor> d;
    // This group owns byte 3120: EncodeConstantOne writes 1 on every save and DecodeNothing
    // ignores the byte on load.
    d.push_back(Field::group("AnalogInputsTabSheet").custom(3120, 1, EncodeConstantOne, DecodeNothing)
                    .on(kAnalogPage));
    d.push_back(Field::group("DigitalInputsTabSheet").on(kDigitalPage));
    d.push_back(Field::group("UniversalInputsTabSheet").on(kUniversalPage).hidden());
    d.push_back(Field::group("InputsPageControl").on("Периферия").caption("Аналоговые входы"));
    // Model 2612 writes the analog mask from its universal inputs, and records 1 to 4 from their fields.
    for (int n = 1; n <= 5; ++n) {
        // Each analog input has an 8-byte record: lower limit (2 bytes) at r, upper limit at r+2,
        // step at r+4, averaging (1 byte) at r+6 and function at r+7. Input 5's record starts at
        // 3051 + 32 = 3083.
        const int r = 3051 + 8 * (n - 1);
        // Records 1..4 are Except2612 because the universal fields below use the same offsets on a
        // 2612. Input 5 has no universal counterpart and applies to all models.
        const ModelScope scope = n <= 4 ? ModelScope::Except2612 : ModelScope::AllModels;
        d.push_back(Field::check(kAnalogInCheckBox(n)).bit(kAnalogMask, n - 1).except2612().on(kAnalogPage)
                        .onChange(AnalogOutputBoxRule()).onChange(FuelSensorBoxRule())
                        .caption(N("Вход АIN", n)));
        d.push_back(Scoped(Volts(kLowerLimitSignalEdit(n), kAnalogPage, "Нижняя граница, В")
                               .custom(r, 2, EncodeAnalog, DecodeAnalog), scope));
        d.push_back(Scoped(Volts(kUpperLimitSignalEdit(n), kAnalogPage, "Верхняя граница, В")
                               .custom(r + 2, 2, EncodeAnalog, DecodeAnalog), scope));
        d.push_back(Scoped(Volts(kLimitValueSignalChangesEdit(n), kAnalogPage, "Шаг изменения, В")
                               .custom(r + 4, 2, EncodeAnalog, DecodeAnalog), scope));
        d.push_back(Scoped(Averaging(kAveragingIntervalEdit(n), kAnalogPage, "0,5")
                               .custom(r + 6, 1, EncodeAnalog, DecodeAnalog), scope));
        d.push_back(Scoped(Field::combo(kUseAnalogInputComboBox(n), kAnalogFunctions).value(0)
                               .onChange(AnalogOutputBoxRule()).onChange(FuelSensorBoxRule())
                               .custom(r + 7, 1, EncodeAnalog, DecodeAnalog).on(kAnalogPage)
                               .caption("Назначение входа"), scope));
    }
    // This check box's codec writes and reads the whole discrete mask byte. The other boxes are
    // parts of it, and joining names them together with the 2612 IGN and P boxes that
    // DecodeDigitalMask also sets.
    d.push_back(Field::check("DigitalInIGNCheckBox").custom(kDigitalMask, 1, EncodeDigitalMask, DecodeDigitalMask)
                    .joining(kDigitalInCheckBox.all() << "UseIGNCheckBox" << "UsePCheckBox")
                    .except2612().on(kDigitalPage).caption("Вход DIN_IGN"));
    for (int n = 1; n <= 7; ++n)
        d.push_back(Field::check(kDigitalInCheckBox(n)).part(kDigitalMask, 1).except2612().on(kDigitalPage)
                        .onChange(CountingValuesRule())
                        .caption(N("Вход  DIN", n)));
    // Byte 3122 (active levels) is owned by this label's codec for both layouts. The labels below
    // and the ones on the universal page are parts of it.
    d.push_back(ToggleLabel(Field::toggleButton("ActiveStateDigInIGNLabel", kLevels)
                                .custom(3122, 1, EncodeLevelBits, DecodeLevelBits).joining(BitControls(true)).value("1")
                                .except2612()
                                .on(kDigitalPage)
                                .caption("Активный уровень")));
    for (int n = 1; n <= 7; ++n)
        d.push_back(ToggleLabel(Field::toggleButton(kActiveStateDigInLabel(n), kLevels).part(3122, 1)
                                    .value("1").except2612().on(kDigitalPage)));
    // Byte 3123 works the same way with the restore check boxes, via BitControls(false).
    d.push_back(Field::check("ControlRestoreStateDigInIGNCheckBox").custom(3123, 1, EncodeLevelBits, DecodeLevelBits)
                    .joining(BitControls(false))
                    .except2612().on(kDigitalPage).caption("Контроль восстановления"));
    for (int n = 1; n <= 7; ++n)
        d.push_back(Field::check(kControlRestoreStateDigInCheckBox(n)).part(3123, 1).except2612()
                        .on(kDigitalPage));
    // Byte 3124 holds the ignition delay. On a 2612, EncodeIgnitionDelay reads the universal
    // page's IGN delay instead.
    d.push_back(Delay("TimeActiveSignalDigInIGNEdit", kDigitalPage, KeyFilter::Decimal)
                    .custom(3124, 1, EncodeIgnitionDelay, DecodeIgnitionDelay).except2612());
    // Inputs 5 and 6 have no universal counterpart; 2612 stores inputs 1 to 4 and P instead of the others.
    for (int n = 1; n <= 7; ++n) {
        const ModelScope scope = n == 5 || n == 6 ? ModelScope::AllModels : ModelScope::Except2612;
        // Inputs 4..7 can count: their delay takes the OneSeparatorDecimal filter and is tied to
        // the counting state below.
        Field delay = Delay(kTimeActiveSignalDigInEdit(n), kDigitalPage,
                            n >= 4 ? KeyFilter::OneSeparatorDecimal : KeyFilter::Decimal);
        delay.custom(3125 + 2 * (n - 1), 1, EncodeDelay, DecodeDelay);
        if (n >= 4)
            delay.countingDelay(n, false).onChange(CountingTimeRule(n));
        d.push_back(Scoped(std::move(delay), scope));
        // Inputs 4 and 5 get the general function list and the others the full list. Inputs 6 and
        // 7 start on counting entries 1 and 2, the rest on entry 0.
        const QStringList items = n == 4 || n == 5 ? GeneralInputFunctionList() : FullInputFunctionList();
        const int initial = n == 6 ? kCountingEntry1 : n == 7 ? kCountingEntry2 : 0;
        Field function = Field::combo(kUseDigInComboBox(n), items);
        function.onChange(InputFunctionRule(n));
        if (n >= 4)
            function.onChange(CountingOptionalDataRule());
        d.push_back(Scoped(function
                               .custom(3126 + 2 * (n - 1), 1, EncodeFunction, DecodeFunction).value(initial)
                               .on(kDigitalPage).caption("Назначение входа"), scope));
    }
    // 2612: IGN and P inputs and the universal inputs 1..4.
    d.push_back(Field::check("UseIGNCheckBox").part(kDigitalMask, 1).only2612().on(kUniversalPage)
                    .caption("Вход IGN"));
    d.push_back(Field::check("UsePCheckBox").part(kDigitalMask, 1).only2612().on(kUniversalPage).caption("Вход P"));
    d.push_back(ToggleLabel(Field::toggleButton("ActiveStateUIGNLabel", kLevels).part(3122, 1).value("1")
                                .only2612().on(kUniversalPage)));
    d.push_back(ToggleLabel(Field::toggleButton("ActiveStateUPLabel", kLevels).part(3122, 1).value("1")
                                .only2612().on(kUniversalPage)));
    d.push_back(Field::check("ControlRestoreStateUIGNCheckBox").part(3123, 1).only2612().on(kUniversalPage));
    d.push_back(Field::check("ControlRestoreStateUPCheckBox").part(3123, 1).only2612().on(kUniversalPage));
    d.push_back(Delay("TimeActiveUInIGNEdit", kUniversalPage, KeyFilter::Decimal).part(3124, 1).only2612());
    d.push_back(Delay("TimeActiveUInPEdit", kUniversalPage, KeyFilter::Decimal).part(3137, 1).only2612());
    for (int n = 1; n <= 4; ++n) {
        const int r = 3051 + 8 * (n - 1);
        // Only universal inputs 1 and 2 offer a counting type, which matches CountingStored
        // accepting n <= 2 only.
        const QStringList types = n == 1   ? QStringList{"Analog", "Digital", "Count1"}
                                  : n == 2 ? QStringList{"Analog", "Digital", "Count2"}
                                           : QStringList{"Analog", "Digital"};
        // The type byte at kTypes + n - 1 is decoded into both this check box and the type label,
        // which is why the label is joined and placed in the same byte.
        d.push_back(Field::check(kUseUINCheckBox(n))
                        .custom(kTypes + n - 1, 1, EncodeUniversalType, DecodeUniversalType)
                        .joining({kTypeInLabel(n)}).only2612()
                        .on(kUniversalPage)
                        .caption(N("Вход ", n)));
        d.push_back(ToggleLabel(Field::toggleButton(kTypeInLabel(n), types).part(kTypes + n - 1, 1)
                                    .onChange(UniversalInputTypeRule(n))
                                    .value("Analog").only2612().on(kUniversalPage).caption("Тип входа")));
        d.push_back(Field::group(kDigPanel(n)).on(kUniversalPage).hidden());
        // These universal edits share offsets with analog record n. Their averaging interval
        // starts at "0" where the analog one starts at "0,5".
        d.push_back(Volts(kULowerLimitSignalEdit(n), kUniversalPage, "Нижняя граница, В").part(r, 2).only2612());
        d.push_back(Volts(kUUpperLimitSignalEdit(n), kUniversalPage, "Верхняя граница, В").part(r + 2, 2)
                        .only2612());
        d.push_back(Volts(kULimitValueSignalChangesEdit(n), kUniversalPage, "Шаг изменения, В").part(r + 4, 2)
                        .only2612());
        d.push_back(Averaging(kUAveragingIntervalEdit(n), kUniversalPage, "0").part(r + 6, 1).only2612());
        d.push_back(Field::combo(kInputAssignComboBox(n), kAnalogFunctions).value(0).part(r + 7, 1).only2612()
                        .on(kUniversalPage).caption("Назначение входа"));
        // Shares byte 3125 + 2(n-1) with discrete input n's delay. countingDelay gets n for inputs
        // 1 and 2 and 0 for inputs 3 and 4.
        d.push_back(Delay(kTimeActiveUInEdit(n), kUniversalPage, KeyFilter::Decimal).part(3125 + 2 * (n - 1), 1)
                        .countingDelay(n <= 2 ? n : 0, true)
                        .only2612());
        d.push_back(Field::combo(kInAssignComboBox(n), FullInputFunctionList()).value(0)
                        .part(3126 + 2 * (n - 1), 1).only2612().on(kUniversalPage).caption("Назначение входа"));
        d.push_back(ToggleLabel(Field::toggleButton(kActiveStateUInLabel(n), kLevels).part(3122, 1).value("1")
                                    .only2612().on(kUniversalPage)));
        d.push_back(Field::check(kControlRestoreStateUINCheckBox(n)).part(3123, 1).only2612()
                        .on(kUniversalPage));
    }
    // Discrete outputs.
    for (int k = 1; k <= 4; ++k) {
        // Each output has a 3-byte record: activation time (2 bytes, one decimal) at r and the
        // function byte at r+2. Output 4 occupies 3171..3173.
        const int r = 3162 + 3 * (k - 1);
        // Output enable bits live in byte 3160, bit k-1 for output k.
        d.push_back(Field::check(kUseDigOutCheckBox(k)).bit(3160, k - 1)
                        .onChange(AnalogOutputBoxRule()).onChange(FuelSensorBoxRule()).on(kOutputPage).caption(N("Выход ", k)));
        d.push_back(ToggleLabel(Field::toggleButton(kActiveStateDigOutLabel(k), kOutputStates).part(3161, 1)
                                    .value("ON").on(kOutputPage).caption("Активное состояние")));
        d.push_back(Field::edit(kTimeActiveStateDigOutEdit(k)).scaled(r, 2, 1).value("0")
                        .filter(KeyFilter::Decimal).decimalClamp(2000).exit("0").spinButtons(0.5, 0, 2000)
                        .on(kOutputPage).caption("Активация на время, с"));
        // Output k's function combo starts on entry k of the function list.
        d.push_back(Field::combo(OutputListName(k), OutputFunctionList())
                        .custom(r + 2, 1, EncodeOutputFunction, DecodeOutputFunction).value(k).on(kOutputPage)
                        .caption("Назначение"));
    }
    // Byte 3161 (output states) is written and read whole by this group's codec; the four labels
    // above are parts of it.
    d.push_back(Field::group("OutputStatesByte").custom(3161, 1, EncodeOutputStates, DecodeOutputStates)
                    .joining(kActiveStateDigOutLabel.all())
                    .on(kOutputPage));
    // The section starts at the analog mask offset. EncodeUniversalMasks is installed as its
    // lateEncode.
    Section section{QStringLiteral("inputs and outputs"), kAnalogMask, std::move(d)};
    section.lateEncode = EncodeUniversalMasks;
    return section;
}

} // namespace orbel::config
