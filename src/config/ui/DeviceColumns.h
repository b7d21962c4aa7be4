#pragma once

#include <QObject>
#include <QString>

#include <vector>

class QGridLayout;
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
    // `grid` holds the column heads in its first `firstRow` rows; `groups`
    // are the widgets of the declaration's movable groups, in its order.
    DeviceColumns(const SettingsModel& model, const ColumnDeclaration& columns, QGridLayout* grid, int firstRow,
                  std::vector<QWidget*> groups, QObject* parent);

    // The column each movable group stands in now.
    int columnOf(QWidget* group) const;
    void arrange();

private:
    void schedule();
    int wantedColumn(std::size_t k) const;

    const SettingsModel& model_;
    const ColumnDeclaration& columns_;
    QGridLayout* grid_;
    int firstRow_;
    std::vector<QWidget*> groups_;
    std::vector<int> placedColumn_;
    bool pending_ = false;
};

} // namespace orbel::config::ui
