/*
 * Holds the serial port device table, which maps each display entry to its stored code and says
 * whether COM2 offers it, plus fixed lists of speeds, data formats, RS-485 types and cameras.
 * PortDeviceList builds each port's list from the table in order. DeviceCode and DeviceName
 * translate between text and code in both directions, and they also know one entry that neither
 * list offers.
 */
#include "config/PortDevices.h"

#include <utility>
#include <vector>

namespace orbel::config {
namespace {

// COM1 lists every entry; onCom2 false keeps an entry off COM2's list.
struct DeviceEntry {
    QString name;
    int code;
    bool onCom2;
};

const std::vector<DeviceEntry>& Devices()
{
    // Display order differs from code order (18 and 19 follow 5), and code 8 lives in kNavitel
    // rather than here.
    static const std::vector<DeviceEntry> d{
        {QStringLiteral("Отключен"), 0, true},
        {QStringLiteral("Terminal LOG"), 1, true},
        {QStringLiteral("GNSS NMEA LOG"), 5, true},
        {QStringLiteral("GNSS NMEA LOG + SD"), 18, false},
        {QStringLiteral("Terminal LOG to SD"), 19, false},
        {QStringLiteral("Датчик уровня топлива"), 2, true},
        {QStringLiteral("РЧИД-ПАВ"), 3, true},
        {QStringLiteral("Спутниковый модем"), 4, true},
        {QStringLiteral("CANTEC-FCA"), 6, true},
        {QStringLiteral("GARMIN FMI"), 7, true},
        {QStringLiteral("Видеокамера"), 9, true},
        {QStringLiteral("Датчик PAYD"), 10, true},
        {QStringLiteral("Датчик аварии"), 11, true},
        {QStringLiteral("УКВ модем (RTCM)"), 12, true},
        {QStringLiteral("Дисплей водителя"), 13, true},
        {QStringLiteral("Видеорегистратор"), 14, true},
        {QStringLiteral("CAN-LOG"), 15, true},
        {QStringLiteral("СКПП"), 16, true},
        {QStringLiteral("Электронные весы AXIS"), 17, true},
    };
    return d;
}

// Offered by neither list, but known to the name table.
const DeviceEntry kNavitel{QStringLiteral("NAVITEL interface"), 8, false};

} // namespace

QStringList PortDeviceList(Port port)
{
    QStringList items;
    for (const DeviceEntry& d : Devices()) {
        // COM1 gets all 19 entries, and COM2 gets 17, without the two SD entries.
        if (port == Port::Com1 || d.onCom2)
            items << d.name;
    }
    return items;
}

// Exact text match by linear search; text not in the table gives no code.
std::optional<int> DeviceCode(const QString& entry)
{
    if (entry == kNavitel.name)
        return kNavitel.code;
    for (const DeviceEntry& d : Devices()) {
        if (d.name == entry)
            return d.code;
    }
    return std::nullopt;
}

// The reverse lookup; a code that is not in the table, such as 20, gives nothing.
std::optional<QString> DeviceName(int code)
{
    if (code == kNavitel.code)
        return kNavitel.name;
    for (const DeviceEntry& d : Devices()) {
        if (d.code == code)
            return d.name;
    }
    return std::nullopt;
}

bool IsSdDevice(std::optional<Device> device)
{
    return device == Device::NmeaLogSd || device == Device::TerminalLogSd;
}

bool IsSdDevice(const QString& entry)
{
    const auto code = DeviceCode(entry);
    // Text outside the name table is never an SD device.
    return code && IsSdDevice(Device(*code));
}

// An entry's index is its speed code as SelectSpeed uses it, so index 7 is "115200 бит/с".
QStringList StandardSpeedList()
{
    return {QStringLiteral("4800 бит/с"),  QStringLiteral("9600 бит/с"),  QStringLiteral("14400 бит/с"),
            QStringLiteral("19200 бит/с"), QStringLiteral("28800 бит/с"), QStringLiteral("38400 бит/с"),
            QStringLiteral("57600 бит/с"), QStringLiteral("115200 бит/с"), QStringLiteral("230400 бит/с")};
}

// Index 0 is the entry ApplyPortDevice selects when an SD device is chosen.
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

// Same text as the table's first entry, so selecting it gives code 0.
QString NoDevice() { return QStringLiteral("Отключен"); }

} // namespace orbel::config
