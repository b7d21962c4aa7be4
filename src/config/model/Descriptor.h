#pragma once

#include "config/model/Control.h"
#include "config/io/ConfigImage.h"
#include "config/rules/Rule.h"
#include "core/TerminalModel.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace orbel::config {

class SettingsModel;

// How a control's value is stored in the image.
enum class Encoding {
    None,         // not stored (view state, or stored by another control's codec)
    Unsigned,     // edit text as a decimal integer, divided by `divisor`
    Scaled,       // edit text as an exact decimal times 10^decimals
    Number,       // spin edit / track bar value, divided by `divisor`
    Choice,       // drop-down list position
    Flag,         // checked -> 1
    InvertedFlag, // checked -> 0, unchecked -> 1; decoding unchecks only for 1
    Bit,          // bit `bit` of the byte at offset
    Text,         // Windows-1251 text field of `width` bytes
    Digits,       // digit mask text, blanks stored as '0', `width` characters
    Double,       // IEEE double from text with '.' or ','; left 0 when not a number
    Custom,       // the descriptor's encode/decode functions
};

// How a flag's byte is decoded.
enum class FlagDecode {
    NonZero,   // non-zero checks, zero unchecks
    One,       // 1 checks, anything else unchecks
    OneOrZero, // 1 checks, 0 unchecks, other values leave it as it was
};

// What decoding shows in a gated field whose gate decodes as off.
enum class WhenOff { Fallback, Keep, Value };

// An enabling control (group box with a check box, check box or radio
// button) that governs a field.
struct Gate {
    QString control;
    bool gatesBuild = true;   // the field is left 0 while the gate is off
    bool decodesGate = true;  // decoding checks the gate iff all its fields are non-zero
    WhenOff whenOff = WhenOff::Fallback;
    QString fallback;         // text shown when the gate decodes as off
};

// The models whose image stores a control: model 2612 keeps its universal
// inputs in the bytes of the analog and discrete inputs 1 to 4.
enum class ModelScope { AllModels, Only2612, Except2612 };

enum class KeyFilter {
    None, Digits, Decimal, SignedDecimal, CalibrationDecimal, ShortDecimal, OneSeparatorDecimal, Hex,
    AccessPoint, Login, Phone, LatitudeLetters, LongitudeLetters, RtkCoordinate, Vin,
};

// Named rules applied when an edit is left, beyond default and minimum.
enum class ExitRule {
    None,
    RoundDownToTen,        // distance between messages
    RoundToEvenHundred,    // radio mute delays, emergency button time
    ZeroOrAtLeastMinimum,  // speed thresholds: "0" stays, other values below the minimum rise to it
};

// Editing metadata: the numbers the editing rules are called with.
struct EditRules {
    KeyFilter keyFilter = KeyFilter::None;
    int maxLength = 0;                  // 0: no limit of its own
    bool decimal = false;               // decimal clamp routines
    std::optional<double> changeMax;    // clamp on change
    std::optional<double> changeMin;
    std::optional<QString> exitDefault; // text set when left empty
    std::optional<double> exitMin;
    ExitRule exitRule = ExitRule::None;
    int groupMax = 0;                   // mask edits: each group of digits at most this (0: no cap)
    double spinStep = 0;                // 0: no spin buttons
    double spinMin = 0;
    double spinMax = 0;
    bool spinWraps = true;
    std::optional<QString> spinUpFromEmpty;   // what the spin buttons show in an empty edit
    std::optional<QString> spinDownFromEmpty; // (unset: the low and high end)
    int countingInput = 0;              // the delay of this input is limited to 1 s while it counts
    bool universalInput = false;        // countingInput is a universal input
};

struct EncodeContext {
    ConfigImage& image;
    const SettingsModel& model;
    TerminalModel terminal = TerminalModel::None;
    bool is2612() const { return terminal == TerminalModel::M2612; }
};

struct DecodeContext {
    const ConfigImage& image;
    SettingsModel& model;
    TerminalModel terminal = TerminalModel::None;
    bool is2612() const { return terminal == TerminalModel::M2612; }
};

struct Descriptor;
// A special rule of a section; false aborts the build with the conversion error.
using EncodeFn = bool (*)(const Descriptor&, EncodeContext&);
using DecodeFn = void (*)(const Descriptor&, DecodeContext&);

// Everything about one setting. Value members of `initial` and `reset` follow
// the control's kind: QString (edits, toggles), bool (checks), int (list
// position, spin and track bar values).
struct Descriptor {
    QString name;
    ControlKind kind = ControlKind::Edit;
    Encoding encoding = Encoding::None;
    int offset = -1;
    int width = 1;
    int decimals = 0;          // Scaled: value stored times 10^decimals
    bool isSigned = false;     // Scaled: two's complement field
    int divisor = 1;           // Unsigned, Number: stored value = value / divisor
    int bit = 0;               // Bit
    FlagDecode flagDecode = FlagDecode::NonZero;
    std::optional<Gate> gate;
    QVariant initial;          // value when the window opens
    std::optional<QVariant> reset; // reset to defaults; empty: left as it is
    QStringList items;         // list entries, toggle captions
    QString radioGroup;        // radio buttons exclusive within it
    QStringList joins;         // further controls that a custom codec stores in this field
    ModelScope scope = ModelScope::AllModels;
    EditRules edit;
    QString page;              // "Общие > Выдача данных"
    QString group;             // caption of the enclosing group box
    QString caption;           // the setting's own label
    QString unit;
    QString hint;
    bool initiallyEnabled = true;
    bool initiallyVisible = true;
    bool initiallyReadOnly = false; // an edit that only shows a fixed text
    EncodeFn encode = nullptr; // Custom
    DecodeFn decode = nullptr; // Custom
    std::vector<Rule> onChange; // after the user changes the value
    std::vector<Rule> onLeave;  // when the user leaves the edit, after its exit rule
    std::vector<Rule> handler;  // handles a click or a choice instead of the form (at most one)
};

// A field of its own, or bytes that another control's codec writes for it.
inline bool IsStored(const Descriptor& d) { return d.encoding != Encoding::None || d.offset >= 0; }

} // namespace orbel::config
