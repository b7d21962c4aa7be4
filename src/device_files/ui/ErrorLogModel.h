#pragma once

#include "device_files/ErrorLog.h"

#include <QAbstractListModel>
#include <QList>
#include <QSortFilterProxyModel>

namespace orbel::devicefiles::ui {

// The error log window's text as rows: every entry, then its line holding
// one space. Lines whose code has a description carry a colour.
class ErrorLogModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void append(const QList<ErrorLogEntry>& entries);
    void clear();
    const QList<ErrorLogEntry>& entries() const { return m_entries; }
    // The entry behind a row, or nullptr for a separator line.
    const ErrorLogEntry* entryAt(int row) const;

private:
    QList<ErrorLogEntry> m_entries;
};

// Digits alone select lines by their error code; any other text selects the
// lines that contain it (case ignored). Separator lines show only unfiltered.
class ErrorLogFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setPattern(const QString& pattern);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString m_pattern;
    std::optional<int> m_code;
};

} // namespace orbel::devicefiles::ui
