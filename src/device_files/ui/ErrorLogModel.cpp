/*
 * Shows error log entries as two rows each, the entry then a one-space spacer, and filters them by
 * code or text. entryAt maps a row back to its entry for both data and ErrorLogFilter, so the
 * filter's source must be an ErrorLogModel.
 */
#include "device_files/ui/ErrorLogModel.h"

#include <QColor>

namespace orbel::devicefiles::ui {

namespace {

const QColor kDescribed(0xb7, 0x1c, 0x1c);

} // namespace

int ErrorLogModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size() * 2);
}

const ErrorLogEntry* ErrorLogModel::entryAt(int row) const
{
    // Odd rows are spacers: row 4 is entry 2, and row 5 gives null.
    if (row < 0 || row % 2 != 0 || row / 2 >= m_entries.size())
        return nullptr;
    return &m_entries[row / 2];
}

QVariant ErrorLogModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ErrorLogEntry* entry = entryAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return entry ? entry->text : QStringLiteral(" ");
    case Qt::ForegroundRole:
        if (entry && entry->described)
            return kDescribed;
        return {};
    default:
        return {};
    }
}

void ErrorLogModel::append(const QList<ErrorLogEntry>& entries)
{
    if (entries.isEmpty())
        return;
    const int first = rowCount();
    // With three entries (rows 0–5), appending two inserts rows 6 to 9.
    beginInsertRows({}, first, first + int(entries.size() * 2) - 1);
    m_entries.append(entries);
    endInsertRows();
}

void ErrorLogModel::clear()
{
    beginResetModel();
    m_entries.clear();
    endResetModel();
}

void ErrorLogFilter::setPattern(const QString& pattern)
{
    m_pattern = pattern.trimmed();
    bool digits = !m_pattern.isEmpty();
    // Only ASCII digits count, so "007" matches code 7, while "7a" or digits of another script
    // search the text. A number too large for int also falls back to a text search.
    for (const QChar c : std::as_const(m_pattern))
        digits = digits && c.isDigit() && c.unicode() < 128;
    bool ok = false;
    const int code = m_pattern.toInt(&ok);
    m_code = digits && ok ? std::optional<int>(code) : std::nullopt;
    invalidateFilter();
}

bool ErrorLogFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    // An empty pattern keeps the spacer rows; any pattern hides them, since they have no entry.
    if (m_pattern.isEmpty())
        return true;
    const auto* model = static_cast<const ErrorLogModel*>(sourceModel());
    const ErrorLogEntry* entry = model->entryAt(sourceRow);
    if (!entry)
        return false;
    // An entry without a code never matches a code pattern.
    if (m_code)
        return entry->code == m_code;
    return entry->text.contains(m_pattern, Qt::CaseInsensitive);
}

} // namespace orbel::devicefiles::ui
