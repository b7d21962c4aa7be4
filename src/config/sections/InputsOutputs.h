#pragma once

#include <QString>

namespace orbel::config {

class SettingsModel;

// Whether discrete input n (1..7, other models) counts pulses: inputs 4 to 7
// whose function is "счетный вход 1" or "счетный вход 2".
bool IsCountingInput(const SettingsModel& model, int input);
// The type of universal input n (1..4): its position in the type label's
// entries ("Analog", "Digital", "Count1" or "Count2"), which is also its stored code.
enum class UniversalType { Analog = 1, Digital = 2, Counting = 3 };
UniversalType UniversalTypeOf(const SettingsModel& model, int input);
// Whether universal input n (1..4) is of type "Count1" or "Count2".
bool IsCountingUniversalInput(const SettingsModel& model, int input);

// The stored type of universal input n: 0 off, 1 Analog, 2 Digital, 3 counting.
int UniversalInputType(const SettingsModel& model, int input);

// The output function list handed to the iButton keys, and giving it back.
void HandOutputToKeys(SettingsModel& model, int output); // output 0: give back only
QString OutputListName(int output);

} // namespace orbel::config
