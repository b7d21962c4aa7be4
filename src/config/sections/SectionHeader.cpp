#include "config/model/Field.h"
#include "config/sections/Sections.h"

namespace orbel::config {

// The SIM PIN codes of the image header; signature, version and byte 18 are
// the frame's (ConfigImage.cpp).
Section HeaderSection()
{
    const QString page = QStringLiteral("GSM > Параметры связи");
    const QString group = QStringLiteral(" PIN ");
    return {QStringLiteral("header"), 0, {
        Field::mask("PIN1CodeMaskEdit").digits(14, 4).value("6281").on(page, group).caption("SIM №1"),
        Field::mask("PIN2CodeMaskEdit").digits(19, 4).value("6281").on(page, group).caption("SIM №2"),
    }};
}

} // namespace orbel::config
