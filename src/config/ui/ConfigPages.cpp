#include "config/ui/ConfigPages.h"

#include "config/FormViewRules.h"
#include "config/Geozones.h"
#include "config/SettingsForm.h"
#include "config/SettingsModel.h"
#include "config/ui/ControlBinder.h"
#include "config/ui/ModifiedMarks.h"
#include "config/ui/PageDeclarations.h"

#include <QCompleter>
#include <QLineEdit>
#include <QList>
#include <QScrollArea>
#include <QStringListModel>
#include <QTabWidget>

#include <algorithm>

static void InitConfigUiResources() { Q_INIT_RESOURCE(config_ui); }

namespace orbel::config::ui {
namespace {

const QString kCalibrationEdit = QStringLiteral("CalibrationEdit");
const QString kModifiedStyle = QStringLiteral("*[unsaved=\"true\"] { background-color: #fff1b8; }");

} // namespace

ConfigPages::ConfigPages(SettingsForm& form, QTabWidget* area, QObject* parent)
    : QObject(parent)
    , form_(form)
    , model_(form.model())
{
    SettingsModel& model = model_;
    InitConfigUiResources();
    built_ = BuildPages(model, area);
    binder_ = new ControlBinder(form, this);
    for (int i = 0; i < model.size(); ++i) {
        const BuiltControl& c = built_.controls[std::size_t(i)];
        switch (c.as) {
        case BoundAs::Widget:
            if (!c.widget)
                break; // the main window's own parts
            binder_->bind(i, c.widget, c.companions);
            search_.add({model.control(i).name, c.accessibleName, c.path});
            break;
        case BoundAs::Page:
            binder_->bindPage(i, c.tabs, c.widget);
            break;
        case BoundAs::PageSwitch:
            binder_->bindSwitch(i, c.tabs);
            break;
        }
    }
    binder_->showAll();
    for (int zone = 1; zone <= kGeozoneCount; ++zone)
        applyGeozoneTabOrder(zone);
    connect(&model, &SettingsModel::valueChanged, this, [this](int i) {
        const QString& name = model_.control(i).name;
        if (name.startsWith(u"TypeGeoZoneLabel"))
            applyGeozoneTabOrder(name.back().digitValue());
    });
    marks_ = std::make_unique<ModifiedMarks>(model, [this](int i) {
        const BuiltControl& c = built_.controls[std::size_t(i)];
        return c.as == BoundAs::Widget ? c.widget : nullptr;
    });
    area->setStyleSheet(kModifiedStyle);
    buildSearchField(area);
    showFirstPages();
}

ConfigPages::~ConfigPages() = default;

QWidget* ConfigPages::widget(const QString& name) const
{
    const int i = model_.indexOf(name);
    return i < 0 ? nullptr : built_.controls[std::size_t(i)].widget;
}

QString ConfigPages::pathOf(const QString& name) const
{
    const int i = model_.indexOf(name);
    return i < 0 ? QString() : built_.controls[std::size_t(i)].path;
}

// A geozone row is tabbed through in the order of its shape's fields.
void ConfigPages::applyGeozoneTabOrder(int zone)
{
    QWidget* previous = nullptr;
    for (const QString& name : GeozoneTabOrder(model_, zone)) {
        QWidget* w = widget(name);
        if (previous && w)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

QWidget* ConfigPages::page(const QString& path) const { return built_.pages.value(path); }

QTabWidget* ConfigPages::pageControl(const QString& path) const { return built_.pageControls.value(path); }

bool ConfigPages::showControl(const QString& name)
{
    QWidget* w = widget(name);
    const QString path = pathOf(name);
    if (!w || w->isHidden() || !built_.pages.contains(path))
        return false;
    if (!showPage(path))
        return false;
    if (auto* scroll = qobject_cast<QScrollArea*>(page(path)))
        scroll->ensureWidgetVisible(w);
    w->setFocus(Qt::OtherFocusReason);
    return true;
}

QStringList ConfigPages::pagePaths() const
{
    QStringList paths = built_.pages.keys();
    std::sort(paths.begin(), paths.end(), [this](const QString& a, const QString& b) {
        return pageRank(a) < pageRank(b);
    });
    return paths;
}

// The tab positions along the path, compared as a sequence.
QList<int> ConfigPages::pageRank(const QString& path) const
{
    QList<int> rank;
    QString node;
    for (const QString& part : path.split(kPathSeparator)) {
        QTabWidget* tabs = built_.pageControls.value(node);
        node = node.isEmpty() ? part : node + kPathSeparator + part;
        QWidget* child = built_.pageControls.contains(node) ? built_.pageControls.value(node) : page(node);
        rank << (tabs ? tabs->indexOf(child) : -1);
    }
    return rank;
}

bool ConfigPages::showPage(const QString& path)
{
    if (!built_.pages.contains(path))
        return false;
    QString node;
    for (const QString& part : path.split(kPathSeparator)) {
        QTabWidget* tabs = built_.pageControls.value(node);
        node = node.isEmpty() ? part : node + kPathSeparator + part;
        QWidget* child = built_.pageControls.contains(node) ? built_.pageControls.value(node) : page(node);
        const int at = tabs->indexOf(child);
        if (at < 0 || !tabs->isTabVisible(at))
            return false;
        tabs->setCurrentIndex(at);
    }
    return true;
}

void ConfigPages::showFirstPages()
{
    for (QTabWidget* tabs : std::as_const(built_.pageControls)) {
        for (int at = 0; at < tabs->count(); ++at) {
            if (tabs->isTabVisible(at)) {
                tabs->setCurrentIndex(at);
                break;
            }
        }
    }
}

void ConfigPages::revealCalibrationControls()
{
    if (model_.control(kCalibrationEdit).visible)
        return;
    model_.setVisible(kCalibrationEdit, true);
    model_.setVisible(QStringLiteral("SpeedTransitionEdit"), true);
    const QString mode = QStringLiteral("CalibrationComboBox");
    model_.setItems(mode, model_.control(mode).items + QStringList{QStringLiteral("Ручной ввод")});
    model_.setIndex(mode, 3);
    model_.setIndex(QStringLiteral("SecondFilterComboBox"), 2);
}

bool ConfigPages::confirmDiscard() const { return marks_->confirmDiscard(form_.prompts()); }

void ConfigPages::buildSearchField(QTabWidget* area)
{
    searchField_ = new QLineEdit;
    searchField_->setObjectName(QStringLiteral("ConfigSearchEdit"));
    searchField_->setPlaceholderText(QStringLiteral("Поиск параметра"));
    searchField_->setAccessibleName(QStringLiteral("Поиск параметра"));
    searchField_->setClearButtonEnabled(true);
    searchField_->setMinimumWidth(220);
    QStringList lines;
    for (const SearchEntry& e : search_.entries())
        lines << e.display();
    auto* completer = new QCompleter(new QStringListModel(lines, searchField_), searchField_);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    searchField_->setCompleter(completer);
    connect(completer, qOverload<const QString&>(&QCompleter::activated), this, &ConfigPages::jumpTo);
    connect(searchField_, &QLineEdit::returnPressed, this, [this] { jumpTo(searchField_->text()); });
    area->setCornerWidget(searchField_, Qt::TopRightCorner);
}

void ConfigPages::jumpTo(const QString& text)
{
    for (const SearchEntry& e : search_.entries()) {
        if (e.display() == text) {
            showControl(e.name);
            return;
        }
    }
    for (const SearchEntry& e : search_.find(text))
        if (showControl(e.name))
            return;
}

} // namespace orbel::config::ui
