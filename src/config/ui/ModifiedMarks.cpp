#include "config/ui/ModifiedMarks.h"

#include "config/SettingsModel.h"
#include "config/ui/SettingWidgets.h"
#include "core/Prompts.h"

#include <QWidget>

namespace orbel::config::ui {
namespace {

// Only controls that hold a setting count; view-only groups and labels do not.
bool HoldsSetting(const Descriptor& d)
{
    return d.kind != ControlKind::Group && d.kind != ControlKind::Label;
}

} // namespace

ModifiedMarks::ModifiedMarks(SettingsModel& model, WidgetOf widgetOf, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_widgetOf(std::move(widgetOf))
{
    m_repolishTimer.setSingleShot(true);
    m_repolishTimer.setInterval(0);
    connect(&m_repolishTimer, &QTimer::timeout, this, &ModifiedMarks::repolish);
    markSaved();
    connect(&m_model, &SettingsModel::valueChanged, this, &ModifiedMarks::check);
}

void ModifiedMarks::markSaved()
{
    markSaved(values());
}

std::vector<QVariant> ModifiedMarks::values() const
{
    std::vector<QVariant> values(std::size_t(m_model.size()));
    for (int i = 0; i < m_model.size(); ++i)
        if (HoldsSetting(m_model.descriptor(i)))
            values[std::size_t(i)] = m_model.value(i);
    return values;
}

void ModifiedMarks::markSaved(const std::vector<QVariant>& values)
{
    m_saved = values;
    m_saved.resize(std::size_t(m_model.size()));
    const int before = count();
    for (int i = 0; i < m_model.size(); ++i) {
        if (!HoldsSetting(m_model.descriptor(i)))
            continue;
        const bool modified = m_model.value(i) != m_saved[std::size_t(i)];
        if (modified != m_modified.contains(i))
            mark(i, modified);
    }
    if (count() != before || before != 0)
        emit countChanged(count());
}

void ModifiedMarks::takeOver(const std::function<void()>& change)
{
    const std::vector<QVariant> before = values();
    change();
    std::vector<QVariant> saved = m_saved;
    const std::vector<QVariant> after = values();
    for (std::size_t i = 0; i < after.size() && i < saved.size(); ++i)
        if (after[i] != before[i])
            saved[i] = after[i];
    markSaved(saved);
}

QStringList ModifiedMarks::modifiedNames() const
{
    QStringList names;
    for (int i = 0; i < m_model.size(); ++i)
        if (m_modified.contains(i))
            names << m_model.control(i).name;
    return names;
}

bool ModifiedMarks::confirmDiscard(Prompts& prompts) const
{
    return m_modified.isEmpty() || prompts.question(kWarningTitle, kUnsavedQuestion);
}

void ModifiedMarks::check(int index)
{
    if (!HoldsSetting(m_model.descriptor(index)))
        return;
    const bool modified = m_model.value(index) != m_saved[std::size_t(index)];
    if (modified == m_modified.contains(index))
        return;
    mark(index, modified);
    emit countChanged(count());
}

void ModifiedMarks::mark(int index, bool modified)
{
    if (modified)
        m_modified.insert(index);
    else
        m_modified.remove(index);
    QWidget* w = m_widgetOf ? m_widgetOf(index) : nullptr;
    if (!w)
        return;
    w->setProperty("unsaved", modified);
    m_repolishPending.insert(index);
    m_repolishTimer.start();
}

void ModifiedMarks::repolish()
{
    for (int index : std::as_const(m_repolishPending)) {
        const bool modified = m_modified.contains(index);
        if (m_polishedAs.value(index, false) == modified)
            continue;
        m_polishedAs.insert(index, modified);
        ApplyOwnSheet(m_widgetOf(index));
    }
    m_repolishPending.clear();
}

} // namespace orbel::config::ui
