#pragma once

#include "config/io/Encodings.h"

#include <QString>

#include <cstdint>
#include <span>

namespace orbel::config {

class SettingsModel;

inline constexpr int kGeozoneCount = 5;

extern const QString kRectangle;      // "прямоугольник"
extern const QString kCircle;         // "окружность"
extern const QString kEmptyLatitude;  // the latitude mask editor's empty text
extern const QString kEmptyLongitude;

// A coordinate editor's text into a 4-byte field; an empty or untouched
// editor stores 0. False when the text is not a coordinate.
bool WriteCoordinateField(std::span<std::uint8_t> image, int offset, const QString& text, Axis axis);

// A coordinate editor's text after its change check: degrees of 90 (latitude)
// or 180 (longitude) and more give that whole value, minutes of 60 and more 59.
QString CorrectCoordinateText(const QString& text, Axis axis);

// Whether zone 1..5 is a circle (its type label does not read "прямоугольник").
bool IsCircle(const SettingsModel& model, int zone);

} // namespace orbel::config
