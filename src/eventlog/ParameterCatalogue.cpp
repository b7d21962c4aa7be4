/*
 * Expands the static row table, once and on first use, into a 256-entry lookup by id. It then
 * formats a parameter's raw 64-bit value for each view: the record panel (scaled decimals with a
 * comma and unit, hex, code texts), the CSV cell in Windows-1251, the chart's double and the GSM
 * signal bar. Every public function goes through TheCatalogue. Ids missing from the table keep the
 * defaults: their decimal number as identifier, no display name, no panel line, an empty CSV cell
 * and 0 on the chart. RTK error and work-mode texts are held in 1251 and decoded back for the
 * panel.
 */
#include "eventlog/ParameterCatalogue.h"

#include "eventlog/ExactDecimal.h"
#include "eventlog/Text1251.h"

#include <array>
#include <vector>

namespace orbel::eventlog {

namespace {

using G = PanelGroup;
using P = PanelRule;
using C = CsvRule;
using H = ChartRule;

// One row per id or run of ids; "%1" in a text is the number of the id within its run
// (counted from `base`). Texts are UTF-8.
struct Row {
    // Inclusive id range with number = id - first + base. The CAN row (145..154, base 0) names id
    // 147 "CAN2", and the output row (31..38, base 1) names id 33 "DigOut3".
    int first;
    int last;
    int base;
    // A null identifier or display name keeps the entry's default: the id's number as header and
    // no display name, as for id 79.
    const char* identifier;
    const char* displayName;
    G group;
    // Only identifier, displayName and caption are expanded; row and unit are copied as they
    // stand.
    const char* row;
    const char* caption;
    P panel;
    Scale scale;
    const char* unit;
    C csv;
    H chart;
};

// Scales are {multiplier, decimals}. k098 turns raw 10 into 10×98/10² = 9,8, k0001 turns 12345
// into 12,345, and k100 multiplies by 100 with no fraction.
constexpr Scale k1{1, 0};
constexpr Scale k01{1, 1};
constexpr Scale k001{1, 2};
constexpr Scale k0001{1, 3};
constexpr Scale k098{98, 2};
constexpr Scale k100{100, 0};

// clang-format off
constexpr Row kCatalogue[] = {
    {1, 7, 1, "stateDigIn%1", "Дискретный вход №%1", G::InputsOutputs, "Дискретный вход", "%1", P::State, k1, "", C::Decimal, H::Raw},
    {8, 8, 1, "stateDigInIGN", "Дискретный вход IGN", G::InputsOutputs, "Дискретный вход", "IGN", P::State, k1, "", C::Decimal, H::Raw},
    {9, 16, 1, "AnalogIn%1", "Аналоговый вход №%1", G::AnalogInputs, "", "%1", P::Millivolts, k1, "", C::Decimal, H::Raw},
    {18, 18, 1, "AlarmButton", "Кнопка тревоги", G::Events, "", "Кнопка тревоги", P::State, k1, "", C::Decimal, H::Raw},
    {19, 19, 1, "SensorOpen", "Датчик вскрытия", G::Events, "", "Датчик вскрытия", P::State, k1, "", C::Decimal, H::Raw},
    {21, 21, 1, "PowerSignal", "Мощность сигнала GSM", G::Gsm, "", "Уровень сигнала", P::Dbm, k1, "", C::Decimal, H::Level},
    {22, 22, 1, "AxisXLabel", "Акселерометр(ускорение по оси X)", G::Accelerometer, "", "Ускорение по оси X", P::ScaledSigned16, k098, "м/с2", C::Tenth, H::Acceleration},
    {23, 23, 1, "AxisYLabel", "Акселерометр(ускорение по оси Y)", G::Accelerometer, "", "Ускорение по оси Y", P::ScaledSigned16, k098, "м/с2", C::Tenth, H::Acceleration},
    {24, 24, 1, "AxisZLabel", "Акселерометр(ускорение по оси Z)", G::Accelerometer, "", "Ускорение по оси Z", P::ScaledSigned16, k098, "м/с2", C::Tenth, H::Acceleration},
    {25, 25, 1, "SensorDTP", "Датчик ДТП", G::Events, "", "Датчик аварии", P::State, k1, "", C::Decimal, H::Raw},
    {27, 27, 1, "VectorAccel", "Общий вектор ускорения", G::Accelerometer, "", "Вектор ускорения", P::Scaled, k098, "м/с2", C::Tenth, H::Tenth},
    {29, 29, 1, "errore RTK", "Ошибки RTK", G::Gnss, "", "Ошибки RTK", P::RtkError, k1, "", C::RtkError, H::Zero},
    {30, 30, 1, "ModeWork", "Текущий режим работы", G::Mode, "", "Режим работы", P::WorkMode, k1, "", C::WorkMode, H::Zero},
    {31, 38, 1, "DigOut%1", "Дискретный выход №%1", G::InputsOutputs, "Дискретный выход", "%1", P::State, k1, "", C::Decimal, H::Raw},
    {39, 39, 1, "SecurityFlag", "Флаги охраны", G::CanConverter, "", "Флаг охраны", P::Hex8, k1, "", C::Hex8, H::Zero},
    {40, 40, 1, "ContolersCrash", "Контроллеры аварии", G::CanConverter, "", "Контролерры аварии", P::Hex8, k1, "", C::Hex8, H::Zero},
    {41, 41, 1, "FluidLevel", "Уровень жидкости AdBLUE", G::CanConverter, "", "Уровень жидкости", P::Scaled, k01, "%", C::Tenth, H::Tenth},
    {42, 42, 1, "StateArcMach", "Состояние сельхозтехники", G::CanConverter, "", "Состояние с/х техники", P::Hex16, k1, "", C::Hex16, H::Zero},
    {43, 43, 1, "CuttingTime", "Время жатки", G::CanConverter, "", "Время жатки", P::Scaled, k001, "часов", C::Tenth, H::Tenth},
    {44, 44, 1, "HarvestedArea", "Убранная площадь", G::CanConverter, "", "Уборочная площадь", P::Scaled, k100, "м2", C::Times100, H::Times100},
    {45, 45, 1, "Performance", "Производительность", G::CanConverter, "", "Производительность", P::Scaled, k100, "м2/ч", C::Times100, H::Times100},
    {46, 46, 1, "NumberOfHarvest", "Количество собранного урожая", G::CanConverter, "", "Количество собраного урожая", P::Scaled, k1, "м2/ч", C::Decimal, H::Raw},
    {47, 47, 1, "GrainMoisture", "Влажность зерна", G::CanConverter, "", "Влажность зерна", P::Scaled, k01, "%", C::Tenth, H::Tenth},
    {48, 48, 1, "SpeedBeater", "Обороты молотильного барабана", G::CanConverter, "", "Обороты молотильного барабана", P::Scaled, k1, "об/мин", C::Decimal, H::Raw},
    {49, 49, 1, "ClearanceExit", "Зазор подбарабанья на выходе", G::CanConverter, "", "Зазор подбарабанья на выходе", P::Scaled, k1, "мм", C::Decimal, H::Raw},
    {50, 50, 1, "PositionGasPedal", "Положение педали газа", G::CanConverter, "", "Положение педали газа", P::Scaled, k1, "%", C::Decimal, H::Raw},
    {51, 51, 1, "EngineLoadLabel", "Нагрузка на двигатель", G::CanConverter, "", "Нагрузка на двигатель", P::Scaled, k1, "%", C::Decimal, H::Raw},
    {65, 65, 1, "WorkOfBattarey", "Признак работы от АКБ", G::Power, "", "Работа от АКБ", P::State, k1, "", C::Decimal, H::Raw},
    {66, 66, 1, "VoltageVcc", "Напряжение питания", G::Power, "", "Напряжение питания", P::Scaled, k0001, "В", C::Decimal, H::Raw},
    {67, 67, 1, "VoltageAKB", "Напряжение батареи", G::Power, "", "Напряжение батареи", P::Scaled, k0001, "В", C::Decimal, H::Raw},
    {68, 68, 1, "AmperageAKB", "Ток батареи", G::Power, "", "Ток батареи", P::Scaled, k1, "мА", C::Decimal, H::Raw},
    {71, 71, 1, "TempAKB", "Температура АКБ", G::Power, "", "Температура АКБ", P::ScaledOrNa, k01, "°C", C::Tenth, H::Tenth},
    // 1-Wire temperatures go below zero: the panel and the chart read them signed, as telemetry does.
    {72, 74, 1, "SensorTemp%1", "Датчик температуры №%1", G::IButton, "", "Датчик температуры №%1", P::ScaledSigned16, k01, "°C", C::Tenth, H::SignedTenth},
    {78, 78, 1, "iButton", "Вход iButton", G::IButton, "", "i-button", P::Hex16, k1, "", C::Hex16, H::Zero},
    {79, 79, 1, nullptr, nullptr, G::Serial, "", "Количество отгруженного топлива", P::Scaled, k001, "л", C::Empty, H::Zero},
    {80, 80, 1, "FuelMileage", "Счетчик топлива", G::IButton, "", "Счетчик топлива", P::Scaled, k1, "", C::Decimal, H::Raw},
    {84, 84, 1, "NumbPassengIn", "Количество вошедших пассажиров", G::IButton, "", "Количество вошедших пассажиров", P::Scaled, k1, "", C::Decimal, H::Raw},
    {85, 85, 1, "NumbPassengOut", "Количество вышедших пассажиров", G::IButton, "", "Количество вышедших пассажиров", P::Scaled, k1, "", C::Decimal, H::Raw},
    {90, 90, 1, "SensorFuildLevel5", "Датчик уровня топлива №5 (по RS-485)", G::Serial, "", "Датчик уровня топлива №5", P::Scaled, k001, "", C::Tenth, H::Tenth},
    {91, 91, 1, "SensorFuildLevel4", "Датчик уровня топлива №4 (по RS-485)", G::Serial, "", "Датчик уровня топлива №1", P::Scaled, k001, "", C::Tenth, H::Tenth},
    {92, 92, 1, "SensorFuildLevel3", "Датчик уровня топлива №3 (по RS-485)", G::Serial, "", "Датчик уровня топлива №2", P::Scaled, k001, "", C::Tenth, H::Tenth},
    {93, 93, 1, "SensorFuildLevel2", "Датчик уровня топлива №2 (по RS-485)", G::Serial, "", "Датчик уровня топлива №3", P::Scaled, k001, "", C::Tenth, H::Tenth},
    {94, 94, 1, "SensorFuildLevel1", "Датчик уровня топлива №1 (по RS-485)", G::Serial, "", "Датчик уровня топлива №4", P::Scaled, k001, "", C::Tenth, H::Tenth},
    {95, 98, 1, "TempFuild%1", "Температура топлива от ДУТ №%1 (по RS-485)", G::Serial, "", "Температура топлива от ДУТ №%1", P::Scaled, k1, "°C", C::Decimal, H::Raw},
    {99, 99, 1, "SensorFuildLevel6", "Датчик уровня топлива(по RS-232)", G::Serial, "", "Датчик уровня топлива (RS-232)", P::Scaled, k001, "л", C::Tenth, H::Tenth},
    {100, 100, 1, "TempFuild6", "Температура топлива от ДУТ(по RS-232)", G::Serial, "", "Температура топлива от ДУТ (RS-232)", P::Scaled, k1, "°C", C::Decimal, H::Raw},
    {102, 102, 1, "ActiveSIM", "Активный лоток SIM-карты", G::Gsm, "", "Активная SIM", P::ActiveSim, k1, "", C::ActiveSim, H::Zero},
    {105, 105, 1, "NumbMessage", "Порядковий номер сообщения", G::Mode, "", "№ сообщ.", P::Scaled, k1, "", C::Decimal, H::Raw},
    {126, 126, 1, "TempFuild5", "Температура топлива от ДУТ №5 (по RS-485)", G::Serial, "", "Температура топлива от ДУТ №5", P::Scaled, k1, "°C", C::Decimal, H::Raw},
    {145, 154, 0, "CAN%1", "CAN%1", G::Can, "", "CAN%1", P::Hex16, k1, "", C::Hex16, H::Zero},
    {180, 180, 1, "NumberControlPoint", "Номер контрольной точки", G::ControlPoint, "", "Номер контрольной точки", P::Decimal, k1, "", C::Decimal, H::Raw},
    {199, 199, 1, "VirtualOdometer", "Виртуальный одометр", G::Accelerometer, "", "Одометр", P::Scaled, k1, "м", C::Decimal, H::Raw},
    {211, 211, 1, "FullFuel", "Полный расход топлива", G::CanConverter, "", "Полный расход топлива", P::Scaled, k1, "мл", C::Decimal, H::Raw},
    {212, 212, 1, "FullRunCar", "Полный пробег ТС", G::CanConverter, "", "Полный пробег ТС", P::Scaled, k1, "м", C::Decimal, H::Raw},
    {213, 213, 1, "MotoHours", "Моточасы", G::CanConverter, "", "Моточасы", P::Scaled, k1, "мин", C::Decimal, H::Raw},
    {214, 214, 1, "FuelLevelInTank", "Уровень топлива в баке(л)", G::CanConverter, "", "Уровень топлива в баке", P::Scaled, k01, "%", C::Tenth, H::Tenth},
    {215, 215, 1, "EngineTemper", "Температура двигателя", G::CanConverter, "", "Температура двигателя", P::Scaled, k1, "°C", C::Decimal, H::Raw},
    {216, 216, 1, "SpeedCar", "Скорость ТС", G::CanConverter, "", "Скорость ТС", P::Scaled, k1, "км/ч", C::Decimal, H::Raw},
    {217, 217, 1, "Redline", "Обороты двигателя", G::CanConverter, "", "Обороты двигателя", P::Scaled, k1, "об/мин", C::Decimal, H::Raw},
    {218, 218, 1, "RunningToTO", "Пробег до ТО", G::CanConverter, "", "Пробег до ТО", P::Scaled, k1, "км", C::Decimal, H::Raw},
    {219, 222, 1, "AxleLoad%1", "Нагрузка на ось №%1", G::CanConverter, "", "Нагрузка на ось №%1", P::Scaled, k01, "кг", C::Tenth, H::Tenth},
    {223, 223, 1, "AxleLoad5", "Нагрузка на ось №5", G::CanConverter, "", "Нагрузка на ось №6", P::Scaled, k01, "кг", C::Tenth, H::Tenth},
    {224, 224, 1, "AxleLoad6", "Нагрузка на ось №6", G::CanConverter, "", "Нагрузка на ось №5", P::Scaled, k01, "кг", C::Tenth, H::Tenth},
    {240, 240, 1, "FactOfMotion", "Факт движение", G::Accelerometer, "", "Факт движения", P::Motion, k1, "", C::Empty, H::Zero},
};
// clang-format on

const char* const kRtkErrors[][2] = {
    {"11", "ошибка авторизации"}, {"12", "не найдена точка монтирования"}, {"13", "точка монтирования занята"},
    {"14", "внутренняя ошибка сервера"}, {"15", "функция не реализована"}, {"16", "сервис не доступен"},
    {"20", "ошибки модема"}, {"21", "сервис GPRS недоступен"}, {"22", "неизвестный адрес или тип PDP"},
    {"23", "отсутствует SIM"}, {"24", "ошибка SIM"},
};

// Work-mode texts by position. The constructor stores entry i at code i + 1, so code 1 is the
// first text and code 0 has none.
const char* const kWorkModes[] = {
    "активный", "транспортный", "слежение", "охрана", "сервис", "Экстренный вызов", "тестирование", "спящий",
    "загрузка ПО", "энергосберегающий №1", "энергосберегающий №2",
};

// The program sets the comma as decimal separator at start-up.
constexpr char kDecimalComma = ',';
// A raw value equal to this makes a ScaledOrNa line show n/a instead of a number.
constexpr std::uint64_t kTemperatureAbsent = 4294967295u;

// Replaces every %1 with the number; a text without %1 comes back unchanged, so single-id rows
// pass through as written.
QString Expand(const char* text, int number)
{
    return QString::fromUtf8(text).replace(QLatin1String("%1"), QString::number(number));
}

// The expanded lookup: entries indexed by id, order listing ids as the rows give them, and two
// code tables holding texts already converted to Windows-1251, empty where a code has no text. The
// SIM and n/a strings are ASCII, so they serve the CSV without conversion.
struct Catalogue {
    std::array<ParameterInfo, 256> entries;
    std::vector<std::uint8_t> order; // ids in catalogue order
    std::array<std::string, 256> rtk1251;
    std::array<std::string, 256> mode1251;
    std::string sim1 = "SIM1", sim2 = "SIM2", na = "n/a";

    Catalogue()
    {
        // Every id first gets its own number as identifier, so an id without a row, such as 17,
        // still has a CSV header "17".
        for (int id = 0; id < 256; ++id) {
            entries[std::size_t(id)].id = std::uint8_t(id);
            entries[std::size_t(id)].identifier = QString::number(id);
        }
        for (const Row& row : kCatalogue) {
            // Expands each row's range. A later row for the same id would overwrite the entry and
            // also add the id to order a second time.
            for (int id = row.first; id <= row.last; ++id) {
                const int number = id - row.first + row.base;
                ParameterInfo& e = entries[std::size_t(id)];
                e.known = true;
                if (row.identifier)
                    e.identifier = Expand(row.identifier, number);
                if (row.displayName)
                    e.displayName = Expand(row.displayName, number);
                e.group = row.group;
                e.row = QString::fromUtf8(row.row);
                e.caption = Expand(row.caption, number);
                // Kept for the Millivolts panel line, which prints it after №.
                e.number = number;
                e.panel = row.panel;
                e.scale = row.scale;
                e.unit = QString::fromUtf8(row.unit);
                e.csv = row.csv;
                e.chart = row.chart;
                order.push_back(std::uint8_t(id));
            }
        }
        // Codes are stored as text and parsed to their index, so "23" fills slot 23; all listed
        // codes fall below 256.
        for (const auto& [value, text] : kRtkErrors)
            rtk1251[std::size_t(QByteArray(value).toInt())] = To1251(QString::fromUtf8(text));
        for (std::size_t i = 0; i < std::size(kWorkModes); ++i)
            mode1251[i + 1] = To1251(QString::fromUtf8(kWorkModes[i]));
    }
};

// Built on the first call. C++ runs a function-local static's initialisation only once, even with
// concurrent callers.
const Catalogue& TheCatalogue()
{
    static const Catalogue catalogue;
    return catalogue;
}

// Reinterprets the low 16 or 8 bits as two's complement, ignoring higher bits: 0xFFF6 becomes -10
// and 0xA5 becomes -91.
std::int16_t Signed16(std::uint64_t value) { return std::int16_t(std::uint16_t(value & 0xFFFF)); }
std::int8_t Signed8(std::uint64_t value) { return std::int8_t(std::uint8_t(value & 0xFF)); }

// Returns null when the value lies past the table or names a code with no text, for example RTK
// value 17 or any value of 256 and above. Callers then show or write nothing.
const std::string* CodeText(const std::array<std::string, 256>& table, std::uint64_t value)
{
    if (value >= table.size() || table[value].empty())
        return nullptr;
    return &table[value];
}

// Reads bytes as Latin-1; the digit and hex strings built here are ASCII, for which that reading
// is exact.
QString Ascii(const std::string& s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

} // namespace

// The id is one byte, so every value indexes one of the 256 entries.
const ParameterInfo& Parameter(std::uint8_t id) { return TheCatalogue().entries[id]; }

QString ParameterIdentifier(std::uint8_t id) { return Parameter(id).identifier; }

// Returns nullopt for ids without a row and for rows with a null display name, such as 79.
std::optional<QString> ParameterDisplayName(std::uint8_t id)
{
    const ParameterInfo& e = Parameter(id);
    if (e.displayName.isEmpty())
        return std::nullopt;
    return e.displayName;
}

// An empty name never matches, not even the empty names of ids without a row. 0 means "not found"
// because no row covers id 0.
std::uint8_t ParameterIdByName(const QString& name)
{
    for (const std::uint8_t id : TheCatalogue().order)
        if (!name.isEmpty() && Parameter(id).displayName == name)
            return id;
    return 0;
}

// Builds digits into s with the ExactDecimal helpers, then wraps them in a QString. The scaled
// lambda appends a space and the unit, so a row with an empty unit ends in a space.
std::optional<PanelText> RenderPanel(std::uint8_t id, std::uint64_t value)
{
    const Catalogue& cat = TheCatalogue();
    const ParameterInfo& e = cat.entries[id];
    std::string s;
    // Worked example: id 22 with raw 0xFFF6 goes through Signed16 to -10, and -10×98/100 gives
    // "-9,8 м/с2". Id 71 with raw 235 gives "23,5 °C".
    const auto scaled = [&](__int128 v) {
        AppendScaled(s, v, e.scale.multiplier, e.scale.decimals, kDecimalComma);
        return PanelText{QString::fromLatin1(s.data(), qsizetype(s.size())) + u' ' + e.unit};
    };
    switch (e.panel) {
    case PanelRule::None:
        return std::nullopt;
    case PanelRule::State:
        // Shows the caption itself, grey while the value is 0 and normal for any other value.
        return PanelText{e.caption, value != 0 ? PanelColour::Normal : PanelColour::Grey};
    case PanelRule::Scaled:
        return scaled(value);
    case PanelRule::ScaledSigned16:
        return scaled(Signed16(value));
    case PanelRule::ScaledOrNa:
        // The check comes before scaling, so the absent marker is never printed as a number.
        if (value == kTemperatureAbsent)
            return PanelText{QStringLiteral("n/a")};
        return scaled(value);
    case PanelRule::Millivolts:
        AppendUnsigned(s, value);
        // Prints, for example, "№3  1234 мВ": the input number from the row, then the raw value
        // unscaled.
        return PanelText{QStringLiteral("№%1  %2 мВ").arg(e.number).arg(Ascii(s))};
    case PanelRule::Dbm:
        // Reads the low byte as signed dBm, so 0xA5 gives "-91 dBm".
        return PanelText{QString::number(Signed8(value)) + QStringLiteral(" dBm")};
    case PanelRule::Hex8:
        // Upper-case hex padded to at least 8 digits here, 16 below.
        AppendUpperHex(s, value, 8);
        return PanelText{Ascii(s)};
    case PanelRule::Hex16:
        AppendUpperHex(s, value, 16);
        return PanelText{Ascii(s)};
    case PanelRule::Decimal:
        AppendUnsigned(s, value);
        return PanelText{Ascii(s)};
    case PanelRule::RtkError:
        // An unknown code yields nullopt, which leaves the panel line as it was.
        if (const auto* text = CodeText(cat.rtk1251, value))
            return PanelText{From1251(*text)};
        return std::nullopt;
    case PanelRule::WorkMode:
        if (const auto* text = CodeText(cat.mode1251, value))
            return PanelText{From1251(*text)};
        return std::nullopt;
    case PanelRule::ActiveSim:
        // Only 1 and 2 name a SIM; any other value, 0 included, shows err.
        return PanelText{value == 1 ? QStringLiteral("SIM1") : value == 2 ? QStringLiteral("SIM2") : QStringLiteral("err")};
    case PanelRule::Motion:
        return PanelText{value == 0 ? QStringLiteral("стоп") : value == 1 ? QStringLiteral("движение") : QStringLiteral("n/a")};
    }
    // Reached only for a rule value outside the enum.
    return std::nullopt;
}

// Writes nothing for Empty and for unknown RTK or mode codes, so the cell stays blank. Tenth
// divides as integers, so 235 gives 23.
void AppendCsv(std::string& out, std::uint8_t id, std::uint64_t value)
{
    const Catalogue& cat = TheCatalogue();
    switch (cat.entries[id].csv) {
    case CsvRule::Empty:
        return;
    case CsvRule::Decimal:
        AppendUnsigned(out, value);
        return;
    case CsvRule::Tenth:
        AppendUnsigned(out, value / 10);
        return;
    case CsvRule::Times100:
        // Widened to 128 bits first, so even the largest 64-bit value times 100 prints whole
        // instead of wrapping.
        AppendUnsigned(out, static_cast<unsigned __int128>(value) * 100);
        return;
    case CsvRule::Hex8:
        AppendUpperHex(out, value, 8);
        return;
    case CsvRule::Hex16:
        AppendUpperHex(out, value, 16);
        return;
    case CsvRule::RtkError:
        if (const auto* text = CodeText(cat.rtk1251, value))
            out += *text;
        return;
    case CsvRule::WorkMode:
        if (const auto* text = CodeText(cat.mode1251, value))
            out += *text;
        return;
    case CsvRule::ActiveSim:
        // Uses the catalogue's ASCII strings, which are identical in Windows-1251; codes other
        // than 1 and 2 write n/a.
        out += value == 1 ? cat.sim1 : value == 2 ? cat.sim2 : cat.na;
        return;
    }
}

// Gives the same cell as AppendCsv, decoded from Windows-1251 into a QString.
QString RenderCsv(std::uint8_t id, std::uint64_t value)
{
    std::string s;
    AppendCsv(s, id, value);
    return From1251(s);
}

// Chart scaling uses its own rule, not the row's Scale. SignedTenth reads 0xFFF6 as -10 and gives
// -1.0, and Acceleration gives -10×0.098 = -0.98.
double ChartValue(std::uint8_t id, std::uint64_t value)
{
    switch (Parameter(id).chart) {
    case ChartRule::Zero:
        return 0;
    case ChartRule::Raw:
        return double(value);
    case ChartRule::Tenth:
        return double(value) * 0.1;
    case ChartRule::SignedTenth:
        return Signed16(value) * 0.1;
    case ChartRule::Times100:
        return double(value) * 100;
    case ChartRule::Level:
        // Integer arithmetic happens before the conversion: -91 dBm gives (-91+113)/2 = 11, and
        // -90 also gives 11 because the division truncates.
        return (Signed8(value) + 113) / 2;
    case ChartRule::Acceleration:
        return Signed16(value) * 0.098;
    }
    return 0;
}

// Value 0 returns the default bar: inactive, 0 dBm, level 0, 0 %, red.
SignalBar SignalLevel(std::uint64_t value)
{
    SignalBar bar;
    bar.dbm = Signed8(value);
    if (value == 0)
        return bar;
    bar.active = true;
    // Uses the same level as the chart's Level rule: 0xA5 is -91 dBm, level 11, 11×100/31 = 35 %,
    // orange. At -128 dBm the level is -7 and the percent -22, which the clamp raises to 0.
    bar.level = (bar.dbm + 113) / 2;
    // A level outside 0..31 still fits the bar.
    bar.percent = std::clamp(bar.level * 100 / 31, 0, 100);
    // Below 10 is red, 10 to 14 orange, and 15 and above green.
    bar.colour = bar.level < 10 ? SignalColour::Red : bar.level < 15 ? SignalColour::Orange : SignalColour::Green;
    return bar;
}

// Titles for the panel's group frames; a value outside the enum gives an empty string.
QString PanelGroupTitle(PanelGroup group)
{
    switch (group) {
    case PanelGroup::Gnss: return QStringLiteral(" GNSS ");
    case PanelGroup::InputsOutputs: return QStringLiteral(" Входы/Выходы ");
    case PanelGroup::AnalogInputs: return QStringLiteral(" Аналоговый вход");
    case PanelGroup::Accelerometer: return QStringLiteral(" Данные акселерометра ");
    case PanelGroup::Power: return QStringLiteral(" Питание ");
    case PanelGroup::CanConverter: return QStringLiteral(" CAN-преобразователь");
    case PanelGroup::Events: return QStringLiteral(" События ");
    case PanelGroup::IButton: return QStringLiteral(" i-button/1-wire ");
    case PanelGroup::Serial: return QStringLiteral(" RS-232/RS-485 ");
    case PanelGroup::Gsm: return QStringLiteral(" GSM ");
    case PanelGroup::Mode: return QStringLiteral(" Режим ");
    case PanelGroup::Can: return QStringLiteral(" CAN ");
    case PanelGroup::ControlPoint: return QStringLiteral(" Контрольная точка ");
    }
    return {};
}

} // namespace orbel::eventlog
