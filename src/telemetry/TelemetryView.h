#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <limits>
#include <span>

namespace orbel::telemetry {

// Every line of the telemetry window, in the order the window lays them out.
enum class TelemetryItem {
    // Питание и АКБ
    Supply,
    Battery,
    BatteryCurrent,
    BatteryTemperature,
    BatteryConnected,
    BatteryCharging,
    // Модуль GNSS
    GnssVersion,
    GnssType,
    Latitude,
    Longitude,
    Height,
    Speed,
    Course,
    FixStatus,
    GnssPower,
    GnssAntenna,
    GnssDifferential,
    GnssAssisted,
    GpsSatellites,
    GlonassSatellites,
    SbasSatellites,
    // Акселерометр
    AccelX,
    AccelY,
    AccelZ,
    Motion,
    // GSM-модем
    GsmType,
    GsmRevision,
    ModemImei,
    SimNumber,
    Sim1,
    Sim2,
    Online,
    HomeNetwork,
    Roaming,
    NetworkType,
    Gprs,
    // Дискретные входы
    Ignition,
    Input1,
    Input2,
    Input3,
    Input4,
    Input5,
    Input6,
    Input7,
    Counter1,
    Counter2,
    // Аналоговые входы
    Analog1,
    Analog2,
    Analog3,
    Analog4,
    Analog5,
    // Дискретные выходы
    Output1,
    Output2,
    Output3,
    Output4,
    // 1-Wire
    OneWireValueHeader,
    OneWire1,
    OneWire1Value,
    OneWire2,
    OneWire2Value,
    OneWire3,
    OneWire3Value,
    // RS232
    Rs232Data,
    Rs232Sensor,
    Isn,
    // RS485
    Rs485Address1,
    Rs485Value1,
    Rs485Address2,
    Rs485Value2,
    Rs485Address3,
    Rs485Value3,
    Rs485Address4,
    Rs485Value4,
    Rs485Address5,
    Rs485Value5,
    // Below the groups
    WorkingMode,
    RtkRover,
    RtkBase,
};

inline constexpr std::size_t kTelemetryItemCount = std::size_t(TelemetryItem::RtkBase) + 1;

// How a line shows what it says.
enum class LineKind {
    Value,     // a caption and its value text
    Cell,      // a value in a table row: the row's caption belongs to the line before
    Indicator, // a caption alone, enabled or disabled
    Flag,      // a caption alone, its colour says not in use, on or off
    Lamp,      // a caption alone, colour and enabled state together
    Header,    // a column header whose colour changes
};

enum class LineColour {
    Default,
    LightGrey, // RGB C7 C7 C7: not in use
    Blue,
    Black,
    Red,
    GreyText, // the system's grey-text colour
};

// The fixed facts of a line: where it sits and what its caption is at first.
struct TelemetryLineInfo {
    TelemetryItem item;
    LineKind kind;
    const char* group;   // the group box title as the window shows it
    const char* caption; // caption at start
    const char* column;  // table column of a cell ("" elsewhere)
};

std::span<const TelemetryLineInfo> TelemetryLineInfos();
const TelemetryLineInfo& InfoOf(TelemetryItem item);

// What a line shows now.
struct TelemetryLine {
    QString caption;
    QString text;
    bool enabled = true;
    bool textVisible = true;
    LineColour captionColour = LineColour::Default;
    LineColour textColour = LineColour::Default;
    // The value as a number for charting (NaN when the line has none).
    double number = std::numeric_limits<double>::quiet_NaN();
};

// The whole window as data: the caption, every line, the RS-232 picture.
// The window and the command line both render this one view.
struct TelemetryView {
    TelemetryView();

    TelemetryLine& operator[](TelemetryItem item) { return lines[std::size_t(item)]; }
    const TelemetryLine& operator[](TelemetryItem item) const { return lines[std::size_t(item)]; }

    QString title;
    // The terminal's time of the last live state, seconds since 1970 (0: none yet).
    quint32 terminalTime = 0;
    std::array<TelemetryLine, kTelemetryItemCount> lines;
    // Which of the two RS-232 pictures is shown: -1 none, else 1 or 2.
    int rs232Picture = -1;
};

inline const QString kTelemetryTitle = QStringLiteral("Телеметрия");

// The 1-Wire group as the window opens: "датчик 1" first, "Значение" black,
// everything else light grey.
void ResetOneWireGroup(TelemetryView& view);

} // namespace orbel::telemetry
