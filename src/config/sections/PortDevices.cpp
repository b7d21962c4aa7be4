/*
 * Keeps one static table of serial-port devices and derives the rest from it: lookups by stored
 * code, each port's device list, the entry-name-to-code table and the set of device group boxes.
 * It also supplies the fixed speed, data format, RS-485 type and camera lists. The table is built
 * on first use and returned by reference, so the row pointers FindPortDevice hands out stay valid
 * for the rest of the run. Row speed fields are positions in StandardSpeedList.
 */
#include "config/sections/PortDevices.h"

#include "config/model/ControlKey.h"

namespace orbel::config {

// Rows are in display order, not code order. For example, NmeaLogSd (18) is the fourth row.
const std::vector<PortDeviceRow>& PortDeviceTable()
{
    // NAVITEL is offered by neither list, but known to the name table.
    static const std::vector<PortDeviceRow> rows{
        {Device::None, QStringLiteral("Отключен"), true, true, -1, true, {}, {}},
        {Device::TerminalLog, QStringLiteral("Terminal LOG"), true, true, kSpeed115200, true, {}, {}},
        {Device::NmeaLog, QStringLiteral("GNSS NMEA LOG"), true, true, kSpeed115200, true, {}, {}},
        {Device::NmeaLogSd, QStringLiteral("GNSS NMEA LOG + SD"), true, false, -1, std::nullopt, {}, {}},
        {Device::TerminalLogSd, QStringLiteral("Terminal LOG to SD"), true, false, -1, std::nullopt, {}, {}},
        {Device::FuelLevelSensor, QStringLiteral("Датчик уровня топлива"), true, true, kSpeed19200, true, {}, {}},
        {Device::RfidReader, QStringLiteral("РЧИД-ПАВ"), true, true, -1, std::nullopt, Ctl<"IDGroupBox">,
         QStringLiteral(" Идентификатор ")},
        {Device::SatelliteModem, QStringLiteral("Спутниковый модем"), true, true, -1, true, Ctl<"SattModemGroupBox">,
         QStringLiteral(" Спутниковый модем ")},
        {Device::Cantec, QStringLiteral("CANTEC-FCA"), true, true, kSpeed9600, true, Ctl<"CANGroupBox">,
         QStringLiteral(" Передавать на сервер параметры CAN ")},
        {Device::Garmin, QStringLiteral("GARMIN FMI"), true, true, kSpeed9600, true, Ctl<"GarminGroupBox">,
         QStringLiteral(" GARMIN FMI ")},
        {Device::VideoCamera, QStringLiteral("Видеокамера"), true, true, kSpeed38400, false, Ctl<"VideoGroupBox">,
         QStringLiteral(" Параметры видеосъемки ")},
        {Device::Payd, QStringLiteral("Датчик PAYD"), true, true, kSpeed19200, true, {}, {}},
        {Device::CrashSensor, QStringLiteral("Датчик аварии"), true, true, kSpeed19200, true, {}, {}},
        {Device::VhfModem, QStringLiteral("УКВ модем (RTCM)"), true, true, kSpeed115200, false, {}, {}},
        {Device::DriverDisplay, QStringLiteral("Дисплей водителя"), true, true, kSpeed19200, true, {}, {}},
        {Device::VideoRecorder, QStringLiteral("Видеорегистратор"), true, true, kSpeed115200, false,
         Ctl<"VideoGroupBox">, QStringLiteral(" Параметры видеосъемки ")},
        {Device::CanLog, QStringLiteral("CAN-LOG"), true, true, kSpeed9600, true, Ctl<"CANlogGroupBox">,
         QStringLiteral(" CAN-LOG ")},
        {Device::Skpp, QStringLiteral("СКПП"), true, true, -1, true, {}, {}},
        {Device::AxisScales, QStringLiteral("Электронные весы AXIS"), true, true, kSpeed4800, true, {}, {}},
        {Device::Navitel, QStringLiteral("NAVITEL interface"), false, false, -1, std::nullopt, {}, {}},
    };
    return rows;
}

const PortDeviceRow* FindPortDevice(std::optional<Device> device)
{
    // A linear search; an empty optional matches no code, so it returns null.
    for (const PortDeviceRow& row : PortDeviceTable())
        if (device == row.code)
            return &row;
    return nullptr;
}

// Seven rows name a group, but VideoGroupBox serves both the camera and the recorder, so six
// groups result.
QStringList PortDeviceGroups()
{
    QStringList groups;
    for (const PortDeviceRow& row : PortDeviceTable())
        if (!row.group.isEmpty() && !groups.contains(row.group))
            groups << row.group;
    return groups;
}

// Navitel is on neither list and the SD rows are off COM2, which leaves 19 entries for COM1 and 17
// for COM2.
QStringList PortDeviceList(Port port)
{
    QStringList items;
    for (const PortDeviceRow& row : PortDeviceTable()) {
        if (port == Port::Com1 ? row.onCom1 : row.onCom2)
            items << row.name;
    }
    return items;
}

// Searches the whole table, so entries from either port's list resolve. Callers get the code as
// int, ready to store.
std::optional<int> DeviceCode(const QString& entry)
{
    for (const PortDeviceRow& row : PortDeviceTable()) {
        if (row.name == entry)
            return int(row.code);
    }
    return std::nullopt;
}

std::optional<QString> DeviceName(int code)
{
    // Any int is cast to Device; a code with no row, such as 20, yields nullopt.
    if (const PortDeviceRow* row = FindPortDevice(Device(code)))
        return row->name;
    return std::nullopt;
}

bool IsSdDevice(std::optional<Device> device)
{
    // An empty optional is not an SD device.
    return device == Device::NmeaLogSd || device == Device::TerminalLogSd;
}

bool IsSdDevice(const QString& entry)
{
    const auto code = DeviceCode(entry);
    // Entry text that names no table row counts as not SD.
    return code && IsSdDevice(Device(*code));
}

// Index equals speed code: 0 is 4800 and 8 is 230400. The kSpeed460800 code, 9, lies past the end
// of this list.
QStringList StandardSpeedList()
{
    return {QStringLiteral("4800 бит/с"),  QStringLiteral("9600 бит/с"),  QStringLiteral("14400 бит/с"),
            QStringLiteral("19200 бит/с"), QStringLiteral("28800 бит/с"), QStringLiteral("38400 бит/с"),
            QStringLiteral("57600 бит/с"), QStringLiteral("115200 бит/с"), QStringLiteral("230400 бит/с")};
}

// Selecting standard code 7 or 9 in this list finds index 0 or 1 by text.
QStringList SdSpeedList() { return {QStringLiteral("115200 бит/с"), QStringLiteral("460800 бит/с")}; }

QStringList DataFormatList()
{
    return {QStringLiteral("7O1"), QStringLiteral("7E1"), QStringLiteral("8N1"), QStringLiteral("8O1"),
            QStringLiteral("8E1")};
}

QStringList Rs485DeviceTypes()
{
    return {QStringLiteral("Датчик уровня топлива"),
            QStringLiteral("Датчик PAYD"),
            QStringLiteral("Датчик аварии"),
            QStringLiteral("Датчик пассажиропотока"),
            QStringLiteral("Видеорегистратор"),
            QStringLiteral("Датчик угла наклона (Эскорт ДУ-180)"),
            QStringLiteral("Датчик уровня сыпучих продуктов (ДБ-2)"),
            QStringLiteral("Датчик приближения (ДГВ-200)"),
            QStringLiteral("Считыватель меток (Радиус-С)")};
}

QStringList CameraList()
{
    return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("все")};
}

// Matches the Device::None row's name, so DeviceCode(NoDevice()) gives 0.
QString NoDevice() { return QStringLiteral("Отключен"); }

} // namespace orbel::config
