/*
 * Moves each movable group of a column page to the column its port in the form state gives it:
 * Com2 means the second column, and anything else, or no entry, means the first. Model changes
 * only queue arrange on the event loop. m_pending merges a burst of changes into one pass, and the
 * constructor arranges at once.
 */
#include "config/ui/DeviceColumns.h"

#include "config/model/FormState.h"
#include "config/model/SettingsModel.h"
#include "config/ui/PageDeclarations.h"

#include <QBoxLayout>
#include <QWidget>

namespace orbel::config::ui {

DeviceColumns::DeviceColumns(const SettingsModel& model, const ColumnDeclaration& declaration,
                             std::vector<QBoxLayout*> columns, std::vector<QWidget*> groups, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_declaration(declaration)
    , m_columns(std::move(columns))
    , m_groups(std::move(groups))
{
    connect(&m_model, &SettingsModel::formStateChanged, this, &DeviceColumns::schedule);
    arrange();
}

void DeviceColumns::schedule()
{
    if (m_pending)
        return;
    m_pending = true;
    QMetaObject::invokeMethod(this, &DeviceColumns::arrange, Qt::QueuedConnection);
}

void DeviceColumns::arrange()
{
    m_pending = false;
    // A group that no port has placed stands in the first column.
    std::vector<int> wanted;
    for (const QString& name : m_declaration.movable)
        wanted.push_back(m_model.formState().groupPort.value(name, Port::Com1) == Port::Com2 ? 1 : 0);
    // An unchanged placement does nothing, so the layouts are not rebuilt on every form change.
    if (wanted == m_placed)
        return;
    // All groups are removed before any is inserted, so each column receives its groups in
    // declaration order.
    for (QWidget* group : m_groups)
        for (QBoxLayout* column : m_columns)
            column->removeWidget(group);
    // In declaration order below the column's head, above its closing stretch.
    for (std::size_t k = 0; k < m_groups.size(); ++k) {
        QBoxLayout* column = m_columns[std::size_t(wanted[k])];
        if (m_groups[k])
            column->insertWidget(column->count() - 1, m_groups[k]);
    }
    m_placed = std::move(wanted);
}

} // namespace orbel::config::ui
