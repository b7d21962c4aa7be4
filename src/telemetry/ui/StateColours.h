#pragma once

#include "telemetry/TelemetryView.h"

#include <QColor>

class QPalette;

namespace orbel::telemetry {

// WCAG relative luminance (0 black .. 1 white) and the contrast ratio of two
// colours (1 .. 21).
double RelativeLuminance(const QColor& colour);
double ContrastRatio(const QColor& a, const QColor& b);

// Whether a background is darker than the middle grey: texts on it take the
// lighter tones below.
bool DarkBackground(const QColor& background);
inline const QColor kBlueOnDark{0x80, 0xC0, 0xFF};
inline const QColor kRedOnDark{0xFF, 0x70, 0x70};

// The colour of a telemetry line over the given palette's window. On a light
// window blue, red and light grey as the terminal's lines name them; on a dark
// one lighter tones of them. "On" (blue) stands out from the background and
// from "off" (grey) by at least 3:1 in both, so the states differ without
// colour vision too; "not in use" lies between the background and "off".
QColor StateColour(LineColour colour, const QPalette& palette);

} // namespace orbel::telemetry
