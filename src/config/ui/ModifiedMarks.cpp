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
    , model_(model)
    , widgetOf_(std::move(widgetOf))
{
    repolishTimer_.setSingleShot(true);
    repolishTimer_.setInterval(0);
    connect(&repolishTimer_, &QTimer::timeout, this, &ModifiedMarks::repolish);
    markSaved();
    connect(&model_, &SettingsModel::valueChanged, this, &ModifiedMarks::check);
}

void ModifiedMarks::markSaved()
{
    markSaved(values());
}

std::vector<QVariant> ModifiedMarks::values() const
{
    std::vector<QVariant> values(std::size_t(model_.size()));
    for (int i = 0; i < model_.size(); ++i)
        if (HoldsSetting(model_.descriptor(i)))
            values[std::size_t(i)] = model_.value(i);
    return values;
}

void ModifiedMarks::markSaved(const std::vector<QVariant>& values)
{
    saved_ = values;
    saved_.resize(std::size_t(model_.size()));
    const int before = count();
    for (int i = 0; i < model_.size(); ++i) {
        if (!HoldsSetting(model_.descriptor(i)))
            continue;
        const bool modified = model_.value(i) != saved_[std::size_t(i)];
        if (modified != modified_.contains(i))
            mark(i, modified);
    }
    if (count() != before || before != 0)
        emit countChanged(count());
}

void ModifiedMarks::takeOver(const std::function<void()>& change)
{
    const std::vector<QVariant> before = values();
    change();
    std::vector<QVariant> saved = saved_;
    const std::vector<QVariant> after = values();
    for (std::size_t i = 0; i < after.size() && i < saved.size(); ++i)
        if (after[i] != before[i])
            saved[i] = after[i];
    markSaved(saved);
}

QStringList ModifiedMarks::modifiedNames() const
{
    QStringList names;
    for (int i = 0; i < model_.size(); ++i)
        if (modified_.contains(i))
            names << model_.control(i).name;
    return names;
}

bool ModifiedMarks::confirmDiscard(Prompts& prompts) const
{
    return modified_.isEmpty() || prompts.question(kWarningTitle, kUnsavedQuestion);
}

void ModifiedMarks::check(int index)
{
    if (!HoldsSetting(model_.descriptor(index)))
        return;
    const bool modified = model_.value(index) != saved_[std::size_t(index)];
    if (modified == modified_.contains(index))
        return;
    mark(index, modified);
    emit countChanged(count());
}

void ModifiedMarks::mark(int index, bool modified)
{
    if (modified)
        modified_.insert(index);
    else
        modified_.remove(index);
    QWidget* w = widgetOf_ ? widgetOf_(index) : nullptr;
    if (!w)
        return;
    w->setProperty("unsaved", modified);
    repolishPending_.insert(index);
    repolishTimer_.start();
}

void ModifiedMarks::repolish()
{
    for (int index : std::as_const(repolishPending_)) {
        const bool modified = modified_.contains(index);
        if (polishedAs_.value(index, false) == modified)
            continue;
        polishedAs_.insert(index, modified);
        ApplyOwnSheet(widgetOf_(index));
    }
    repolishPending_.clear();
}

} // namespace orbel::config::ui
