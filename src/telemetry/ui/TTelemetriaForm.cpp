/*
 * The telemetry window. It has a Values tab of group boxes built from the line table, a Chart tab
 * drawn from the form's history, and a button that starts and stops CSV recording. Each live-state
 * signal refreshes the labels, appends to the history, redraws the chart and, while recording,
 * writes a CSV row. refresh keeps the last shown copy of every line in m_shown and touches only
 * the widget properties that changed. m_widgets and m_shown are both indexed by item. Showing the
 * window opens the telemetry poll, and only a hide that does not come from the system closes it.
 */
#include "telemetry/ui/TTelemetriaForm.h"

#include "core/ui/ValueLabel.h"

#include "core/FileChooser.h"
#include "telemetry/Telemetry.h"
#include "telemetry/TelemetryJson.h"
#include "telemetry/ui/StateColours.h"
#include "telemetry/ui/TelemetryChart.h"

#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orbel::telemetry {
namespace {

using I = TelemetryItem;

// A line's colour in the tone of the window it stands on. An own sheet: a
// theme's sheet would win over the label's palette. The disabled look stays
// the style's own.
void Paint(QLabel* label, LineColour colour, const QPalette& window)
{
    // Default clears the sheet, so the label falls back to the style's own colours.
    const QString sheet = colour == LineColour::Default
        ? QString()
        : QStringLiteral("QLabel:enabled { color: %1; }").arg(StateColour(colour, window).name());
    // Paint runs on every refresh and on every palette or style change, so an unchanged sheet is
    // not set again.
    if (label->styleSheet() != sheet)
        label->setStyleSheet(sheet);
}

// What a screen reader says for a label whose meaning is its colour or state.
QString StateText(LineKind kind, const TelemetryLine& line)
{
    // Kinds not handled here give an empty text. refresh then leaves the accessible name and
    // description alone.
    switch (kind) {
    case LineKind::Indicator: return line.enabled ? QStringLiteral("да") : QStringLiteral("нет");
    case LineKind::Flag:
        if (line.captionColour == LineColour::LightGrey)
            return QStringLiteral("не используется");
        return line.captionColour == LineColour::Blue ? QStringLiteral("вкл") : QStringLiteral("выкл");
    case LineKind::Lamp: {
        // Any colour other than blue or red is spoken as grey.
        QString text = line.captionColour == LineColour::Blue ? QStringLiteral("синий")
            : line.captionColour == LineColour::Red          ? QStringLiteral("красный")
                                                              : QStringLiteral("серый");
        return line.enabled ? text : text + QStringLiteral(", недоступен");
    }
    default: break;
    }
    return {};
}

// The two RS-232 pictures: a data device's connector and a sensor's dial.
QPixmap Rs232Picture(int number)
{
    // Drawn in code on a transparent 48×32 pixmap.
    QPixmap pixmap(48, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 120), 2));
    // Picture 1 is a trapezoid shell with rows of five and four pins. The brush is set after the
    // shell, so only the pins are filled. Any other number draws the dial.
    if (number == 1) {
        const QPolygonF shell({{4, 6}, {44, 6}, {38, 26}, {10, 26}});
        p.drawPolygon(shell);
        p.setBrush(QColor(40, 40, 120));
        for (int i = 0; i < 5; ++i)
            p.drawEllipse(QPointF(12 + 6 * i, 13), 1.6, 1.6);
        for (int i = 0; i < 4; ++i)
            p.drawEllipse(QPointF(15 + 6 * i, 20), 1.6, 1.6);
    } else {
        p.drawEllipse(QRectF(10, 2, 28, 28));
        p.drawLine(QPointF(24, 16), QPointF(33, 9));
        p.drawLine(QPointF(14, 22), QPointF(17, 20));
        p.drawLine(QPointF(34, 22), QPointF(31, 20));
    }
    return pixmap;
}

// An outer box title and the table groups placed inside it. When an inner group has the same title
// as the box, its lines go straight into the box.
struct GroupPlace {
    const char* title;
    std::initializer_list<const char*> inner; // groups of lines inside it
};

} // namespace

TTelemetriaForm::TTelemetriaForm(Telemetry& telemetry, FileChooser& files, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_telemetry(telemetry)
    , m_files(files)
{
    setObjectName(QStringLiteral("TTelemetriaForm"));
    setWindowTitle(kTelemetryTitle);

    // The values page sits in a scroll area, with widgetResizable so it fills the width when there
    // is room.
    m_tabs = new QTabWidget(this);
    // A screen too narrow for the groups side by side scrolls them; it never cuts a value.
    auto* values = new QScrollArea(this);
    values->setObjectName(QStringLiteral("ValuesScrollArea"));
    values->setFrameShape(QFrame::NoFrame);
    values->setWidgetResizable(true);
    values->setWidget(buildValuesPage());
    m_tabs->addTab(values, QStringLiteral("Значения"));
    m_chart = new TelemetryChart(m_history, this);
    m_tabs->addTab(m_chart, QStringLiteral("График"));

    m_csvButton = new QPushButton(QStringLiteral("Записать в CSV"), this);
    m_csvButton->setObjectName(QStringLiteral("CsvButton"));
    connect(m_csvButton, &QPushButton::clicked, this, &TTelemetriaForm::toggleCsv);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("CsvStatusLabel"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_csvButton);
    bottom->addWidget(m_status, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(bottom);

    // Module info only refreshes the labels. Only live states feed the history, the chart and the
    // CSV file.
    connect(&telemetry, &Telemetry::liveStateReceived, this, &TTelemetriaForm::onLiveState);
    connect(&telemetry, &Telemetry::moduleInfoReceived, this, &TTelemetriaForm::refresh);
    connect(&telemetry, &Telemetry::closedByLink, this, &QWidget::close);
    // The first refresh sets every widget, because m_shown is still empty. It also relies on
    // buildValuesPage having created both RS-232 pictures.
    refresh();
}

TTelemetriaForm::~TTelemetriaForm()
{
    // Stops any recording in progress when the window is destroyed.
    m_csv.stop();
}

// Each inner group gets a grid. Column 0 holds captions, column 1 values, and column 2 cells and
// the column header. Indicators, flags and lamps sit two to a row in columns 0 and 1. Column 3
// stretches to push the content left.
QWidget* TTelemetriaForm::buildGroup(const QString& title, const QStringList& innerTitles)
{
    auto* box = new QGroupBox(title);
    auto* boxLayout = new QVBoxLayout(box);
    for (const QString& inner : innerTitles) {
        QWidget* host = box;
        auto* grid = new QGridLayout;
        if (inner != title) {
            auto* sub = new QGroupBox(inner, box);
            sub->setLayout(grid);
            boxLayout->addWidget(sub);
            host = sub;
        } else {
            boxLayout->addLayout(grid);
        }
        int row = 0;
        // valueRow holds the row of the last Value line, so a Cell that follows lands beside it.
        // For example, Rs485Address1 takes row 1, column 1, and Rs485Value1 row 1, column 2.
        int valueRow = 0;
        int column = 0;
        // Closes a half-filled caption-only row before a full-width line. After a full pair the
        // column is already 0, so no empty row is left.
        const auto nextRow = [&] {
            if (column != 0) {
                ++row;
                column = 0;
            }
        };
        // The RS485 column headers are fixed labels in row 0. The 1-Wire header is a table line
        // instead, because its colour changes.
        if (inner == QLatin1String(" RS485")) {
            grid->addWidget(new QLabel(QStringLiteral("Адрес"), host), 0, 1);
            grid->addWidget(new QLabel(QStringLiteral("Значение"), host), 0, 2);
            row = 1;
        }
        for (const TelemetryLineInfo& info : TelemetryLineInfos()) {
            // Groups are matched by their full text including spaces. A row whose title differs
            // only in spacing never appears.
            if (QString::fromUtf8(info.group) != inner)
                continue;
            LineWidgets& w = m_widgets[std::size_t(info.item)];
            switch (info.kind) {
            case LineKind::Value:
                nextRow();
                w.caption = new QLabel(host);
                w.value = orbel::ui::MakeValueLabel(w.caption, host);
                grid->addWidget(w.caption, row, 0);
                grid->addWidget(w.value, row, 1);
                valueRow = row++;
                break;
            case LineKind::Cell:
                // A cell has no caption label of its own, only a value in column 2 of its row.
                w.value = orbel::ui::MakeValueLabel(nullptr, host);
                grid->addWidget(w.value, valueRow, 2);
                break;
            case LineKind::Header:
                nextRow();
                w.caption = new QLabel(host);
                grid->addWidget(w.caption, row++, 2);
                break;
            case LineKind::Indicator:
            case LineKind::Flag:
            case LineKind::Lamp:
                w.caption = new QLabel(host);
                w.caption->setFocusPolicy(Qt::TabFocus);
                grid->addWidget(w.caption, row, column);
                // The second caption-only label in a row moves on to the next row.
                if (++column == 2)
                    nextRow();
                break;
            }
            // Object names carry the item's index, for example "Caption0" for Supply and "Value0"
            // for its value.
            if (w.caption)
                w.caption->setObjectName(QStringLiteral("Caption%1").arg(int(info.item)));
            if (w.value)
                w.value->setObjectName(QStringLiteral("Value%1").arg(int(info.item)));
        }
        // Both RS-232 pictures share one row under the RS232 lines. They start hidden, and refresh
        // shows at most one.
        if (inner == QLatin1String(" RS232 ")) {
            nextRow();
            for (int number = 1; number <= 2; ++number) {
                QLabel*& picture = m_pictures[std::size_t(number - 1)];
                picture = new QLabel(host);
                picture->setObjectName(QStringLiteral("Rs232Picture%1").arg(number));
                picture->setPixmap(Rs232Picture(number));
                picture->setAccessibleName(number == 1 ? QStringLiteral("RS232: устройство данных")
                                                       : QStringLiteral("RS232: датчик"));
                picture->hide();
                grid->addWidget(picture, row, number - 1);
            }
        }
        grid->setColumnStretch(3, 1);
    }
    boxLayout->addStretch();
    return box;
}

QWidget* TTelemetriaForm::buildValuesPage()
{
    auto* page = new QWidget;
    auto* columns = new QHBoxLayout;
    // Four columns with two boxes stacked in each. "Входы" and "RS232/RS485" each wrap two groups
    // from the table.
    const std::initializer_list<std::initializer_list<GroupPlace>> kColumns = {
        {{" Питание и АКБ ", {" Питание и АКБ "}}, {" Модуль GNSS ", {" Модуль GNSS "}}},
        {{" Акселерометр", {" Акселерометр"}}, {" GSM-модем ", {" GSM-модем "}}},
        {{" Входы", {" Дискретные входы ", " Аналоговые входы "}}, {"Дискретные выходы", {"Дискретные выходы"}}},
        {{" 1-Wire ", {" 1-Wire "}}, {" RS232/RS485 ", {" RS232 ", " RS485"}}},
    };
    for (const auto& column : kColumns) {
        auto* stack = new QVBoxLayout;
        for (const GroupPlace& place : column) {
            QStringList inner;
            for (const char* title : place.inner)
                inner << QString::fromUtf8(title);
            QWidget* group = buildGroup(QString::fromUtf8(place.title), inner);
            group->setParent(page);
            stack->addWidget(group);
        }
        stack->addStretch();
        columns->addLayout(stack);
    }

    // Working mode and RTK state below the groups.
    auto* state = new QHBoxLayout;
    // These three lines belong to the empty group, so buildGroup skips them and they are placed
    // here in one row. Only the working mode has a value label.
    for (const I item : {I::WorkingMode, I::RtkRover, I::RtkBase}) {
        LineWidgets& w = m_widgets[std::size_t(item)];
        w.caption = new QLabel(page);
        w.caption->setObjectName(QStringLiteral("Caption%1").arg(int(item)));
        state->addWidget(w.caption);
        if (item == I::WorkingMode) {
            w.value = orbel::ui::MakeValueLabel(w.caption, page);
            w.value->setObjectName(QStringLiteral("Value%1").arg(int(item)));
            state->addWidget(w.value);
            state->addSpacing(30);
        } else {
            // Lamps are captions alone. Tab focus lets a screen reader reach them and read their
            // state.
            w.caption->setFocusPolicy(Qt::TabFocus);
        }
    }
    state->addStretch();

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(columns);
    layout->addLayout(state);
    return page;
}

// Compares each line of the current view with the copy last shown. On the first pass every
// property is set. After that, only changed ones touch their widgets.
void TTelemetriaForm::refresh()
{
    const TelemetryView& view = m_telemetry.view();
    if (windowTitle() != view.title)
        setWindowTitle(view.title);
    for (const TelemetryLineInfo& info : TelemetryLineInfos()) {
        const std::size_t index = std::size_t(info.item);
        const TelemetryLine& line = view.lines[index];
        std::optional<TelemetryLine>& shown = m_shown[index];
        const LineWidgets& w = m_widgets[index];
        const bool first = !shown.has_value();
        if (w.caption) {
            if (first || shown->caption != line.caption)
                w.caption->setText(line.caption);
            if (first || shown->captionColour != line.captionColour)
                Paint(w.caption, line.captionColour, palette());
            if (first || shown->enabled != line.enabled)
                w.caption->setEnabled(line.enabled);
            // Only indicators, flags and lamps get a state text. Their caption becomes the
            // accessible name, and the state, such as "вкл" or "не используется", becomes the
            // description.
            const QString state = StateText(info.kind, line);
            if (!state.isEmpty()) {
                w.caption->setAccessibleName(line.caption.trimmed());
                w.caption->setAccessibleDescription(state);
            }
        }
        if (w.value) {
            if (first || shown->text != line.text)
                w.value->setText(line.text);
            // A table cell has no caption of its own: its row and column describe it.
            if (!w.caption && (first || shown->caption != line.caption))
                w.value->setAccessibleDescription(line.caption.trimmed() + u' ' + QString::fromUtf8(info.column));
            if (first || shown->textColour != line.textColour)
                Paint(w.value, line.textColour, palette());
            if (first || shown->enabled != line.enabled)
                w.value->setEnabled(line.enabled);
            if (first || shown->textVisible != line.textVisible)
                w.value->setVisible(line.textVisible);
        }
        // Stores a copy of the line, which later refresh calls and changeEvent compare against.
        shown = line;
    }
    if (view.rs232Picture != m_shownPicture) {
        m_shownPicture = view.rs232Picture;
        // Picture 1 or 2 shows that one alone. -1 hides both.
        m_pictures[0]->setVisible(view.rs232Picture == 1);
        m_pictures[1]->setVisible(view.rs232Picture == 2);
    }
}

// A new style or theme: the lines take the tones of the new background.
void TTelemetriaForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Any other change is ignored. StateColour depends only on the palette's window colour.
    if (event->type() != QEvent::PaletteChange && event->type() != QEvent::StyleChange)
        return;
    for (const TelemetryLineInfo& info : TelemetryLineInfos()) {
        const std::size_t index = std::size_t(info.item);
        // A line not shown yet has no colour to repaint. Before the first refresh, every line is
        // skipped.
        if (!m_shown[index])
            continue;
        if (QLabel* caption = m_widgets[index].caption)
            Paint(caption, m_shown[index]->captionColour, palette());
        if (QLabel* value = m_widgets[index].value)
            Paint(value, m_shown[index]->textColour, palette());
    }
}

void TTelemetriaForm::onLiveState()
{
    refresh();
    // The PC's clock, not the terminal's. Milliseconds become fractional seconds, for example 1
    // 500 ms → 1.5 s, for the history's time column.
    const QDateTime now = QDateTime::currentDateTime();
    m_history.add(double(now.toMSecsSinceEpoch()) / 1000.0, m_telemetry.view());
    m_chart->refresh();
    // A failed append stops recording and shows the writer's error. A successful one updates the
    // path and row count in the status line.
    if (m_csv.active() && !m_csv.append(now, m_telemetry.view()))
        stopCsv(m_csv.error());
    else if (m_csv.active())
        m_status->setText(QStringLiteral("Запись в %1: строк %2").arg(m_csv.path()).arg(m_csv.lines()));
}

void TTelemetriaForm::toggleCsv()
{
    if (m_csv.active()) {
        // A second click ends recording and reports the file and its row count.
        stopCsv(QStringLiteral("Запись остановлена: %1, строк %2").arg(m_csv.path()).arg(m_csv.lines()));
        return;
    }
    const QString path = m_files.saveFile(QStringLiteral("Записать в CSV"), QStringLiteral("csv (*.csv)"),
                                          QStringLiteral("Telemetry.csv"));
    // An empty path means the file dialog was cancelled, so nothing changes.
    if (path.isEmpty())
        return;
    // If the file cannot be opened, the button text stays as it is and the status shows the error.
    if (!m_csv.start(path)) {
        m_status->setText(m_csv.error());
        return;
    }
    m_csvButton->setText(QStringLiteral("Остановить запись"));
    m_status->setText(QStringLiteral("Запись в %1").arg(path));
}

void TTelemetriaForm::stopCsv(const QString& status)
{
    const bool saved = m_csv.stop();
    m_csvButton->setText(QStringLiteral("Записать в CSV"));
    // If stopping fails, the writer's error replaces the given status.
    m_status->setText(saved ? status : m_csv.error());
}

void TTelemetriaForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each show opens the telemetry poll again and refreshes the labels.
    m_telemetry.open();
    refresh();
}

// Minimising hides the window too; only closing it ends the poll.
void TTelemetriaForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A system hide such as minimising is spontaneous and keeps the poll running. A hide from the
    // application, such as closing the window, ends it.
    if (!event->spontaneous())
        m_telemetry.close();
}

} // namespace orbel::telemetry
