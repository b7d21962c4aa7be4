/*
 * Turns history entries into display rows. Each entry is decoded into a fresh SettingsModel and
 * compared with the last entry that decoded, and the row keeps either those differences or the
 * reason decoding failed. HistoryJson then writes one object per row.
 */
#include "history/ConfigHistoryChanges.h"

#include "config/io/ConfigFile.h"
#include "config/io/SettingsJson.h"
#include "config/model/SettingsModel.h"

#include <QJsonObject>

#include <memory>

namespace orbel {

QString DecodeHistoryEntry(const HistoryEntry& entry, config::SettingsModel& into)
{
    config::ConfigImage image{};
    // The size is checked before reading, so a file of the wrong size gets a message with both
    // numbers and is never read.
    if (entry.size != qint64(image.size()))
        return QStringLiteral("Неправильный размер файла конфигурации: %1 байт, нужно ровно %2")
            .arg(entry.size)
            .arg(image.size());
    if (const QString problem = config::ReadConfigFileImage(entry.path, image); !problem.isEmpty())
        return problem;
    // The entry's model view is applied before the image, so the image is decoded for that model.
    config::ApplyModelView(into, entry.model, QString());
    config::ApplyConfigImage(into, image, entry.model);
    return {};
}

QList<HistoryRow> DescribeHistory(const QList<HistoryEntry>& entries, const config::SettingNames& nameOf)
{
    QList<HistoryRow> rows;
    std::unique_ptr<config::SettingsModel> previous;
    for (const HistoryEntry& entry : entries) {
        // Changes start as nullopt; the first decodable entry has nothing to compare with and
        // keeps it.
        HistoryRow row{entry, {}, std::nullopt};
        auto current = std::make_unique<config::SettingsModel>();
        row.problem = DecodeHistoryEntry(entry, *current);
        if (row.problem.isEmpty()) {
            if (previous)
                row.changes = config::DiffSettings(*previous, *current, entry.model, nameOf);
            // Only decoded entries become the previous one, so a broken file is skipped and the
            // next good entry is compared with the good one before it.
            previous = std::move(current);
        }
        rows.append(row);
    }
    return rows;
}

QJsonArray HistoryJson(const QList<HistoryRow>& rows)
{
    QJsonArray array;
    for (const HistoryRow& row : rows) {
        QJsonObject object{
            {"time", row.entry.time.toUTC().toString(Qt::ISODateWithMs)},
            {"path", row.entry.path},
            {"model", config::TerminalModelName(row.entry.model)},
            {"changes", row.changes ? QJsonValue(QJsonArray::fromStringList(*row.changes)) : QJsonValue()},
        };
        if (!row.problem.isEmpty())
            object.insert("problem", row.problem);
        array.append(object);
    }
    return array;
}

} // namespace orbel
