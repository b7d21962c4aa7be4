#pragma once

#include <QObject>

#include <vector>

class QBoxLayout;
class QWidget;

namespace orbel::config {
class SettingsModel;
}

namespace orbel::config::ui {

struct ColumnDeclaration;

// Keeps the movable groups of a column page in the column the form state
// gives them. The rules set a group's position after the model signals that
// started them, so the groups are arranged once the event that changed the
// model is over.
class DeviceColumns : public QObject {
    Q_OBJECT
public:
    // `columns` end with a stretch; `groups` are the widgets of the
    // declaration's movable groups, in its order.
    DeviceColumns(const SettingsModel& model, const ColumnDeclaration& declaration, std::vector<QBoxLayout*> columns,
                  std::vector<QWidget*> groups, QObject* parent);

private:
    void schedule();
    void arrange();

    const SettingsModel& m_model;
    const ColumnDeclaration& m_declaration;
    std::vector<QBoxLayout*> m_columns;
    std::vector<QWidget*> m_groups;
    std::vector<int> m_placed; // column of each group
    bool m_pending = false;
};

} // namespace orbel::config::ui
