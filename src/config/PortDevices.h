#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Devices of the two serial ports, their stored codes and the speed lists.
namespace orbel::config {

enum class Port { Com1, Com2 };

// The port's device list in display order (COM2 lacks the two SD devices).
QStringList PortDeviceList(Port port);

// Name table: entry text to the COM1 code (also holds "NAVITEL interface").
std::optional<int> DeviceCode(const QString& entry);
std::optional<QString> DeviceName(int code);
bool IsSdDevice(const QString& entry);

QStringList StandardSpeedList(); // "4800 бит/с" .. "230400 бит/с", codes 0 to 8
QStringList SdSpeedList();       // "115200 бит/с", "460800 бит/с"
inline constexpr int kSpeed115200 = 7;
inline constexpr int kSpeed460800 = 9;
QStringList DataFormatList();
QStringList Rs485DeviceTypes();
QStringList CameraList();

QString NoDevice();          // "Отключен"
QString VideoCamera();       // "Видеокамера"
QString VideoRecorder();     // "Видеорегистратор"
QString SatelliteModem();    // "Спутниковый модем"
QString FuelLevelSensor();   // "Датчик уровня топлива"

} // namespace orbel::config
