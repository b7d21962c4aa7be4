/*
 * Stores configuration images as files in one folder per terminal key, named from the UTC read
 * time and the model, and reads them back by parsing those names. keep() checks the key, refuses a
 * symlinked folder, picks an unused name and writes the image whole. prune() then removes the
 * oldest full-size images, first for that terminal and then across all terminals. Listing accepts
 * only files whose names parse, so anything else in the folders is left alone. Ordering everywhere
 * is by time, then by path, through Older.
 */
#include "history/ConfigHistory.h"

#include "config/io/ConfigImage.h"
#include "core/SaveFile.h"
#include "link/SafeName.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace orbel {
namespace {

// A fixed-width name: eight date digits, 'T', six time digits, a dot, three millisecond digits and
// 'Z', the same shape the pattern in ParseEntry expects.
const QString kTimeFormat = QStringLiteral("yyyyMMdd'T'HHmmss.zzz'Z'");

// A key is valid only when SafeNameComponent leaves it unchanged and non-empty, so a name it would
// alter never selects a folder.
bool IsKey(const QString& key)
{
    return !key.isEmpty() && SafeNameComponent(key) == key;
}

QString EntryName(const QDateTime& time, TerminalModel model)
{
    // The time is converted to UTC first, so the 'Z' in the name holds whatever time spec the
    // caller passes.
    return time.toUTC().toString(kTimeFormat) + QLatin1Char('_') + config::TerminalModelName(model)
        + QStringLiteral(".cfg");
}

std::optional<HistoryEntry> ParseEntry(const QFileInfo& info)
{
    // The model part allows only lowercase letters and digits; other files ending in .cfg are not
    // entries.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{8}T\\d{6}\\.\\d{3}Z)_([a-z0-9]+)\\.cfg$"));
    const QRegularExpressionMatch match = pattern.match(info.fileName());
    if (!match.hasMatch())
        return std::nullopt;
    // fromString returns a local time and rejects impossible values. The date and time are then
    // taken as UTC as they stand, without conversion, because that is what the name encodes.
    const QDateTime local = QDateTime::fromString(match.captured(1), kTimeFormat);
    const auto model = config::TerminalModelByName(match.captured(2));
    if (!local.isValid() || !model)
        return std::nullopt;
    return HistoryEntry{QDateTime(local.date(), local.time(), Qt::UTC), *model, info.filePath(), info.size()};
}

bool Older(const HistoryEntry& a, const HistoryEntry& b)
{
    // Equal times can come from different terminals; the path then decides, so the sort order does
    // not depend on the listing order.
    return a.time != b.time ? a.time < b.time : a.path < b.path;
}

} // namespace

ConfigHistory::ConfigHistory(QString root, HistoryLimits limits)
    : m_root(std::move(root))
    , m_limits(limits)
{
}

QString ConfigHistory::defaultRoot()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("history"));
}

QString ConfigHistory::terminalKey(const QString& imei, const QString& deviceType)
{
    // For example, an IMEI that reduces to nothing falls back to the device type, and then to
    // "unknown".
    QString key = SafeNameComponent(imei);
    if (key.isEmpty())
        key = SafeNameComponent(deviceType);
    return key.isEmpty() ? QStringLiteral("unknown") : key;
}

QString ConfigHistory::keep(const QString& key, TerminalModel model, const QByteArray& image,
                            const QDateTime& time, QString* error) const
{
    // Stores the reason when `error` is non-null and returns the empty string that marks a failed
    // keep.
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return QString();
    };
    if (!IsKey(key))
        return fail(QStringLiteral("недопустимое имя терминала «%1»").arg(key));
    const QString folder = QDir(m_root).filePath(key);
    // Written through, a link would put the history wherever it points.
    if (QFileInfo(folder).isSymLink())
        return fail(QStringLiteral("папка %1 является символической ссылкой, история не сохранена").arg(folder));
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("не удалось создать папку %1").arg(folder));
    // Two reads within one millisecond still get a file each.
    QDateTime at = time.toUTC();
    QString path = QDir(folder).filePath(EntryName(at, model));
    // Each name already taken moves the time 1 ms later; for example, a second image read in the
    // same millisecond gets the next millisecond's name.
    for (int tries = 0; QFileInfo::exists(path) && tries < 1000; ++tries) {
        at = at.addMSecs(1);
        path = QDir(folder).filePath(EntryName(at, model));
    }
    if (QString reason; !SaveWhole(path, image, &reason))
        return fail(QStringLiteral("%1: %2").arg(path, reason));
    // Runs after the write so the new file counts toward the limits, and passes its path so it is
    // never the one removed.
    prune(key, path);
    return path;
}

QList<HistoryEntry> ConfigHistory::entries(const QString& key) const
{
    QList<HistoryEntry> found;
    if (!IsKey(key))
        return found;
    const QFileInfo folder(QDir(m_root).filePath(key));
    // A folder that is a link, or that is missing, gives an empty list.
    if (folder.isSymLink() || !folder.isDir())
        return found;
    const QFileInfoList files = QDir(folder.filePath()).entryInfoList({QStringLiteral("*.cfg")},
                                                                      QDir::Files | QDir::NoSymLinks | QDir::Hidden);
    for (const QFileInfo& info : files)
        if (const auto entry = ParseEntry(info))
            found.append(*entry);
    std::sort(found.begin(), found.end(), Older);
    return found;
}

QStringList ConfigHistory::terminals() const
{
    QStringList keys;
    // Folders come in name order; a folder with no parsable entry is left out.
    const QStringList folders = QDir(m_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QString& name : folders)
        if (IsKey(name) && !entries(name).isEmpty())
            keys.append(name);
    return keys;
}

// Only files that hold exactly one image count toward the bounds and are
// removed: a broken file with an entry's name is listed (the window shows
// what is wrong with it) but is not the history's to delete, and a large one
// must not push every real entry out.
QList<HistoryEntry> ConfigHistory::images(const QString& key) const
{
    QList<HistoryEntry> found = entries(key);
    // Only files of exactly the image size remain.
    found.removeIf([](const HistoryEntry& e) { return e.size != qint64(config::kConfigImageSize); });
    return found;
}

void ConfigHistory::prune(const QString& key, const QString& kept) const
{
    const QList<HistoryEntry> own = images(key);
    // With a limit of 50 and 53 images, excess is 3, so the three oldest other than the kept file
    // are removed. A failed removal does not count, so the loop moves on to the next one.
    qsizetype excess = own.size() - m_limits.perTerminal;
    for (const HistoryEntry& entry : own) {
        if (excess <= 0)
            break;
        if (entry.path != kept && QFile::remove(entry.path))
            --excess;
    }

    // The terminals are listed again after the first pass, so the total covers only the files
    // still present.
    QList<HistoryEntry> all;
    qint64 total = 0;
    for (const QString& terminal : terminals()) {
        for (const HistoryEntry& entry : images(terminal)) {
            all.append(entry);
            total += entry.size;
        }
    }
    std::sort(all.begin(), all.end(), Older);
    for (const HistoryEntry& entry : all) {
        // Removes the oldest images across all terminals until the total fits totalBytes; the file
        // just kept is skipped.
        if (total <= m_limits.totalBytes)
            break;
        if (entry.path != kept && QFile::remove(entry.path))
            total -= entry.size;
    }
}

} // namespace orbel
