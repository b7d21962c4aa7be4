/*
 * Describes the serial peripheral block from byte 3190 to 3253. It covers the COM1 and COM2 device
 * and speed choices, CAN and CAN-LOG parameter bits, Garmin and video options, the satellite
 * modem's event and optional-data bits, and the RS-485 sensor table. It also exports helpers that
 * map a port to its device and speed list names, read the device chosen on a port, and select one;
 * the COM1 coders use these. Device names and codes pass through DeviceCode and DeviceName, and
 * the COM1 speed byte is interpreted according to the COM1 device already in the model.
 */
#include "config/sections/ContentBoxRules.h"
#include "config/io/Encodings.h"
#include "config/model/Field.h"
#include "config/model/Numbered.h"
#include "config/model/NumberedControls.h"
#include "config/sections/PortDeviceRules.h"
#include "config/sections/Rs485Rules.h"
#include "config/sections/Sections.h"
#include "config/sections/SerialPorts.h"
#include "config/model/SettingsModel.h"

#include <algorithm>

namespace orbel::config {
namespace {

const QString kRs232 = QStringLiteral("Периферия > RS-232");
const QString kSatellite = QStringLiteral("Периферия > Спутниковый модем");
const QString kRs485 = QStringLiteral("Периферия > RS-485");
// Written for a COM1 device with no code.
constexpr int kNoDeviceCode = 255;
// Stored for camera list index 4; every other index stores index + 1.
constexpr int kAllCameras = 255;

// Writes the code of the selected COM1 device, or 255 when DeviceCode gives no code for its name.
bool EncodeCom1(const Descriptor& d, EncodeContext& ctx)
{
    ctx.image[std::size_t(d.offset)] = std::uint8_t(DeviceCode(PortDevice(ctx.model, Port::Com1)).value_or(kNoDeviceCode));
    return true;
}

void DecodeCom1(const Descriptor& d, DecodeContext& ctx)
{
    // A byte with no device name, or a name missing from the list, sets index -1.
    const auto name = DeviceName(ctx.image[std::size_t(d.offset)]);
    ctx.model.setIndex(d.name, name ? int(ctx.model.control(d.name).items.indexOf(*name)) : -1);
}

// For an SD device, index 0 maps to the 115200 speed code and any other index to 460800; otherwise
// the list index is the code itself. The mask turns index -1 into 255.
bool EncodeCom1Speed(const Descriptor& d, EncodeContext& ctx)
{
    int code = ctx.model.index(d.name);
    if (IsSdDevice(PortDevice(ctx.model, Port::Com1)) && code >= 0)
        code = code == 0 ? kSpeed115200 : kSpeed460800;
    ctx.image[std::size_t(d.offset)] = std::uint8_t(code & 0xFF);
    return true;
}

void DecodeCom1Speed(const Descriptor& d, DecodeContext& ctx)
{
    // Reads the COM1 device from the model, so the result is right only after the COM1 device byte
    // has been decoded. For an SD device, any byte other than the two speed codes leaves the index
    // unchanged.
    const int code = ctx.image[std::size_t(d.offset)];
    if (!IsSdDevice(PortDevice(ctx.model, Port::Com1))) {
        ctx.model.setIndex(d.name, code);
        return;
    }
    if (code == kSpeed115200)
        ctx.model.setIndex(d.name, 0);
    else if (code == kSpeed460800)
        ctx.model.setIndex(d.name, 1);
}

// COM2 stores its list index directly, with -1 masked to 255, and has no device-code translation.
bool EncodeCom2(const Descriptor& d, EncodeContext& ctx)
{
    ctx.image[std::size_t(d.offset)] = std::uint8_t(ctx.model.index(d.name) & 0xFF);
    return true;
}

void DecodeCom2(const Descriptor& d, DecodeContext& ctx)
{
    ctx.model.setIndex(d.name, ctx.image[std::size_t(d.offset)]);
}

// Index 0 becomes 1 and -1 becomes 0; decoding reverses this, so a stored 0 gives index -1.
bool EncodeCamera(const Descriptor& d, EncodeContext& ctx)
{
    const int i = ctx.model.index(d.name);
    ctx.image[std::size_t(d.offset)] = std::uint8_t(i == 4 ? kAllCameras : (i + 1) & 0xFF);
    return true;
}

void DecodeCamera(const Descriptor& d, DecodeContext& ctx)
{
    const int b = ctx.image[std::size_t(d.offset)];
    ctx.model.setIndex(d.name, b == kAllCameras ? 4 : b - 1);
}

// Only the first two characters are parsed as hex, so "1F" stores 31. Empty text succeeds without
// writing, and non-hex text fails.
bool EncodeAddress(const Descriptor& d, EncodeContext& ctx)
{
    const QString text = ctx.model.text(d.name);
    if (text.isEmpty())
        return true;
    bool ok = false;
    const uint v = text.left(2).toUInt(&ok, 16);
    if (!ok)
        return false;
    ctx.image[std::size_t(d.offset)] = std::uint8_t(v);
    return true;
}

void DecodeAddress(const Descriptor& d, DecodeContext& ctx)
{
    // Writes upper-case hex without padding, so 10 reads back as A.
    ctx.model.setText(d.name, QString::number(ctx.image[std::size_t(d.offset)], 16).toUpper());
}

// Empty text succeeds without writing; otherwise ParseInteger must give a value from 0 to 255 or
// the encode fails.
bool EncodeSensorCount(const Descriptor& d, EncodeContext& ctx)
{
    const QString text = ctx.model.text(d.name);
    if (text.isEmpty())
        return true;
    const auto v = ParseInteger(text);
    if (!v || *v < 0 || *v > 255)
        return false;
    ctx.image[std::size_t(d.offset)] = std::uint8_t(*v);
    return true;
}

// Besides the box, the decoded count enables the edit when non-zero and disables it at zero.
void DecodeSensorCount(const Descriptor& d, DecodeContext& ctx)
{
    const int count = ctx.image[std::size_t(d.offset)];
    ctx.model.setChecked(CheckCtl<"DGVCheckBox">, count != 0);
    ctx.model.setEnabled(d.name, count != 0);
    ctx.model.setText(d.name, QString::number(count));
}

// Bit n-1 of a bit set that starts at `offset`.
Field BitOf(const QString& name, int offset, int n)
{
    // Example: n = 9 from 3193 is bit 0 of 3194, and n = 25 from 3226 is bit 0 of 3229.
    return std::move(Field::check(name).bit(offset + (n - 1) / 8, (n - 1) % 8));
}

} // namespace

// Any port other than Com1 maps to the COM2 lists, and SpeedListName does the same.
ListKey DeviceListName(Port port)
{
    return port == Port::Com1 ? ListCtl<"InterfaceCOM1ComboBox"> : ListCtl<"InterfaceCOM2ComboBox">;
}

ListKey SpeedListName(Port port)
{
    return port == Port::Com1 ? ListCtl<"BaudRateCOM1ComboBox"> : ListCtl<"BaudRateCOM2ComboBox">;
}

// Returns the text of the selected item, or an empty string when the index is negative.
QString PortDevice(const SettingsModel& model, Port port)
{
    const Control& c = model.control(DeviceListName(port));
    return c.index >= 0 ? c.items[c.index] : QString();
}

// Empty when DeviceCode returns no code for the selected device name; otherwise that code is cast
// to Device.
std::optional<Device> PortDeviceCode(const SettingsModel& model, Port port)
{
    const auto code = DeviceCode(PortDevice(model, port));
    return code ? std::optional<Device>(Device(*code)) : std::nullopt;
}

// A device name missing from the port's list gives indexOf -1, which is passed to setIndex as is.
void SelectPortDevice(SettingsModel& model, Port port, const QString& device)
{
    const QString list = DeviceListName(port);
    model.setIndex(list, int(model.control(list).items.indexOf(device)));
}

Section SerialPortsSection()
{
    // Caption lists are indexed by n - 1, so their order must match the bit numbers. There are
    // nine CAN parameters, twenty-five CAN-LOG items, and nineteen event slots whose empty entries
    // keep later captions on their own bits.
    const QStringList canParams{"Общий расход топлива", "Общий пробег ТС", "Счетчик моточасов", "Уровень топлива",
                                "Температура ОЖ в двигателе", "Скорость ТС", "Частота вращения двигателя",
                                "Пробег до ТО", "Нагрузка на оси"};
    const QStringList events{"Таймер при вкл. зажигании", "Таймер при выкл. зажигании", {}, {},
                             "Перемещение при выключенном зажигании", "Ответ на запрос оператора",
                             "Переход на резервное питание", "Снижение напряжения АКБ",
                             "Изм. состояния контролируемых дискр. входов", "Изменение состояния дискретных выходов",
                             "Начало/окончание навигации", "Отключение или неисправность антенны",
                             "Изменение режима работы", "Пересечение границ геозон", "Прохождение контрольных точек",
                             "Нарушение порогов скорости", "Нарушение порогов датчиков температуры", {},
                             "Нарушение порогов аналоговых датчиков"};
    // Grows to thirteen captions (one, then four, four and four), matching the thirteen
    // optional-data bits from 3217.
    QStringList optional{"передается значение высоты"};
    for (int i = 1; i <= 4; ++i)
        optional << N("передается значение ДУТ №", i);
    for (int i = 1; i <= 4; ++i)
        optional << N("передается значение аналогового датчика №", i);
    optional << "передаются значения дискретных выходов" << "передается значение счетного входа №1"
             << "передается значение счетного входа №2" << "передается значение проточного датчика расхода топлива";
    const QStringList canLog{"Флаги охраны", "Моточасы", "Пробег ТС", "Расход топлива", "Уровень топлива",
                             "Скорость обор. двиг.", "Температура двиг.", "Скорость ТС", "Нагрузка на ось №1",
                             "Нагрузка на ось №2", "Нагрузка на ось №3", "Нагрузка на ось №4", "Нагрузка на ось №5",
                             "Контроллер аварии", "Уровень жидк. AdBLUE", "Cостояние с/х-техники", "Время жатки",
                             "Убранная площадь", "Производительность", "Колич. собр. урожая", "Влажность зерна",
                             "Обор. молот. барабана", "Зазор подбарабанья", "Положение педали газа",
                             "Нагрузка на двигатель"};

    // The COM1 device at 3190 and its speed at 3191 use custom coders; the hidden data type at
    // 3192 is a plain choice.
    std::vector<Descriptor> d{
        Field::group("COM2GroupBox").on(kRs232).caption(" Настройки COM2 "),
        Field::combo(DeviceListName(Port::Com1), PortDeviceList(Port::Com1)).custom(3190, 1, EncodeCom1, DecodeCom1)
            .value(0).onChange(PortDeviceRule(Port::Com1)).onChange(FuelSensorBoxRule()).on(kRs232, " Настройки COM1 ").caption("Выбор устройства"),
        Field::combo(SpeedListName(Port::Com1), StandardSpeedList()).custom(3191, 1, EncodeCom1Speed, DecodeCom1Speed)
            .value(kSpeed115200).on(kRs232, " Настройки COM1 ").caption("Скорость передачи данных"),
        Field::combo("TypeDataRS232ComboBox", DataFormatList()).choice(3192).value(2).notReset().hidden()
            .on(kRs232).caption("Тип данных"),
    };
    // Each group takes its caption from the first table row with that group. The row is
    // dereferenced unchecked, so every group must appear in PortDeviceTable, and that call must
    // return the same container both times.
    for (const QString& group : PortDeviceGroups()) {
        const auto row = std::find_if(PortDeviceTable().begin(), PortDeviceTable().end(),
                                      [&](const PortDeviceRow& r) { return r.group == group; });
        d.push_back(Field::group(group).on(kRs232).caption(row->groupCaption).hidden());
    }
    d.push_back(Field::group(kSatellitePage).on("Периферия").caption("Спутниковый модем").hidden());
    // Nine bits from 3193, so the ninth lands on bit 0 of 3194.
    for (int n = 1; n <= 9; ++n)
        d.push_back(BitOf(kCANMessCheckBox(n), 3193, n).on(kRs232, " Передавать на сервер параметры CAN ")
                        .caption(canParams[n - 1]));
    d.push_back(Field::check("GarminFMICheckBox1").bit(3195, 0).on(kRs232, " GARMIN FMI ").caption("FMI Ping"));
    d.push_back(Field::check("GarminFMICheckBox2").bit(3195, 1).on(kRs232, " GARMIN FMI ").caption("FMI Unicode"));
    // Two-byte periods at 3196 and 3198, both capped at 3600 and checked by VideoPeriodRule when
    // the edit is left.
    d.push_back(Field::edit("VideoShootingPeriodEdit").uint(3196, 2).value("600").clamp(3600)
                    .onLeave(VideoPeriodRule(TextCtl<"VideoShootingPeriodEdit">))
                    .on(kRs232, " Параметры видеосъемки ").caption("Период сьемки ").unit("секунд"));
    d.push_back(Field::edit("PeriodSendFrameToServerEdit").uint(3198, 2).value("0").clamp(3600)
                    .onLeave(VideoPeriodRule(TextCtl<"PeriodSendFrameToServerEdit">))
                    .on(kRs232, " Параметры видеосъемки ").caption("Период отправки на сервер").unit("секунд"));
    // Camera byte at 3200, followed by the 8-byte reader identifier text at 3201 to 3208.
    d.push_back(Field::combo("SelectCameraComboBox", CameraList()).custom(3200, 1, EncodeCamera, DecodeCamera)
                    .value(4).notReset().on(kRs232, " Параметры видеосъемки ")
                    .caption("Номер камеры, с которой должны сохраняться снимки"));
    d.push_back(Field::edit("IDLabelEdit").text(3201, 8).value("").filter(KeyFilter::Digits, 8)
                    .on(kRs232, " Идентификатор ").caption("Идентификатор считывателя РЧИД меток"));
    // COM2 device at 3209 and a plain-choice speed at 3210, so unlike COM1 its speed index is
    // stored as is for every device.
    d.push_back(Field::combo(DeviceListName(Port::Com2), PortDeviceList(Port::Com2))
                    .custom(3209, 1, EncodeCom2, DecodeCom2).value(0).onChange(PortDeviceRule(Port::Com2)).onChange(FuelSensorBoxRule())
                    .on(kRs232, " Настройки COM2 ")
                    .caption("Выбор устройства"));
    d.push_back(Field::combo(SpeedListName(Port::Com2), StandardSpeedList()).choice(3210).value(kSpeed115200)
                    .on(kRs232, " Настройки COM2 ").caption("Скорость передачи данных"));
    d.push_back(Field::combo("TypeSattelitModemComboBox", {" IDP690", " Iridium"}).choice(3212).value(0).onChange(SatelliteModemTypeRule())
                    .on(kRs232, " Спутниковый модем ").caption("Тип подключенного спутникового модема"));
    // Nothing is ticked at start: the geozone (14) and temperature (17) events and the fuel level data of
    // RS-485 sensors 1 to 4 wait for a zone, a sensor row or a fuel sensor.
    for (int n = kEventSattelitCheckBox.first(); n <= kEventSattelitCheckBox.last(); ++n) {
        // Only numbers in kEventSattelitCheckBox get a box; their captions still come from
        // events[n - 1].
        if (!kEventSattelitCheckBox.has(n))
            continue;
        // Event bits start at 3213, so n = 19 lands on bit 2 of 3215.
        Field box = BitOf(kEventSattelitCheckBox(n), 3213, n);
        box.on(kSatellite, " События для формирования сообщений ").caption(events[n - 1]);
        if (n == 14 || n == 17)
            box.disabled();
        // Events 1 and 2 enable the ignition-on and ignition-off period edits at 3222 and 3223,
        // which start disabled.
        if (n == 1)
            box.enables({Ctl<"TimeMesageOnIgnEdit">});
        if (n == 2)
            box.enables({Ctl<"TimeMesageOffIgnEdit">});
        d.push_back(box);
    }
    for (int n = 1; n <= 13; ++n) {
        Field box = BitOf(kOptionalDataCheckBox(n), 3217, n);
        box.on(kSatellite, " Опциональные данные для передачи ").caption(optional[n - 1]);
        if (n >= 2 && n <= 5)
            box.disabled();
        d.push_back(box);
    }
    d.push_back(Field::edit("MinNumberMessageEdit").uint(3221, 1).value("10").clamp(20).exit("10", 1).on(kSatellite)
                    .caption("Минимал. количество сообщений для передачи через спутн. модем"));
    d.push_back(Field::edit("TimeMesageOnIgnEdit").uint(3222, 1).value("2").clamp(24).exit("2", 1).on(kSatellite)
                    .unit("часов").disabled());
    d.push_back(Field::edit("TimeMesageOffIgnEdit").uint(3223, 1).value("12").clamp(24).exit("12", 1)
                    .on(kSatellite).unit("часов").disabled());
    // Two-byte program number at 3224 and 3225, followed by the twenty-five CAN-LOG bits from 3226
    // to bit 0 of 3229.
    d.push_back(Field::edit("NumberProgramsCANlogEdit").uint(3224, 2).value("0").clamp(999).exit("0")
                    .on(kRs232, " CAN-LOG ").caption("№ програм."));
    for (int n = 1; n <= 25; ++n)
        d.push_back(BitOf(kCANlogCheckBox(n), 3226, n).on(kRs232, " CAN-LOG ").caption(canLog[n - 1]));
    // Both open the CAN window with the converter's values.
    d.push_back(Field::label("BitBtn1").on(kRs232, " CAN-LOG ").caption("Анализ").hint("Окно CAN"));
    d.push_back(Field::label("CANViewButton").on(kRs232, " Передавать на сервер параметры CAN ").caption("Анализ")
                    .hint("Окно CAN"));
    // Sensor n uses bit n - 1 of 3240, type choice 3240 + n and hex address 3245 + n. Every change
    // reruns the fuel, passenger and fuel-level rules.
    for (int n = 1; n <= 5; ++n)
        d.push_back(Field::check(kConnectedSensorCheckBox(n)).bit(3240, n - 1)
                        .onChange(FuelSensorBoxRule()).onChange(PassengerCounterBoxRule())
                        .onChange(FuelLevelOptionalDataRule()).on(kRs485, " Настройки RS-485 ")
                        .caption(N("Датчик ", n)));
    for (int n = 1; n <= 5; ++n)
        d.push_back(Field::combo(kUseSensorRS485ComboBox(n), Rs485DeviceTypes()).choice(3241 + n - 1).value(0)
                        .onChange(Rs485TypeRule(kUseSensorRS485ComboBox(n))).onChange(FuelSensorBoxRule())
                        .onChange(PassengerCounterBoxRule()).onChange(FuelLevelOptionalDataRule())
                        .on(kRs485, " Настройки RS-485 ").caption("Тип устройства"));
    for (int n = 1; n <= 5; ++n) {
        d.push_back(Field::edit(kAdressSensorHexEdit(n)).custom(3246 + n - 1, 1, EncodeAddress, DecodeAddress)
                        .onChange(SensorAddressRule(kAdressSensorHexEdit(n)).followsStoredValue())
                        .value("0").filter(KeyFilter::Hex, 2).exit("0").on(kRs485, " Настройки RS-485 ")
                        .caption("Сетевой адрес устройства"));
        // The decimal address edit has no byte of its own; SensorAddressRule on each edit keeps
        // the pair in step, and the hex edit's rule is marked followsStoredValue.
        d.push_back(Field::edit(kAdressSensorDecEdit(n)).onChange(SensorAddressRule(kAdressSensorDecEdit(n))).value("0").filter(KeyFilter::Digits, 3).exit("0")
                        .on(kRs485, " Настройки RS-485 ").caption("h ->"));
    }
    // RS-485 speed at 3251 and hidden data type at 3252. DGVCheckBox has no byte and only gates
    // the count at 3253.
    d.push_back(Field::combo("BaudRateRS485ComboBox", StandardSpeedList()).choice(3251).value(kSpeed115200)
                    .on(kRs485, " Настройки RS-485 ").caption("Скорость передачи данных"));
    d.push_back(Field::combo("TypeDataRS485ComboBox", DataFormatList()).choice(3252).value(2).notReset().hidden()
                    .on(kRs485).caption("Тип данных"));
    d.push_back(Field::check("DGVCheckBox").onChange(SensorCountRule()).on(kRs485).caption("      Количество ДИР на шине RS485"));
    // The count is stored only while its box is checked; decoding checks the box for a non-zero count.
    d.push_back(Field::edit("DGVEdit").custom(3253, 1, EncodeSensorCount, DecodeSensorCount).value("0").clamp(32)
                    .exit("1", 1).spinButtons(1, 1, 32).gated(CheckCtl<"DGVCheckBox">, WhenOff::Value).on(kRs485).disabled()
                    .onLeave(SensorCountLeaveRule()));
    // The section's start offset is the COM1 device byte.
    return {QStringLiteral("serial ports"), 3190, std::move(d)};
}

} // namespace orbel::config
