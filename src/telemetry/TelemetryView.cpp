/*
 * Defines the fixed table of every telemetry line (its kind, group title, starting caption and
 * table column) and builds the starting view from it. Two compile-time checks make the table's
 * length and row order equal the TelemetryItem enum. That lets InfoOf index it directly, and lets
 * TelemetryLineInfos walk the lines in window order. The constructor fills captions and
 * placeholder texts, then empties the RS485 and 1-Wire lines. It then applies the same 1-Wire
 * reset that ResetOneWireGroup offers to other code.
 */
#include "telemetry/TelemetryView.h"

#include "link/Identity.h"

namespace orbel::telemetry {
namespace {

using I = TelemetryItem;
using K = LineKind;

// Group titles keep the window's exact spacing. The form lists these titles literally and matches
// lines by comparing the full text, so a changed space here drops the group's lines from the
// window.
constexpr const char* kPower = " Питание и АКБ ";
constexpr const char* kGnss = " Модуль GNSS ";
constexpr const char* kAccel = " Акселерометр";
constexpr const char* kGsm = " GSM-модем ";
constexpr const char* kDigital = " Дискретные входы ";
constexpr const char* kAnalog = " Аналоговые входы ";
constexpr const char* kOutputs = "Дискретные выходы";
constexpr const char* kOneWire = " 1-Wire ";
constexpr const char* kRs232 = " RS232 ";
constexpr const char* kRs485 = " RS485";
// The empty group marks the three lines below the group boxes. buildGroup is never asked for it,
// and the form lays these lines out itself.
constexpr const char* kState = "";

// Rows must stay in enum order and one per item. The two static_asserts below reject a build that
// breaks either rule.
constexpr TelemetryLineInfo kInfos[] = {
    {I::Supply, K::Value, kPower, "Бортовое напряжение", ""},
    {I::Battery, K::Value, kPower, "Напряжение АКБ", ""},
    {I::BatteryCurrent, K::Value, kPower, "Ток АКБ", ""},
    {I::BatteryTemperature, K::Value, kPower, "Температура АКБ", ""},
    {I::BatteryConnected, K::Indicator, kPower, "Подкл. АКБ", ""},
    {I::BatteryCharging, K::Indicator, kPower, "Заряд АКБ", ""},

    {I::GnssVersion, K::Value, kGnss, "Версия ПО модуля GNSS", ""},
    {I::GnssType, K::Value, kGnss, "Тип модуля GNSS", ""},
    {I::Latitude, K::Value, kGnss, "Широта", ""},
    {I::Longitude, K::Value, kGnss, "Долгота", ""},
    {I::Height, K::Value, kGnss, "Высота", ""},
    {I::Speed, K::Value, kGnss, "Скорость", ""},
    {I::Course, K::Value, kGnss, "Курс", ""},
    {I::FixStatus, K::Value, kGnss, "Статус", ""},
    {I::GnssPower, K::Indicator, kGnss, "Питание GNSS", ""},
    {I::GnssAntenna, K::Indicator, kGnss, "Антенна GNSS", ""},
    {I::GnssDifferential, K::Indicator, kGnss, "Диффпоправки", ""},
    {I::GnssAssisted, K::Indicator, kGnss, "Assisted", ""},
    {I::GpsSatellites, K::Value, kGnss, "GPS - ", ""},
    {I::GlonassSatellites, K::Value, kGnss, "GLN - ", ""},
    {I::SbasSatellites, K::Value, kGnss, "SBAS", ""},

    {I::AccelX, K::Value, kAccel, "Ускорение X", ""},
    {I::AccelY, K::Value, kAccel, "Ускорение Y", ""},
    {I::AccelZ, K::Value, kAccel, "Ускорение Z", ""},
    {I::Motion, K::Value, kAccel, "Состояние ТС", ""},

    {I::GsmType, K::Value, kGsm, "Тип модема GSM", ""},
    {I::GsmRevision, K::Value, kGsm, "Версия ПО модема GSM", ""},
    {I::ModemImei, K::Value, kGsm, "IMEI модема", ""},
    {I::SimNumber, K::Value, kGsm, "номер SIM", ""},
    {I::Sim1, K::Indicator, kGsm, "SIM 1", ""},
    {I::Sim2, K::Indicator, kGsm, "SIM 2", ""},
    {I::Online, K::Indicator, kGsm, "В сети", ""},
    {I::HomeNetwork, K::Indicator, kGsm, "Домашняя сеть", ""},
    {I::Roaming, K::Indicator, kGsm, "Роуминг", ""},
    {I::NetworkType, K::Value, kGsm, "Тип сети", ""},
    {I::Gprs, K::Indicator, kGsm, "GPRS", ""},

    {I::Ignition, K::Flag, kDigital, "Зажиг.", ""},
    {I::Input1, K::Flag, kDigital, "Вход 1", ""},
    {I::Input2, K::Flag, kDigital, "Вход 2", ""},
    {I::Input3, K::Flag, kDigital, "Вход 3", ""},
    {I::Input4, K::Flag, kDigital, "Вход 4", ""},
    {I::Input5, K::Flag, kDigital, "Вход 5", ""},
    {I::Input6, K::Flag, kDigital, "Вход 6", ""},
    {I::Input7, K::Flag, kDigital, "Вход 7", ""},
    {I::Counter1, K::Value, kDigital, "Счетный вход 1", ""},
    {I::Counter2, K::Value, kDigital, "Счетный вход 2", ""},

    {I::Analog1, K::Value, kAnalog, "Вход 1", ""},
    {I::Analog2, K::Value, kAnalog, "Вход 2", ""},
    {I::Analog3, K::Value, kAnalog, "Вход 3", ""},
    {I::Analog4, K::Value, kAnalog, "Вход 4", ""},
    {I::Analog5, K::Value, kAnalog, "Вход 5", ""},

    {I::Output1, K::Flag, kOutputs, "Выход 1", ""},
    {I::Output2, K::Flag, kOutputs, "Выход 2", ""},
    {I::Output3, K::Flag, kOutputs, "Выход 3", ""},
    {I::Output4, K::Flag, kOutputs, "Выход 4", ""},

    {I::OneWireValueHeader, K::Header, kOneWire, "Значение", ""},
    {I::OneWire1, K::Value, kOneWire, "датчик 1", ""},
    {I::OneWire1Value, K::Cell, kOneWire, "датчик 1", "Значение"},
    {I::OneWire2, K::Value, kOneWire, "датчик 2", ""},
    {I::OneWire2Value, K::Cell, kOneWire, "датчик 2", "Значение"},
    {I::OneWire3, K::Value, kOneWire, "датчик 3", ""},
    {I::OneWire3Value, K::Cell, kOneWire, "датчик 3", "Значение"},

    {I::Rs232Data, K::Indicator, kRs232, "Данные", ""},
    {I::Rs232Sensor, K::Value, kRs232, "Датчик", ""},
    {I::Isn, K::Value, kRs232, "ISN:", ""},

    {I::Rs485Address1, K::Value, kRs485, "Датчик 1", "Адрес"},
    {I::Rs485Value1, K::Cell, kRs485, "Датчик 1", "Значение"},
    {I::Rs485Address2, K::Value, kRs485, "Датчик 2", "Адрес"},
    {I::Rs485Value2, K::Cell, kRs485, "Датчик 2", "Значение"},
    {I::Rs485Address3, K::Value, kRs485, "Датчик 3", "Адрес"},
    {I::Rs485Value3, K::Cell, kRs485, "Датчик 3", "Значение"},
    {I::Rs485Address4, K::Value, kRs485, "Датчик 4", "Адрес"},
    {I::Rs485Value4, K::Cell, kRs485, "Датчик 4", "Значение"},
    {I::Rs485Address5, K::Value, kRs485, "Датчик 5", "Адрес"},
    {I::Rs485Value5, K::Cell, kRs485, "Датчик 5", "Значение"},

    {I::WorkingMode, K::Value, kState, "Режим работы:", ""},
    {I::RtkRover, K::Lamp, kState, "RTK Rover", ""},
    {I::RtkBase, K::Lamp, kState, "RTK Base", ""},
};

// A missing or extra row fails here, before an index could run past the array.
static_assert(std::size(kInfos) == kTelemetryItemCount);

// Row i must hold item i. Being constexpr lets the static_assert below run this loop at compile
// time.
constexpr bool InTableOrder()
{
    for (std::size_t i = 0; i < std::size(kInfos); ++i) {
        if (std::size_t(kInfos[i].item) != i)
            return false;
    }
    return true;
}
static_assert(InTableOrder(), "the table is indexed by item");

} // namespace

// A span over the static array, so it stays valid for the whole program.
std::span<const TelemetryLineInfo> TelemetryLineInfos() { return kInfos; }

// Direct indexing with no range check. This relies on item being one of the declared enumerators,
// which the checks above map one to one onto rows.
const TelemetryLineInfo& InfoOf(TelemetryItem item) { return kInfos[std::size_t(item)]; }

TelemetryView::TelemetryView()
    : title(kTelemetryTitle)
{
    // Every line gets its starting caption, including indicators, flags, lamps and the 1-Wire
    // header.
    for (const TelemetryLineInfo& info : kInfos) {
        TelemetryLine& line = (*this)[info.item];
        line.caption = QString::fromUtf8(info.caption);
        // Only lines that show a value text get the placeholder. Caption-only kinds keep an empty
        // text.
        if (info.kind == LineKind::Value || info.kind == LineKind::Cell)
            line.text = kIdentityPlaceholder;
    }
    // Table cells and sensor readings stay empty until the terminal reports them.
    for (const TelemetryItem item : {I::Rs485Address1, I::Rs485Value1, I::Rs485Address2, I::Rs485Value2,
                                     I::Rs485Address3, I::Rs485Value3, I::Rs485Address4, I::Rs485Value4,
                                     I::Rs485Address5, I::Rs485Value5, I::OneWire1, I::OneWire1Value, I::OneWire2,
                                     I::OneWire2Value, I::OneWire3, I::OneWire3Value})
        (*this)[item].text.clear();
    // Runs last so the starting 1-Wire colours and captions are exactly what a later reset
    // produces.
    ResetOneWireGroup(*this);
}

void ResetOneWireGroup(TelemetryView& view)
{
    for (const TelemetryItem item :
         {I::OneWire1, I::OneWire1Value, I::OneWire2, I::OneWire2Value, I::OneWire3, I::OneWire3Value}) {
        // All six 1-Wire lines go light grey in both caption and text, which is the "not in use"
        // tone.
        view[item].captionColour = LineColour::LightGrey;
        view[item].textColour = LineColour::LightGrey;
    }
    // Only sensor 1's caption is restored. Sensors 2 and 3 keep their current captions.
    view[I::OneWire1].caption = QStringLiteral("датчик 1");
    // The cell copies its row's caption, which the form uses to describe the cell to a screen
    // reader.
    view[I::OneWire1Value].caption = view[I::OneWire1].caption;
    // The header is black while every sensor below it is grey.
    view[I::OneWireValueHeader].captionColour = LineColour::Black;
}

} // namespace orbel::telemetry
