/*
 * Turns a TelemetryView into ordered key/value entries and into one compact JSON line. A key is
 * the line's live caption without trailing marks. The group is put in front when the starting
 * caption occurs in more than one group, and a cell's column is added after it. ValueOf picks the
 * value from the line kind and leaves headers out. TelemetryJsonLine joins the object by hand so
 * that the entries keep the table's order.
 */
#include "telemetry/TelemetryJson.h"

#include "link/FileReads.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace orbel::telemetry {
namespace {

// "GPS - " and "ISN:" read as keys without their trailing marks.
QString Bare(const QString& caption)
{
    // trimmed also drops leading spaces, so " Питание и АКБ " gives "Питание и АКБ". The loop then
    // strips any run of trailing '-', ':' and spaces, so "GPS - " gives "GPS".
    QString key = caption.trimmed();
    while (key.endsWith(u'-') || key.endsWith(u':') || key.endsWith(u' '))
        key.chop(1);
    return key;
}

// Captions that two groups share, as the window starts.
const QSet<QString>& RepeatedCaptions()
{
    // Computed once from the static table. A caption listed twice within one group counts only
    // once, such as 1-Wire "датчик 1" as a value and as a cell. Only captions met in two distinct
    // groups are marked, such as "Вход 1" in the digital and the analog inputs.
    static const QSet<QString> repeated = [] {
        QSet<QString> seen;
        QSet<QString> twice;
        QSet<QString> groupsSeen;
        for (const TelemetryLineInfo& info : TelemetryLineInfos()) {
            const QString caption = Bare(QString::fromUtf8(info.caption));
            // The newline joins group and caption into one set key. No group or caption in the
            // table contains a newline.
            const QString inGroup = QString::fromUtf8(info.group) + u'\n' + caption;
            if (groupsSeen.contains(inGroup))
                continue;
            groupsSeen.insert(inGroup);
            if (seen.contains(caption))
                twice.insert(caption);
            seen.insert(caption);
        }
        return twice;
    }();
    return repeated;
}

QString ColourName(LineColour colour)
{
    // Default breaks out of the switch and gets the same "default" name as any value outside the
    // enum.
    switch (colour) {
    case LineColour::LightGrey: return QStringLiteral("lightgrey");
    case LineColour::Blue: return QStringLiteral("blue");
    case LineColour::Black: return QStringLiteral("black");
    case LineColour::Red: return QStringLiteral("red");
    case LineColour::GreyText: return QStringLiteral("grey");
    case LineColour::Default: break;
    }
    return QStringLiteral("default");
}

QJsonValue ValueOf(const TelemetryLineInfo& info, const TelemetryLine& line)
{
    switch (info.kind) {
    case LineKind::Value:
    case LineKind::Cell:
        // A disabled, hidden or light-grey value counts as greyed out and gives null rather than
        // stale text.
        if (!line.enabled || !line.textVisible || line.textColour == LineColour::LightGrey)
            return QJsonValue::Null;
        return line.text;
    case LineKind::Indicator:
        return line.enabled;
    case LineKind::Flag:
        if (line.captionColour == LineColour::LightGrey)
            return QJsonValue::Null;
        // After light grey has been ruled out, only blue reads as true. Black or any other colour
        // gives false.
        return line.captionColour == LineColour::Blue;
    case LineKind::Lamp:
        // A disabled blue lamp gives "blue disabled". An enabled one gives the bare colour name.
        return ColourName(line.captionColour) + (line.enabled ? QString() : QStringLiteral(" disabled"));
    case LineKind::Header:
        break;
    }
    // Undefined is the signal TelemetryEntries uses to skip a line, which is how headers stay out
    // of the output.
    return QJsonValue::Undefined;
}

} // namespace

QString TelemetryKey(TelemetryItem item, const TelemetryView& view)
{
    const TelemetryLineInfo& info = InfoOf(item);
    const QString bare = Bare(view[item].caption);
    // The repeat test uses the starting caption from the table, but the key shows the live
    // caption. A repeated one gets the bare group in front, for example "Аналоговые входы / Вход
    // 1".
    QString key = RepeatedCaptions().contains(Bare(QString::fromUtf8(info.caption)))
        ? Bare(QString::fromUtf8(info.group)) + QStringLiteral(" / ") + bare
        : bare;
    // column is "" for everything but cells, so testing its first character is enough.
    if (*info.column)
        key += QStringLiteral(" / ") + QString::fromUtf8(info.column);
    return key;
}

QList<TelemetryEntry> TelemetryEntries(const TelemetryView& view)
{
    QList<TelemetryEntry> entries;
    // One slot per line plus one for the title entry. Headers never take theirs.
    entries.reserve(qsizetype(kTelemetryItemCount) + 1);
    // The title entry always comes first. It stays null until a live state has set a nonzero
    // terminal time.
    entries.append({kTelemetryTitle, view.terminalTime ? QJsonValue(TerminalDateTimeText(view.terminalTime))
                                                        : QJsonValue(QJsonValue::Null)});
    for (const TelemetryLineInfo& info : TelemetryLineInfos()) {
        const QJsonValue value = ValueOf(info, view[info.item]);
        if (!value.isUndefined())
            entries.append({TelemetryKey(info.item, view), value});
    }
    return entries;
}

QByteArray TelemetryJsonLine(const TelemetryView& view)
{
    // QJsonObject sorts its keys; the window's order reads better, so the
    // object is joined here from single values that QJsonDocument escapes.
    const auto json = [](const QJsonValue& value) {
        // Wrapping the value in a one-element array lets QJsonDocument serialise bare strings,
        // numbers, booleans and null with its own escaping. mid then strips the brackets, so
        // ["Вход 1"] becomes "Вход 1".
        const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        return array.mid(1, array.size() - 2);
    };
    QByteArray out = "{";
    for (const TelemetryEntry& entry : TelemetryEntries(view)) {
        // out holds only "{" until the first entry is written, so a comma goes before every entry
        // except the first.
        if (out.size() > 1)
            out += ',';
        out += json(entry.key) + ':' + json(entry.value);
    }
    out += '}';
    return out;
}

} // namespace orbel::telemetry
