#pragma once

#include "telemetry/TelemetryView.h"

#include <QJsonValue>
#include <QList>
#include <QString>

namespace orbel::telemetry {

// One shown value keyed by the caption beside it. Captions that repeat in the
// window ("Вход 1" of the digital and the analog inputs) carry their group:
// "Аналоговые входы / Вход 1"; table cells their column: "Датчик 2 / Адрес".
// Values: the text of a value line (null while it is greyed out or hidden),
// true/false for an indicator, true/false/null (not in use) for an input or
// output, the colour ("blue", "red", "lightgrey", with " disabled") of an RTK
// label. "Телеметрия" holds the terminal's time of the caption.
struct TelemetryEntry {
    QString key;
    QJsonValue value;
};

QList<TelemetryEntry> TelemetryEntries(const TelemetryView& view);
// The entries as one JSON object on one line, in the window's order.
QByteArray TelemetryJsonLine(const TelemetryView& view);
// The key a line is shown under (its caption at start for a header).
QString TelemetryKey(TelemetryItem item, const TelemetryView& view);

} // namespace orbel::telemetry
