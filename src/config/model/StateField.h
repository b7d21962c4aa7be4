#pragma once

namespace orbel::config {

// The fields of the form state (FormState) a rule reads or writes (flags),
// declared on the rule like the controls it reads and writes.
struct StateField {
    enum : unsigned {
        GroupPort = 1,
        Connected = 2,
        EmergencyServiceOn = 4,
        LastSensorCount = 8,
        VideoDeviceKind = 16,
        KeyDrivenOutput = 32,
        PassNextKey = 64,
    };
};

} // namespace orbel::config
