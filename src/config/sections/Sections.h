#pragma once

#include "config/model/Section.h"

// The sections of the image, one factory per file. Each is listed once in
// SectionList.cpp.
namespace orbel::config {

Section HeaderSection();        // SIM PIN codes (SectionHeader.cpp)
Section ReportingSection();     // 40..169 (SectionReporting.cpp)
Section GsmSection();           // 170..747 (SectionGsm.cpp)
Section GnssSection();          // 1110..1459 (SectionGnss.cpp)
Section ModesSection();         // 1460..1529 (SectionModes.cpp)
Section EmergencyCallSection(); // 1530..1749 (SectionEmergencyCall.cpp)
Section RtkBaseSection();       // 3871..3986 (SectionGnss.cpp)
Section GeozonesSection();      // 1750..1926 (SectionGeozones.cpp)
Section ControlPointsSection(); // 2110..2627 (SectionControlPoints.cpp)
Section CanSection();           // 2920..3049 (SectionCan.cpp)
Section InputsOutputsSection(); // 3050..3189, 3594..3597 (SectionInputsOutputs.cpp)
Section SerialPortsSection();   // 3190..3289 (SectionSerialPorts.cpp)
Section OneWireSection();       // 3290..3499 (SectionOneWire.cpp)
Section SecuritySection();      // 3500..3593 (SectionSecurity.cpp)
Section FuelDatabaseSection();  // 3770..3870 (SectionFuelDatabase.cpp)
Section ViewsSection();         // no image bytes: window parts of the model views (SectionViews.cpp)

} // namespace orbel::config
