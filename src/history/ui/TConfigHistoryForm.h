#pragma once

#include "history/ConfigHistory.h"
#include "history/ConfigHistoryChanges.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class QTreeWidget;

namespace orbel::config {
class SettingsModel;
}

namespace orbel::history::ui {

// "История конфигураций": the configurations kept from a terminal (the
// connected one, or any other chosen in the list), what each changed since
// the previous one, and for the selected one the settings that differ from
// the current pages. "Открыть" hands it to the pages.
class TConfigHistoryForm : public QWidget {
    Q_OBJECT
public:
    // `pages` is the model of the configuration pages, `pagesModel` the
    // terminal model they are shown for, `names` what the pages call a setting.
    TConfigHistoryForm(const config::SettingsModel& pages, std::function<TerminalModel()> pagesModel,
                       config::SettingNames names = {}, QWidget* parent = nullptr);
    ~TConfigHistoryForm() override;

    void setHistory(const ConfigHistory& history) { m_history = history; }
    // Shows the window with the given terminal's history (the first kept one
    // when it has none).
    void showFor(const QString& terminalKey);
    // Reads the history again, keeping the chosen terminal and row.
    void refresh();

    QString terminal() const;
    const QList<HistoryRow>& rows() const { return m_rows; }
    void selectRow(int row);
    // The settings in which the selected configuration differs from the pages
    // ("NAME: page value -> kept value").
    QStringList differences() const { return m_differenceLines; }
    // The pages changed: their differences are shown anew once events settle.
    void pagesChanged();

signals:
    void openRequested(const orbel::HistoryEntry& entry);

private:
    void fillTerminals(const QString& wanted);
    void showTerminal();
    void showDifferences();

    const config::SettingsModel& m_pages;
    std::function<TerminalModel()> m_pagesModel;
    config::SettingNames m_names;
    ConfigHistory m_history;
    QList<HistoryRow> m_rows;
    QComboBox* m_terminals = nullptr;
    QTreeWidget* m_table = nullptr;
    QLabel* m_differencesCaption = nullptr;
    QListWidget* m_differences = nullptr;
    QPushButton* m_open = nullptr;
    QStringList m_differenceLines;
    QTimer* m_pagesSettled = nullptr;
};

} // namespace orbel::history::ui
