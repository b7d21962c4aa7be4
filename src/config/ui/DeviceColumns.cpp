#include "config/ui/DeviceColumns.h"

#include "config/FormState.h"
#include "config/SettingsModel.h"
#include "config/ui/PageDeclarations.h"

#include <QGridLayout>
#include <QWidget>

namespace orbel::config::ui {

DeviceColumns::DeviceColumns(const SettingsModel& model, const ColumnDeclaration& columns, QGridLayout* grid,
                             int firstRow, std::vector<QWidget*> groups, QObject* parent)
    : QObject(parent)
    , model_(model)
    , columns_(columns)
    , grid_(grid)
    , firstRow_(firstRow)
    , groups_(std::move(groups))
    , placedColumn_(groups_.size(), -1)
{
    connect(&model_, &SettingsModel::valueChanged, this, &DeviceColumns::schedule);
    connect(&model_, &SettingsModel::stateChanged, this, &DeviceColumns::schedule);
    arrange();
}

int DeviceColumns::columnOf(QWidget* group) const
{
    for (std::size_t k = 0; k < groups_.size(); ++k)
        if (groups_[k] == group)
            return placedColumn_[k];
    return -1;
}

void DeviceColumns::schedule()
{
    if (pending_)
        return;
    pending_ = true;
    QMetaObject::invokeMethod(this, &DeviceColumns::arrange, Qt::QueuedConnection);
}

// A group never placed by a port stands in the first column.
int DeviceColumns::wantedColumn(std::size_t k) const
{
    const int left = StateOf(model_).groupLeft.value(columns_.movable[int(k)], columns_.leftEdges.value(0));
    return std::max(0, int(columns_.leftEdges.indexOf(left)));
}

void DeviceColumns::arrange()
{
    pending_ = false;
    for (std::size_t k = 0; k < groups_.size(); ++k) {
        const int column = wantedColumn(k);
        if (column == placedColumn_[k])
            continue;
        // One grid for all columns: the group moves between cells without a new parent.
        grid_->removeWidget(groups_[k]);
        grid_->addWidget(groups_[k], firstRow_ + int(k), column);
        placedColumn_[k] = column;
    }
}

} // namespace orbel::config::ui
