#include "config/ui/DeviceColumns.h"

#include "config/FormState.h"
#include "config/SettingsModel.h"
#include "config/ui/PageDeclarations.h"

#include <QBoxLayout>
#include <QWidget>

namespace orbel::config::ui {

DeviceColumns::DeviceColumns(const SettingsModel& model, const ColumnDeclaration& declaration,
                             std::vector<QBoxLayout*> columns, std::vector<QWidget*> groups, QObject* parent)
    : QObject(parent)
    , model_(model)
    , declaration_(declaration)
    , columns_(std::move(columns))
    , groups_(std::move(groups))
{
    connect(&model_, &SettingsModel::formStateChanged, this, &DeviceColumns::schedule);
    arrange();
}

void DeviceColumns::schedule()
{
    if (pending_)
        return;
    pending_ = true;
    QMetaObject::invokeMethod(this, &DeviceColumns::arrange, Qt::QueuedConnection);
}

void DeviceColumns::arrange()
{
    pending_ = false;
    // A group that no port has placed stands in the first column.
    std::vector<int> wanted;
    for (const QString& name : declaration_.movable)
        wanted.push_back(model_.formState().groupPort.value(name, Port::Com1) == Port::Com2 ? 1 : 0);
    if (wanted == placed_)
        return;
    for (QWidget* group : groups_)
        for (QBoxLayout* column : columns_)
            column->removeWidget(group);
    // In declaration order below the column's head, above its closing stretch.
    for (std::size_t k = 0; k < groups_.size(); ++k) {
        QBoxLayout* column = columns_[std::size_t(wanted[k])];
        if (groups_[k])
            column->insertWidget(column->count() - 1, groups_[k]);
    }
    placed_ = std::move(wanted);
}

} // namespace orbel::config::ui
