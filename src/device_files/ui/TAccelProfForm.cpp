/*
 * Shows one acceleration profile as a header of read-only fields above a three-line chart, and
 * lets the user open, export and zoom it. Every way of loading a file (the open button, a drop,
 * the last-download list) goes through openFile. openFile reads the profile and hands it to
 * showProfile. showProfile stores it in m_profile, fills the header widgets by their index in
 * m_fields and replaces the chart data. The time ticker reads m_profile through a pointer, so tick
 * labels follow whichever profile is stored when the chart replots.
 */
#include "device_files/ui/TAccelProfForm.h"

#include "core/ui/ValueLabel.h"

#include "core/FileChooser.h"
#include "core/Prompts.h"
#include "core/SaveFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <qcustomplot.h>

namespace orbel::devicefiles::ui {

namespace {

// Percent values for zoom(). 115 becomes a factor of 100/115 ≈ 0.87, so the visible span shrinks
// to about 87%; 85 gives about 1.18 and widens it.
constexpr double kButtonZoomIn = 115;
constexpr double kButtonZoomOut = 85;
// Wheel steps are gentler than the buttons: one notch in multiplies the span by 100/105 ≈ 0.95.
constexpr double kWheelZoomIn = 105;
constexpr double kWheelZoomOut = 95;
// Background of the position fields when the profile reports a valid position.
const QColor kPositionValid(0xCC, 0xFF, 0xCC);
// Indexed by axis 0..2, the same index used for the chart graphs and the check boxes.
const QColor kAxisColors[3] = {Qt::red, Qt::green, Qt::blue};
const char* const kSeriesNames[3] = {"Ax", "Ay", "Az"};

// Sample numbers labelled as milliseconds from the event.
class EventTimeTicker : public QCPAxisTicker {
public:
    // The pointer is the form's m_profile itself, so labels change as soon as another profile is
    // stored.
    explicit EventTimeTicker(const std::optional<AccelProfile>* profile)
        : m_profile(profile)
    {
    }

protected:
    // Without a stored profile, the tick is labelled as a plain sample number.
    QString getTickLabel(double tick, const QLocale&, QChar, int) override
    {
        // A tick between two samples (a chart zoomed in) is a time too.
        if (!*m_profile)
            return QString::number(tick);
        // The label is the sample index times the interval in ms, minus 3000. With a 10 ms
        // interval, tick 250 reads as -500.
        return QString::number(tick * (*m_profile)->intervalMs - 3000, 'g', 6);
    }

private:
    const std::optional<AccelProfile>* m_profile;
};

// True only when the drag carries at least one URL and the first one is a local file; any later
// URLs are ignored.
bool IsLocalFileDrop(const QMimeData* mime)
{
    return mime->hasUrls() && !mime->urls().isEmpty() && mime->urls().front().isLocalFile();
}

} // namespace

TAccelProfForm::TAccelProfForm(Prompts& prompts, FileChooser& files, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_prompts(prompts)
    , m_files(files)
    , m_chart(new QCustomPlot(this))
    , m_lastDownload(new QComboBox(this))
{
    setObjectName(QStringLiteral("TAccelProfForm"));
    setWindowTitle(kProfileWindowCaption);
    setAcceptDrops(true);
    // Stays disabled until setLastDownload offers at least one path.
    m_lastDownload->setEnabled(false);
    resize(980, 640);

    auto* header = new QFormLayout;
    // One header row per ProfileField, in its order. m_fields receives each value widget at the
    // same index, and showProfile relies on that index to match texts to widgets.
    for (const ProfileField& field : ProfileFields()) {
        const QString name = QLatin1String(field.objectName);
        const QString caption = QString::fromUtf8(field.caption);
        auto* captionLabel = new QLabel(caption, this);
        QWidget* value;
        // Fields whose object name starts with "Edit" become read-only line edits the user can
        // select from; all others become bold value labels.
        if (name.startsWith(QLatin1String("Edit"))) {
            auto* edit = new QLineEdit(this);
            edit->setReadOnly(true);
            edit->setAccessibleName(caption.trimmed());
            captionLabel->setBuddy(edit);
            value = edit;
        } else {
            QLabel* label = orbel::ui::MakeValueLabel(captionLabel, this);
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
            value = label;
        }
        // showProfile later looks up "Label4" and "Edit3".."Edit7" by this object name.
        value->setObjectName(name);
        header->addRow(captionLabel, value);
        m_fields.push_back(value);
    }

    auto* open = new QPushButton(QStringLiteral("Открыть файл"), this);
    open->setObjectName(QStringLiteral("BitBtn1"));
    auto* exit = new QPushButton(QStringLiteral("Выход"), this);
    exit->setObjectName(QStringLiteral("BitBtn2"));
    auto* exportButton = new QPushButton(QStringLiteral("Сохранить график"), this);
    exportButton->setObjectName(QStringLiteral("ExportButton"));
    m_lastDownload->setObjectName(QStringLiteral("LastDownloadBox"));
    m_lastDownload->setAccessibleName(QStringLiteral("Профили последней загрузки"));
    auto* lastCaption = new QLabel(QStringLiteral("Последняя загрузка:"), this);
    lastCaption->setBuddy(m_lastDownload);

    auto* settings = new QGroupBox(QStringLiteral("Настройка графика"), this);
    settings->setObjectName(QStringLiteral("ChartSettingsGroup"));
    auto* zoomIn = new QPushButton(QStringLiteral("Приблизить"), settings);
    zoomIn->setObjectName(QStringLiteral("Button1"));
    auto* zoomOut = new QPushButton(QStringLiteral("Отдалить"), settings);
    zoomOut->setObjectName(QStringLiteral("Button2"));
    auto* settingsLayout = new QVBoxLayout(settings);
    settingsLayout->addWidget(zoomIn);
    settingsLayout->addWidget(zoomOut);
    // Check box n toggles graph n, because both use the same axis index.
    for (int axis = 0; axis < 3; ++axis) {
        auto* box = new QCheckBox(QStringLiteral("Ось ") + kAxisNames[axis], settings);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(axis + 1));
        box->setChecked(true);
        settingsLayout->addWidget(box);
        connect(box, &QCheckBox::toggled, this, [this, axis](bool on) { setAxisVisible(axis, on); });
        m_axisBoxes[std::size_t(axis)] = box;
    }
    settingsLayout->addStretch(1);

    m_chart->setObjectName(QStringLiteral("Chart1"));
    m_chart->setAccessibleName(QStringLiteral("График ускорений"));
    // A new top row holds the chart title above the plot area.
    m_chart->plotLayout()->insertRow(0);
    m_chart->plotLayout()->addElement(0, 0, new QCPTextElement(m_chart, QStringLiteral("График ускорений")));
    for (int axis = 0; axis < 3; ++axis) {
        QCPGraph* graph = m_chart->addGraph();
        graph->setName(QLatin1String(kSeriesNames[axis]));
        graph->setPen(QPen(kAxisColors[axis]));
    }
    m_chart->xAxis->setRange(0, AccelProfile::kSamples);
    m_chart->xAxis->setLabel(QStringLiteral("мc"));
    // The x axis stays in sample units; only its labels are converted to milliseconds.
    m_chart->xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new EventTimeTicker(&m_profile)));
    // showProfile resets both ranges for each new profile, so any zoom does not carry over.
    m_chart->yAxis->setRange(-80, 80);
    m_chart->yAxis->setLabel(QStringLiteral("м/с²"));
    m_chart->legend->setVisible(false);
    // Dragging pans the chart; zooming happens only through zoom().
    m_chart->setInteraction(QCP::iRangeDrag, true);
    // Wheel events on the chart are taken over in eventFilter.
    m_chart->installEventFilter(this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(open);
    buttons->addWidget(lastCaption);
    buttons->addWidget(m_lastDownload, 1);
    buttons->addWidget(exportButton);
    buttons->addWidget(exit);
    auto* top = new QHBoxLayout;
    top->addLayout(header, 1);
    top->addWidget(settings);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_chart, 1);
    layout->addLayout(buttons);

    connect(open, &QPushButton::clicked, this, &TAccelProfForm::chooseFile);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    connect(exportButton, &QPushButton::clicked, this, &TAccelProfForm::chooseExportFile);
    connect(zoomIn, &QPushButton::clicked, this, [this] { zoom(kButtonZoomIn); });
    connect(zoomOut, &QPushButton::clicked, this, [this] { zoom(kButtonZoomOut); });
    // Each item shows only the file name and carries the full path as data. An item without a path
    // is ignored.
    connect(m_lastDownload, &QComboBox::activated, this, [this](int index) {
        const QString path = m_lastDownload->itemData(index).toString();
        if (!path.isEmpty())
            openFile(path);
    });
}

// The list shows what the chart shows: the first profile of a new list (or of
// the same list while nothing is shown yet); the same list keeps the choice.
void TAccelProfForm::setLastDownload(const QStringList& files)
{
    // Offering the same list again while a profile is shown changes nothing and keeps the user's
    // pick. Offering it with nothing shown opens the current item.
    const bool changed = files != m_offered;
    if (changed) {
        m_offered = files;
        m_lastDownload->clear();
        for (const QString& path : files)
            m_lastDownload->addItem(QFileInfo(path).fileName(), path);
        m_lastDownload->setEnabled(m_lastDownload->count() > 0);
    }
    // After a rebuild, the current item is the first one added, so a new list opens its first
    // profile. If that load fails, m_profile stays as it was.
    if (!files.isEmpty() && (changed || !m_profile))
        openFile(m_lastDownload->currentData().toString());
}

void TAccelProfForm::chooseFile()
{
    // A cancelled dialog returns an empty path, and nothing changes.
    const QString path = m_files.openFile(QStringLiteral("Открыть"), QStringLiteral("*.*"), {});
    if (!path.isEmpty())
        openFile(path);
}

bool TAccelProfForm::openFile(const QString& path)
{
    // On failure only the warning appears; the shown header and chart stay as they were.
    const std::optional<AccelProfile> profile = LoadAccelProfile(path);
    if (!profile) {
        m_prompts.warning(kWarningTitle, kProfileOpenError);
        return false;
    }
    showProfile(*profile);
    return true;
}

void TAccelProfForm::showProfile(const AccelProfile& profile)
{
    // Stored before the replot so the ticker labels use this profile's interval.
    m_profile = profile;
    const AccelProfileTexts texts = ProfileTexts(profile);
    const auto fields = ProfileFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // A pointer to member: each field names the AccelProfileTexts member it displays.
        const QString text = texts.*fields[i].text;
        QWidget* widget = m_fields[i];
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            edit->setText(text);
            // Moves the cursor to the start so long values show their beginning.
            edit->setCursorPosition(0);
        } else {
            static_cast<QLabel*>(widget)->setText(text);
        }
    }
    auto* ignition = findChild<QLabel*>(QStringLiteral("Label4"));
    ignition->setStyleSheet(texts.ignitionOn ? QStringLiteral("color: green;") : QStringLiteral("color: red;"));
    // These five edits get the light green background when the position is valid, and the window's
    // base colour otherwise. Either way, the previous profile's colour is overwritten.
    for (const char* name : {"Edit3", "Edit4", "Edit5", "Edit6", "Edit7"}) {
        auto* edit = findChild<QLineEdit*>(QLatin1String(name));
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, texts.positionValid ? kPositionValid : this->palette().color(QPalette::Base));
        edit->setPalette(palette);
    }

    for (int axis = 0; axis < 3; ++axis) {
        // One point per sample, with the sample index as x. Passing true to set() tells the chart
        // the keys are already sorted.
        QVector<QCPGraphData> points(AccelProfile::kSamples);
        for (int i = 0; i < AccelProfile::kSamples; ++i)
            points[i] = {double(i), profile.acceleration(i, axis)};
        m_chart->graph(axis)->data()->set(points, true);
    }
    // The event marker is created once and only moved on later profiles.
    if (!m_marker) {
        m_marker = new QCPItemLine(m_chart);
        m_marker->setObjectName(QStringLiteral("EventMarker"));
        m_marker->setPen(QPen(Qt::gray, 2));
    }
    // A vertical line from -600 to 600 at the event sample. It is far taller than the default
    // -80..80 range, so it crosses the plot even when zoomed out.
    m_marker->start->setCoords(AccelProfile::kEventSample, -600);
    m_marker->end->setCoords(AccelProfile::kEventSample, 600);
    m_chart->xAxis->setRange(0, AccelProfile::kSamples);
    m_chart->yAxis->setRange(-80, 80);
    m_chart->replot();
}

void TAccelProfForm::setAxisVisible(int axis, bool visible)
{
    m_chart->graph(axis)->setVisible(visible);
    m_chart->replot();
}

void TAccelProfForm::zoom(double percent)
{
    // Example: percent 115 gives 0.87. scaleRange multiplies each span about its centre, so the
    // centre stays fixed.
    const double factor = 100.0 / percent;
    m_chart->xAxis->scaleRange(factor, m_chart->xAxis->range().center());
    m_chart->yAxis->scaleRange(factor, m_chart->yAxis->range().center());
    m_chart->replot();
}

void TAccelProfForm::chooseExportFile()
{
    const QString path = m_files.saveFile(QStringLiteral("Сохранить график"), QStringLiteral("PNG (*.png)"),
                                          QStringLiteral("profile.png"));
    QString error;
    if (!path.isEmpty() && !exportChart(path, &error))
        m_prompts.warning(kWarningTitle,
                          QStringLiteral("Не могу сохранить файл!\r%1: %2").arg(QDir::toNativeSeparators(path), error));
}

bool TAccelProfForm::exportChart(const QString& path, QString* error)
{
    // A chart that was never laid out has an empty size; the picture then falls back to 900×450.
    const QSize size = m_chart->size().isEmpty() ? QSize(900, 450) : m_chart->size();
    const QPixmap picture = m_chart->toPixmap(size.width(), size.height());
    // The PNG goes through SaveThrough, and its result and error text are returned.
    return SaveThrough(
        path, [&](QIODevice& file) { return picture.save(&file, "PNG"); }, error);
}

void TAccelProfForm::wheelEvent(QWheelEvent* event)
{
    // Only vertical wheel movement zooms. The event is accepted in every case so it stops here.
    if (event->angleDelta().y() != 0)
        zoom(event->angleDelta().y() > 0 ? kWheelZoomIn : kWheelZoomOut);
    event->accept();
}

bool TAccelProfForm::eventFilter(QObject* watched, QEvent* event)
{
    // The chart's own wheel handling would zoom a second time.
    if (watched == m_chart && event->type() == QEvent::Wheel) {
        // Returning true keeps the chart from handling the same notch.
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TAccelProfForm::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag that is not accepted here never produces a drop.
    if (IsLocalFileDrop(event->mimeData()))
        event->acceptProposedAction();
}

void TAccelProfForm::dropEvent(QDropEvent* event)
{
    if (!IsLocalFileDrop(event->mimeData()))
        return;
    event->acceptProposedAction();
    // Only the first URL's file is opened.
    openFile(event->mimeData()->urls().front().toLocalFile());
}

} // namespace orbel::devicefiles::ui
