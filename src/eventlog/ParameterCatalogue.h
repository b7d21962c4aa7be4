#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace orbel::eventlog {

// Groups of the record panel, in the order they are shown.
enum class PanelGroup : std::uint8_t {
    Gnss, InputsOutputs, AnalogInputs, Accelerometer, Power, CanConverter, Events, IButton, Serial, Gsm, Mode, Can,
    ControlPoint,
};

enum class PanelRule : std::uint8_t {
    None, State, Scaled, ScaledSigned16, ScaledOrNa, Millivolts, Dbm, Hex8, Hex16, Decimal, RtkError, WorkMode,
    ActiveSim, Motion,
};
enum class CsvRule : std::uint8_t { Empty, Decimal, Tenth, Times100, Hex8, Hex16, RtkError, WorkMode, ActiveSim };
enum class ChartRule : std::uint8_t {
    Zero,
    Raw,
    Tenth,
    SignedTenth,
    Times100,
    Level,
    Acceleration
};

// value × multiplier / 10^decimals
struct Scale {
    std::uint32_t multiplier = 1;
    std::uint8_t decimals = 0;
};

struct ParameterInfo {
    std::uint8_t id = 0;
    bool known = false;
    QString identifier;      // CSV column header
    QString displayName;     // chart list entry; empty when the id is not selectable
    PanelGroup group = PanelGroup::Gnss;
    QString row;             // state rows: "Дискретный вход" / "Дискретный выход"
    QString caption;         // the panel line's caption
    int number = 0;          // input number of an analog line
    PanelRule panel = PanelRule::None;
    Scale scale;
    QString unit;
    CsvRule csv = CsvRule::Empty;
    ChartRule chart = ChartRule::Zero;
};

// The catalogue entry of an id; `known` is false for ids the catalogue lacks.
const ParameterInfo& Parameter(std::uint8_t id);

QString ParameterIdentifier(std::uint8_t id);
std::optional<QString> ParameterDisplayName(std::uint8_t id);
// First id in catalogue order whose display name equals `name` exactly; 0 when none does.
std::uint8_t ParameterIdByName(const QString& name);

enum class PanelColour : std::uint8_t { Normal, Grey };
struct PanelText {
    QString text;
    PanelColour colour = PanelColour::Normal;
};
// What the parameter's panel line shows; nullopt leaves the line unchanged.
std::optional<PanelText> RenderPanel(std::uint8_t id, std::uint64_t value);

// The CSV cell, Windows-1251, appended to `out`.
void AppendCsv(std::string& out, std::uint8_t id, std::uint64_t value);
QString RenderCsv(std::uint8_t id, std::uint64_t value);

double ChartValue(std::uint8_t id, std::uint64_t value);

// The signal bar of the GSM group.
enum class SignalColour : std::uint8_t { Red, Orange, Green };
struct SignalBar {
    bool active = false; // false for the value 0: the bar stays at 0 %
    int dbm = 0;
    int level = 0;
    int percent = 0;
    SignalColour colour = SignalColour::Red;
};
SignalBar SignalLevel(std::uint64_t value);

QString PanelGroupTitle(PanelGroup group);

} // namespace orbel::eventlog
