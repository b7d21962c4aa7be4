#pragma once

#include <QString>

namespace orbel::config {

class SettingsModel;

// What control i accepts, in the words of a refusal: the range of a number,
// the keys an edit takes, its length, a mask's form, the entries of a list or
// the captions of a toggle ("допустимо от 3 до 1440"). Empty when nothing
// useful can be said.
QString AcceptedValues(const SettingsModel& model, int i);

} // namespace orbel::config
