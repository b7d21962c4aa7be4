#pragma once

#include "config/model/StateField.h"
#include "config/sections/CanTable.h"
#include "config/sections/PortDevices.h"

#include <QHash>
#include <QString>

#include <array>
#include <cstdint>

namespace orbel::config {

inline constexpr int kControlPointSlots = 32;

// Control points are not one control each: the form keeps a table of 32
// entries beside the controls, and the point list only shows it.
struct ControlPointSlot {
    QString number; // "1".."32"; empty for a free slot
    QString latitude;
    QString longitude;
    QString comment;
    bool operator==(const ControlPointSlot&) const = default;
};

struct ControlPointTable {
    std::array<ControlPointSlot, kControlPointSlots> entries{};
    int selected = -1; // the slot shown in the editor group
};

// What the configuration form holds beyond its controls: the two tables and
// the little state its rules remember between events.
struct FormState {
    ControlPointTable points;
    CanTable can;
    bool passNextKey = false;      // Ctrl+C / Ctrl+V lets the next key through every filter
    int videoDeviceKind = 0;       // 0 none, 1 video camera, 2 video recorder on a port
    bool emergencyServiceOn = false;
    bool connected = false;        // interactive view: a terminal is connected
    QString keyDrivenOutput;       // the output function list handed to the iButton keys
    QString lastSensorCount = QStringLiteral("1"); // DGVEdit while its box was checked
    QHash<QString, Port> groupPort; // device groups: the port whose device placed them
};

// Each StateField flag with its name and its member: the one table binding
// the flags to the state, through which the test that holds every rule to its
// declarations compares the fields. The two tables are no rule's memory: their
// own tabs edit them.
template <typename Visit>
void ForEachStateField(Visit&& visit)
{
    visit(StateField::GroupPort, "groupPort", &FormState::groupPort);
    visit(StateField::Connected, "connected", &FormState::connected);
    visit(StateField::EmergencyServiceOn, "emergencyServiceOn", &FormState::emergencyServiceOn);
    visit(StateField::LastSensorCount, "lastSensorCount", &FormState::lastSensorCount);
    visit(StateField::VideoDeviceKind, "videoDeviceKind", &FormState::videoDeviceKind);
    visit(StateField::KeyDrivenOutput, "keyDrivenOutput", &FormState::keyDrivenOutput);
    visit(StateField::PassNextKey, "passNextKey", &FormState::passNextKey);
}

} // namespace orbel::config
