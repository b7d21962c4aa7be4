/*
 * Builds the table of all sixteen configuration sections on the first call and returns that same
 * table on every later call, ordered by each section's starting offset in the image.
 */
#include "config/sections/Sections.h"

#include <algorithm>

namespace orbel::config {

const std::vector<Section>& ConfigSections()
{
    static const std::vector<Section> sections = [] {
        std::vector<Section> list = {
            HeaderSection(),
            ReportingSection(),
            GsmSection(),
            GnssSection(),
            ModesSection(),
            EmergencyCallSection(),
            RtkBaseSection(),
            GeozonesSection(),
            ControlPointsSection(),
            CanSection(),
            InputsOutputsSection(),
            SerialPortsSection(),
            OneWireSection(),
            SecuritySection(),
            FuelDatabaseSection(),
            ViewsSection(),
        };
        // Stable, so sections that share an offset keep the order in which they are listed.
        std::stable_sort(list.begin(), list.end(),
                         [](const Section& a, const Section& b) { return a.offset < b.offset; });
        return list;
    }();
    return sections;
}

} // namespace orbel::config
