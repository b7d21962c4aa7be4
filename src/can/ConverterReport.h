#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <span>

namespace orbel::can {

enum ConverterType : int { kCanLog = 1, kCantec = 2 };

// The converter panel's rows, in the order the window lists them.
enum ConverterRow : int {
    kFuelUsed,
    kDistance,
    kEngineHours,
    kFuelLevel,
    kEngineTemperature,
    kVehicleSpeed,
    kEngineSpeed,
    kServiceDistance,
    kAxle1,
    kAxle6 = kAxle1 + 5,
    kCrashControllers,
    kFluidLevel,
    kMachineState,
    kHeaderTime,
    kHarvestedArea,
    kPerformance,
    kHarvestAmount,
    kGrainMoisture,
    kDrumSpeed,
    kConcaveClearance,
    kGasPedal,
    kEngineLoad,
    kSecurityFlags,
    kConverterRows
};

const std::array<QString, kConverterRows>& ConverterCaptions();

// What the CAN window shows: the program number and one column per converter
// type. A report fills only its own column and only the rows its type shows;
// the other texts stay as they were.
struct ConverterView {
    QString programNumber;
    int reports = 0; // the number field's shade flips on every report
    int lastType = 0;
    std::array<QString, kConverterRows> canLog, cantec;
};

// Decodes a converter report (the bytes after the reply code). Fields the
// report is too short to hold leave their texts unchanged; non-finite reals
// show "---".
void DecodeConverterReport(std::span<const std::uint8_t> report, ConverterView& view);

// The last report's column as one JSON object: the converter type, the program
// number and the texts keyed by caption.
QByteArray ConverterJsonLine(const ConverterView& view);

// "01 92 01 00 00": ask for a converter report.
QByteArray ConverterRequest();
// "08" + the program number, little-endian.
QByteArray ProgramNumberRequest(std::uint16_t number);

} // namespace orbel::can
