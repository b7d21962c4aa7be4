#pragma once

#include "config/sections/CanTable.h"

#include <QString>

namespace orbel::can {

// Texts of the CAN NAV READ labels; a field stays as it was until a frame fills it.
struct NavigationReadout {
    QString dateTime, latitude, longitude, preciseLatitude, preciseLongitude, course, satellites, solutionType,
        age, distance;
};

// Updates `out` from one frame when its PGN key is one of the navigation messages.
void DecodeNavigationFrame(const config::CanFrame& frame, NavigationReadout& out);

QString SolutionTypeName(int type);

} // namespace orbel::can
