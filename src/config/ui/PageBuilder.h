#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

class QTabWidget;
class QWidget;

namespace orbel::config {
class SettingsModel;
}

namespace orbel::config::ui {

// How a control is tied to what the builder made for it.
enum class BoundAs { Widget, Page, PageSwitch };

struct BuiltControl {
    QWidget* widget = nullptr;      // the widget, the page, or the page control
    QTabWidget* tabs = nullptr;     // for pages and switches: the page control
    BoundAs as = BoundAs::Widget;
    QString path;                   // the page the control is on
    QString accessibleName;
    std::vector<QWidget*> companions; // caption, unit and spin buttons: shown and enabled with it
};

struct BuiltPages {
    std::vector<BuiltControl> controls; // per model control
    QHash<QString, QWidget*> pages;     // leaf page path -> its scroll area
    QHash<QString, QTabWidget*> pageControls; // path of a page with sub-pages ("" = the area) -> its tabs
};

// Builds every page of the settings' descriptors into `area`: tabs and
// sub-tabs from the page paths, group boxes from the group captions, rows of
// caption, control and unit. Values are not shown yet (that is the binder's).
BuiltPages BuildPages(const SettingsModel& model, QTabWidget* area);

// What screen readers say for each control: its caption, with the group's
// caption where two controls of a page share one.
std::vector<QString> AccessibleNames(const SettingsModel& model);

} // namespace orbel::config::ui
