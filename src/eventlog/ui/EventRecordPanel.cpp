/*
 * Builds the record panel and fills it from one log record. The panel is a set of columns of group
 * boxes, one form per panel group: the fixed GNSS lines come first, then one value label per
 * catalogued parameter in PanelLayout order. The constructor keeps each label in m_fixed or in
 * m_params by parameter id, so resetLines and showRecord reach any line directly by index.
 * showRecord first resets every line to its placeholder in the pale colour, then overwrites the
 * lines the record carries, so parameters absent from the record stay pale. The parameter with id
 * 21 also drives a progress bar beside its value.
 */
#include "eventlog/ui/EventRecordPanel.h"

#include "core/ui/ValueLabel.h"

#include "eventlog/EventTexts.h"
#include "eventlog/PanelLayout.h"
#include "eventlog/ParameterCatalogue.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace orbel::eventlog {

const QColor EventRecordPanel::kNormalColour(0x00, 0x40, 0x80);
const QColor EventRecordPanel::kGreyColour(0x80, 0x80, 0x80);
const QColor EventRecordPanel::kPaleColour(0xAA, 0xD5, 0xFF);

// Compares first, so a label already showing the colour keeps its palette untouched; resets call
// this for every line on each record.
void SetTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    if (palette.color(QPalette::WindowText) == colour)
        return;
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QColor TextColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

namespace {

const char* const kFixedCaptions[] = {
    "Метка времени ", "Событие", "Широта", "Долгота", "Высота", "Курс", "Спутники", "Скорость", "Статус", "СНС",
};

// Groups placed in columns, left to right.
const std::vector<std::vector<PanelGroup>> kColumns = {
    {PanelGroup::Gnss, PanelGroup::InputsOutputs, PanelGroup::Gsm, PanelGroup::Mode},
    {PanelGroup::Accelerometer, PanelGroup::Power, PanelGroup::Events, PanelGroup::IButton, PanelGroup::ControlPoint},
    {PanelGroup::CanConverter},
    {PanelGroup::Serial, PanelGroup::Can},
};

// Placeholder text of a non-state line: Millivolts lines get "№ мВ" and every other line gets "0".
QString EmptyText(std::uint8_t id)
{
    return Parameter(id).panel == PanelRule::Millivolts ? QStringLiteral("№ мВ") : QStringLiteral("0");
}

// State lines carry their caption as their text, so resets recolour them but never rewrite them.
bool IsState(std::uint8_t id) { return Parameter(id).panel == PanelRule::State; }

} // namespace

EventRecordPanel::EventRecordPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("MainPanel");
    // Indexed by the PanelGroup value. The box lambda creates a group's box and form on first use
    // and returns the same form afterwards, so several sections of one group land in one box.
    std::array<QGroupBox*, 13> boxes{};
    std::array<QFormLayout*, 13> forms{};
    const auto box = [&](PanelGroup g) {
        const auto i = std::size_t(g);
        if (!boxes[i]) {
            boxes[i] = new QGroupBox(PanelGroupTitle(g));
            forms[i] = new QFormLayout(boxes[i]);
            forms[i]->setVerticalSpacing(1);
        }
        return forms[i];
    };

    QFormLayout* gnss = box(PanelGroup::Gnss);
    // Captions are taken by position, so kFixedCaptions must list them in FixedLine order.
    for (std::size_t i = 0; i < m_fixed.size(); ++i) {
        m_fixed[i] = orbel::ui::MakeValueLabel(nullptr, nullptr);
        gnss->addRow(QString::fromUtf8(kFixedCaptions[i]), m_fixed[i]);
    }

    for (const PanelSection& section : PanelLayout()) {
        QFormLayout* form = box(section.group);
        QHBoxLayout* stateRow = nullptr;
        QString stateRowCaption;
        for (const std::uint8_t id : section.ids) {
            const ParameterInfo& info = Parameter(id);
            // The form's caption labels are the values' buddies.
            QLabel* value = orbel::ui::MakeValueLabel(nullptr, nullptr);
            m_params[id] = value;
            if (IsState(id)) {
                value->setText(info.caption);
                if (info.row.isEmpty()) {
                    form->addRow(value);
                    stateRow = nullptr;
                    continue;
                }
                // Consecutive state ids with the same row caption share one horizontal row. A
                // different caption, a non-state id or a state id without a row caption ends the
                // run. For example, state ids A, B, C with rows "X", "X", "Y": A and B share a row
                // and C starts a new one.
                if (!stateRow || stateRowCaption != info.row) {
                    stateRow = new QHBoxLayout;
                    stateRowCaption = info.row;
                    form->addRow(info.row, stateRow);
                }
                stateRow->addWidget(value);
                continue;
            }
            stateRow = nullptr;
            // Millivolts lines take a full-width row with no caption beside them.
            if (info.panel == PanelRule::Millivolts) {
                form->addRow(value);
            } else if (id == 21) {
                // Only id 21 gets a 0..100 bar next to its value; showRecord sets it through
                // applySignalBar.
                m_signalBar = new QProgressBar;
                m_signalBar->setRange(0, 100);
                m_signalBar->setTextVisible(false);
                m_signalBar->setMaximumHeight(12);
                auto* line = new QHBoxLayout;
                line->addWidget(value);
                line->addWidget(m_signalBar);
                form->addRow(info.caption, line);
            } else {
                form->addRow(info.caption, value);
            }
        }
    }
    // The analog inputs are a sub-group of the inputs and outputs.
    box(PanelGroup::InputsOutputs)->addRow(boxes[std::size_t(PanelGroup::AnalogInputs)]);

    // Each kColumns entry becomes a vertical stack of its group boxes with a stretch below, which
    // keeps the boxes at the top of their column.
    auto* grid = new QHBoxLayout(this);
    for (const auto& column : kColumns) {
        auto* v = new QVBoxLayout;
        for (const PanelGroup g : column)
            v->addWidget(boxes[std::size_t(g)]);
        v->addStretch();
        grid->addLayout(v);
    }
    // Gives every line its initial placeholder text and colour.
    clear();
}

void EventRecordPanel::resetLines(const QColor& colour)
{
    // Walks all 256 slots; ids that got no line in the constructor are skipped.
    for (int id = 0; id < 256; ++id) {
        QLabel* label = m_params[std::size_t(id)];
        if (!label)
            continue;
        if (!IsState(std::uint8_t(id)))
            label->setText(EmptyText(std::uint8_t(id)));
        // The GNSS group's lines always reset in the normal colour.
        SetTextColour(label, Parameter(std::uint8_t(id)).group == PanelGroup::Gnss ? kNormalColour : colour);
    }
    for (QLabel* label : m_fixed) {
        label->setText(QStringLiteral("0"));
        SetTextColour(label, kNormalColour);
    }
}

void EventRecordPanel::clear()
{
    resetLines(kNormalColour);
    m_signalBar->setValue(0);
}

void EventRecordPanel::showRecord(const EventLog& log, std::size_t index)
{
    // Pale placeholders go first, so any line this record doesn't carry stays pale, while the
    // carried ones are rewritten below in the normal or grey colour.
    resetLines(kPaleColour);
    m_signalBar->setValue(0);
    const EventFixedFields& f = log.fixed(index);
    const auto set = [&](FixedLine line, const QString& text) { m_fixed[std::size_t(line)]->setText(text); };
    set(FixedLine::Time, DateTimeText(f.time));
    set(FixedLine::Event, QString::number(f.event));
    set(FixedLine::Latitude, CoordinateText(f.latitude, Axis::Latitude));
    set(FixedLine::Longitude, CoordinateText(f.longitude, Axis::Longitude));
    set(FixedLine::Height, QString::number(f.height) + QStringLiteral(" м"));
    set(FixedLine::Course, QString::number(f.course) + QStringLiteral("°"));
    set(FixedLine::Satellites, QString::number(f.satellites));
    set(FixedLine::Speed, QString::number(f.speed) + QStringLiteral(" км/ч"));
    set(FixedLine::FixStatus, FixStatusText(f.fixStatus));
    set(FixedLine::NavSystems, NavSystemsText(f.navSystems));

    // Groups in order, so an id present in two groups shows the later group's value.
    for (std::size_t g = 0; g < kGroupCount; ++g) {
        const auto group = log.group(index, g);
        for (std::size_t k = 0; k < group.size(); ++k) {
            const std::uint8_t id = group.ids[k];
            QLabel* label = m_params[id];
            if (!label)
                continue;
            // When RenderPanel gives no text, the line keeps its pale placeholder.
            const auto text = RenderPanel(id, group.values[k]);
            if (!text)
                continue;
            label->setText(text->text);
            SetTextColour(label, text->colour == PanelColour::Grey ? kGreyColour : kNormalColour);
            if (id == 21)
                applySignalBar(group.values[k]);
        }
    }
}

void EventRecordPanel::applySignalBar(std::uint64_t value)
{
    // Zeroed first, so an inactive level leaves an empty bar rather than the previous record's
    // value.
    m_signalBar->setValue(0);
    const SignalBar bar = SignalLevel(value);
    if (!bar.active)
        return;
    m_signalBar->setValue(bar.percent);
    // bar.colour indexes this three-entry table directly, so its value must be 0, 1 or 2.
    static const QColor kColours[] = {Qt::red, QColor(0xFF, 0xA5, 0x00), Qt::green};
    QPalette palette = m_signalBar->palette();
    palette.setColor(QPalette::Highlight, kColours[int(bar.colour)]);
    m_signalBar->setPalette(palette);
}

} // namespace orbel::eventlog
