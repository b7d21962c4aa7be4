/*
 * Builds, on the first call, the panel's fixed list of groups and the parameter ids each one
 * shows, top to bottom. Run spells a range of ids, and Join strings ranges and single ids together
 * in display order.
 */
#include "eventlog/PanelLayout.h"

#include <numeric>

namespace orbel::eventlog {

namespace {

// Gives an inclusive range of one-byte ids; for example, Run(31, 38) gives the eight ids 31..38.
std::vector<std::uint8_t> Run(int first, int last)
{
    std::vector<std::uint8_t> ids(std::size_t(last - first + 1));
    std::iota(ids.begin(), ids.end(), std::uint8_t(first));
    return ids;
}

std::vector<std::uint8_t> Join(std::initializer_list<std::vector<std::uint8_t>> parts)
{
    std::vector<std::uint8_t> ids;
    for (const auto& p : parts)
        ids.insert(ids.end(), p.begin(), p.end());
    return ids;
}

} // namespace

std::span<const PanelSection> PanelLayout()
{
    // A function-local static, so the returned span stays valid for the life of the program. Id
    // 224 comes before 223 because their captions read axle №5 and №6.
    static const std::vector<PanelSection> layout = {
        {PanelGroup::Gnss, {29}},
        {PanelGroup::InputsOutputs, Join({Run(1, 8), Run(31, 38)})},
        {PanelGroup::AnalogInputs, Run(9, 16)},
        {PanelGroup::Accelerometer, {22, 23, 24, 27, 240, 199}},
        {PanelGroup::Power, {65, 66, 67, 68, 71}},
        {PanelGroup::CanConverter, Join({Run(39, 51), Run(211, 222), {224, 223}})},
        {PanelGroup::Events, {18, 19, 25}},
        {PanelGroup::IButton, {78, 72, 73, 74, 80, 84, 85}},
        // Fuel level lines №1..№4 are ids 91..94, №5 is id 90.
        {PanelGroup::Serial, Join({Run(91, 94), {90}, Run(95, 98), {126, 99, 100, 79}})},
        {PanelGroup::Gsm, {21, 102}},
        {PanelGroup::Mode, {30, 105}},
        {PanelGroup::Can, Run(145, 154)},
        {PanelGroup::ControlPoint, {180}},
    };
    return layout;
}

} // namespace orbel::eventlog
