#pragma once

#include <QString>

#include <cstdint>
#include <string>

namespace orbel::eventlog {

// Texts of a record's fixed fields, the same on the panel and in the CSV export.
// The byte forms are Windows-1251; the QString forms are for the screen.

// "dd.mm.yyyy hh:nn:ss" of seconds since 1970-01-01 UTC, whatever the machine's locale.
void AppendDateTime(std::string& out, std::uint32_t seconds);
// "2023-11-14T22:13:20Z": ISO 8601 in UTC, as GPX and GeoJSON carry times.
void AppendIsoDateTime(std::string& out, std::uint32_t seconds);
QString DateTimeText(std::uint32_t seconds);

enum class Axis { Latitude, Longitude };
// "%d°%.4f%c" of a coordinate in 10^-7 degree; the letter is a space for 0.
void AppendCoordinate(std::string& out, std::int32_t value, Axis axis);
QString CoordinateText(std::int32_t value, Axis axis);

QString FixStatusText(std::uint8_t code);
QString NavSystemsText(std::uint8_t code);
const std::string& FixStatusText1251(std::uint8_t code);
const std::string& NavSystemsText1251(std::uint8_t code);

} // namespace orbel::eventlog
