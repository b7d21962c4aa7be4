#pragma once

#include "telemetry/TelemetryCsvLog.h"
#include "telemetry/TelemetryHistory.h"
#include "telemetry/TelemetryView.h"

#include <QWidget>

#include <array>
#include <optional>

class QLabel;
class QPushButton;
class QTabWidget;

namespace orbel {
class FileChooser;
}

namespace orbel::telemetry {

class Telemetry;
class TelemetryChart;

// "Телеметрия": every line of the telemetry view in its group, refreshed on
// each reply; a chart of the ticked numeric lines and "Записать в CSV".
// Showing the window opens the engine's poll, closing it ends the poll.
class TTelemetriaForm : public QWidget {
    Q_OBJECT
public:
    TTelemetriaForm(Telemetry& telemetry, FileChooser& files, QWidget* parent = nullptr);
    ~TTelemetriaForm() override;

    // Shows the view's current state (only what changed is touched).
    void refresh();
    // "Записать в CSV" / "Остановить запись".
    void toggleCsv();

    Telemetry& telemetry() const { return m_telemetry; }
    QLabel* captionLabel(TelemetryItem item) const { return m_widgets[std::size_t(item)].caption; }
    QLabel* valueLabel(TelemetryItem item) const { return m_widgets[std::size_t(item)].value; }
    QLabel* rs232Picture(int number) const { return m_pictures[std::size_t(number - 1)]; }
    QPushButton* csvButton() const { return m_csvButton; }
    QLabel* statusLabel() const { return m_status; }
    TelemetryChart* chart() const { return m_chart; }
    QTabWidget* tabs() const { return m_tabs; }
    const TelemetryCsvLog& csvLog() const { return m_csv; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct LineWidgets {
        QLabel* caption = nullptr;
        QLabel* value = nullptr;
    };

    QWidget* buildValuesPage();
    QWidget* buildGroup(const QString& title, const QStringList& innerTitles);
    void onLiveState();
    void stopCsv(const QString& status);

    Telemetry& m_telemetry;
    FileChooser& m_files;
    TelemetryHistory m_history;
    TelemetryCsvLog m_csv;
    std::array<LineWidgets, kTelemetryItemCount> m_widgets{};
    std::array<std::optional<TelemetryLine>, kTelemetryItemCount> m_shown{};
    std::array<QLabel*, 2> m_pictures{};
    int m_shownPicture = -2;
    QTabWidget* m_tabs = nullptr;
    TelemetryChart* m_chart = nullptr;
    QPushButton* m_csvButton = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace orbel::telemetry
