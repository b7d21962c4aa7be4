/*
 * Maps a line's named colour to one that suits the window's background, using WCAG relative
 * luminance and contrast ratio. StateColour takes the palette's Window colour, decides whether it
 * is dark, and picks blue as "on". It derives an "off" grey 3.5:1 from it, lighter on a light
 * background and darker on a dark one. On a dark background it places "not in use" between the
 * background and "off".
 */
#include "telemetry/ui/StateColours.h"

#include <QPalette>

#include <algorithm>
#include <cmath>

namespace orbel::telemetry {
namespace {

// How far "off" lies from "on": a little over the 3:1 that tells two states apart.
constexpr double kOnOffContrast = 3.5;

double Linear(double channel)
{
    // The sRGB transfer curve, taking a gamma-encoded channel in 0..1 to linear light.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The grey of a relative luminance.
QColor GreyOf(double luminance)
{
    // Derived luminances can fall outside 0..1, so they are clamped before encoding.
    const double l = std::clamp(luminance, 0.0, 1.0);
    // This is the inverse of Linear, back to an sRGB level. For example, blue's "off" on a light
    // window is (0.0722 + 0.05) * 3.5 - 0.05 ≈ 0.378, which gives a level of about 165.
    const double v = l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
    const int level = int(std::lround(v * 255));
    return QColor(level, level, level);
}

} // namespace

double RelativeLuminance(const QColor& colour)
{
    const QColor c = colour.toRgb();
    return 0.2126 * Linear(c.redF()) + 0.7152 * Linear(c.greenF()) + 0.0722 * Linear(c.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a) + 0.05;
    const double lb = RelativeLuminance(b) + 0.05;
    return std::max(la, lb) / std::min(la, lb);
}

// 0.18 is close to the luminance whose contrast is equal against black and against white:
// sqrt(1.05 * 0.05) - 0.05 ≈ 0.179.
bool DarkBackground(const QColor& background) { return RelativeLuminance(background) < 0.18; }

QColor StateColour(LineColour colour, const QPalette& palette)
{
    const QColor background = palette.color(QPalette::Window);
    const double lb = RelativeLuminance(background) + 0.05;
    const bool dark = DarkBackground(background);
    const QColor on = dark ? kBlueOnDark : QColor(Qt::blue);
    const double lon = RelativeLuminance(on) + 0.05;
    // The +0.05 offsets are kept through the calculation, so the off/on ratio equals
    // kOnOffContrast exactly before rounding to a grey.
    const double loff = dark ? lon / kOnOffContrast : lon * kOnOffContrast;
    switch (colour) {
    case LineColour::Default:
    case LineColour::Black: return palette.color(QPalette::WindowText);
    case LineColour::Blue: return on;
    case LineColour::Red: return dark ? kRedOnDark : QColor(Qt::red);
    case LineColour::GreyText: return GreyOf(loff - 0.05);
    case LineColour::LightGrey:
        // Halfway (by contrast) between the background and "off" where dark.
        return dark ? GreyOf(std::sqrt(lb * loff) - 0.05) : QColor(0xC7, 0xC7, 0xC7);
    }
    return palette.color(QPalette::WindowText);
}

} // namespace orbel::telemetry
