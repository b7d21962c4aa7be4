#pragma once

#include "device_files/AccelProfile.h"

#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QCPItemLine;
class QCustomPlot;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orbel {
class FileChooser;
class Prompts;
} // namespace orbel::devicefiles::ui

namespace orbel::devicefiles::ui {

// The acceleration profile viewer: the header of an ".apr" file and a chart
// of its three axes around the event. A file opens from the button, by
// dropping it on the window, or from the profiles of the last download.
class TAccelProfForm : public QWidget {
    Q_OBJECT
public:
    TAccelProfForm(Prompts& prompts, FileChooser& files, QWidget* parent = nullptr);

    // Shows the file; false (with "Ошибка при открытии файла!") when it
    // cannot be read or is shorter than a profile.
    bool openFile(const QString& path);
    // "Открыть файл": choose a file and show it.
    void chooseFile();
    // Zooms the chart about its centre: above 100 closer, below farther.
    void zoom(double percent);
    // Saves the chart as a PNG picture; false when it could not be written.
    bool exportChart(const QString& path, QString* error = nullptr);
    // The profiles of the last download, offered in the list.
    void setLastDownload(const QStringList& files);

    const std::optional<AccelProfile>& profile() const { return m_profile; }
    QCustomPlot* chart() const { return m_chart; }

protected:
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showProfile(const AccelProfile& profile);
    void chooseExportFile();
    void setAxisVisible(int axis, bool visible);

    Prompts& m_prompts;
    FileChooser& m_files;
    std::optional<AccelProfile> m_profile;
    QCustomPlot* m_chart;
    QCPItemLine* m_marker = nullptr;
    std::array<QCheckBox*, 3> m_axisBoxes{};
    QComboBox* m_lastDownload;
    QStringList m_offered; // the paths in m_lastDownload
    // The header fields in the order of ProfileFields().
    std::vector<QWidget*> m_fields;
};

} // namespace orbel::devicefiles::ui
