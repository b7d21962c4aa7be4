#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <vector>

class QTabWidget;
class QWidget;

namespace orbel::config {
class SettingsForm;
class SettingsModel;
}

namespace orbel::config::ui {

class FieldEdit;

// Ties each widget of the pages to its model control in both directions: the
// model's value and view state are shown in the widget, and what the user does
// with the widget is handed to the form's operations (editing and view rules).
class ControlBinder : public QObject {
    Q_OBJECT
public:
    explicit ControlBinder(SettingsForm& form, QObject* parent = nullptr);

    // The widget's object name becomes the control's name; the companions
    // (caption, unit, spin buttons) show, hide and enable with it.
    void bind(int index, QWidget* widget, std::vector<QWidget*> companions = {});
    // A control that stands for a page of `tabs` (its tab shows and hides).
    void bindPage(int index, QTabWidget* tabs, QWidget* page);
    // A control whose caption is the title of the page `tabs` shows.
    void bindSwitch(int index, QTabWidget* tabs);

    QWidget* widget(int index) const;
    // Shows every control's value and state (after building).
    void showAll();

private:
    struct Binding {
        QWidget* widget = nullptr;
        QTabWidget* tabs = nullptr; // pages and page switches
        bool isPage = false;
        std::vector<QWidget*> companions;
    };

    void connectWidget(int index, QWidget* widget);
    void connectEdit(int index, FieldEdit* edit);
    void showValue(int index);
    void showState(int index);
    void showPageState(int index, const Binding& b);

    SettingsForm& m_form;
    SettingsModel& m_model;
    std::vector<Binding> m_bindings;
    QHash<const QTabWidget*, int> m_switchOf; // page control -> the control naming its shown page
};

} // namespace orbel::config::ui
