/*
 * Declares the fuel database section: a 100-byte address text at 3770 and a one-byte validity time
 * in hours at 3870, both on one page.
 */
#include "config/model/Field.h"
#include "config/sections/Sections.h"

namespace orbel::config {

// Neither setting is reset to defaults; both keep the window's values.
Section FuelDatabaseSection()
{
    const QString page = QStringLiteral("Периферия > MTPK");
    // The address spans 3770–3869, so the hour byte follows directly. Hours cap at 48, and the
    // spin buttons step by 1 within 1..48.
    return {QStringLiteral("fuel database"), 3770, {
        Field::edit("AdressBDLimitsFuelEdit").text(3770, 100).value("http://").notReset().filter(KeyFilter::None)
            .on(page).caption("Адрес БД лимитов отгрузки топлива"),
        Field::edit("TimeValidBDEdit").uint(3870, 1).value("24").notReset().clamp(48).exit("24")
            .spinButtons(1, 1, 48).spinFromEmpty("48", "1").on(page).caption("Время валидности БД, час"),
    }};
}

} // namespace orbel::config
