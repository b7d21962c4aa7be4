#include "config/model/Field.h"
#include "config/model/NumberedControls.h"
#include "config/sections/Sections.h"

namespace orbel::config {

// Window parts the model views switch that hold no setting: the main window,
// its panels and page controls. The menus are the main window's own.
Section ViewsSection()
{
    std::vector<Descriptor> d{
        Field::label("MainWindow"),
        Field::group("InfoPanel").disabled(),
        Field::group("SIM2GroupBox").on("GSM > Параметры GPRS").caption(" SIM 2 "),
        Field::group("RTKTabSheet").on("GNSS").caption("RTK"),
        Field::group("GnssPageControl").on("GNSS").caption("Общие"),
        Field::label("ScanCANButton").on("CAN").caption("Сканировать шину").disabled(),
        Field::label("CANMemo").on("CAN").hint("Кадры, полученные при сканировании шины"),
        Field::label("SaveCANScanButton").on("CAN").caption("Сохранить скан").disabled(),
    };
    // The emergency-call pages, usable only while the service is on (off at start-up).
    for (int n = 1; n <= 8; ++n)
        d.push_back(Field::group(kERAPanel(n)).disabled());
    return {QStringLiteral("views"), 0, std::move(d)};
}

} // namespace orbel::config
