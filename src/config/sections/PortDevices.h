#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Devices of the two serial ports, their stored codes and the speed lists.
namespace orbel::config {

enum class Port { Com1, Com2 };

// The devices of the ports by their stored codes.
enum class Device {
    None = 0, TerminalLog = 1, FuelLevelSensor = 2, RfidReader = 3, SatelliteModem = 4, NmeaLog = 5, Cantec = 6,
    Garmin = 7, Navitel = 8, VideoCamera = 9, Payd = 10, CrashSensor = 11, VhfModem = 12, DriverDisplay = 13,
    VideoRecorder = 14, CanLog = 15, Skpp = 16, AxisScales = 17, NmeaLogSd = 18, TerminalLogSd = 19,
};

QStringList StandardSpeedList(); // "4800 бит/с" .. "230400 бит/с", codes 0 to 8
QStringList SdSpeedList();       // "115200 бит/с", "460800 бит/с"
inline constexpr int kSpeed4800 = 0;
inline constexpr int kSpeed9600 = 1;
inline constexpr int kSpeed19200 = 3;
inline constexpr int kSpeed38400 = 5;
inline constexpr int kSpeed115200 = 7;
inline constexpr int kSpeed460800 = 9;

// A port device: everything choosing it on a port does. One row per stored
// code, in the lists' display order.
struct PortDeviceRow {
    Device code;
    QString name;                 // its entry in the device lists
    bool onCom1;                  // offered by COM1's list
    bool onCom2;                  // offered by COM2's list
    int speed;                    // the standard speed code it selects; -1: unchanged
    std::optional<bool> readOnly; // whether it locks the speed list; unset: unchanged
    QString group;                // the group box it shows in its port's column; empty: none
    QString groupCaption;
};

const std::vector<PortDeviceRow>& PortDeviceTable();
// The row of a stored code; null when nothing is chosen or the code is unknown.
const PortDeviceRow* FindPortDevice(std::optional<Device> device);
// The group boxes devices show, each once, in table order.
QStringList PortDeviceGroups();

// The port's device list in display order (COM2 lacks the two SD devices).
QStringList PortDeviceList(Port port);

// Name table: entry text to the COM1 code (also holds "NAVITEL interface").
std::optional<int> DeviceCode(const QString& entry);
std::optional<QString> DeviceName(int code);
bool IsSdDevice(const QString& entry);
bool IsSdDevice(std::optional<Device> device);

QStringList DataFormatList();
QStringList Rs485DeviceTypes();
QStringList CameraList();

QString NoDevice();          // "Отключен"

} // namespace orbel::config
