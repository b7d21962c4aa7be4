#pragma once

#include "telemetry/TelemetryView.h"

#include <QString>

#include <cstdint>
#include <span>

namespace orbel::telemetry {

// Both decoders take the reply's bytes after its code, as the reply record
// files them, and read nothing past them: a number that is not wholly inside
// leaves its lines as they were, a text is cut where the bytes end.

// Reply 0x83: the GNSS and GSM modules' versions and identities.
void DecodeModuleInfo(std::span<const std::uint8_t> data, TelemetryView& view);
// Reply 0x84: the live state, every line of the window and its caption.
void DecodeLiveState(std::span<const std::uint8_t> data, TelemetryView& view);

// "55° 45.0720N": 1e-7 degree to degrees and minutes; zero counts as north/east.
QString LatitudeText(std::int32_t value);
QString LongitudeText(std::int32_t value);
// "01.23.45 от 12.11.2026" from the three parts of the GNSS firmware version.
QString GnssVersionText(const QString& main, const QString& second, const QString& date);
// Bytes 5 to 0 of an eight-byte 1-Wire identifier as upper-case hex.
QString OneWireIdText(std::span<const std::uint8_t, 8> id);

} // namespace orbel::telemetry
