/*
 * Tracks which settings differ from the last saved configuration image and marks their widgets.
 * The saved image is kept both as bytes and as a model decoded from it. settle encodes the live
 * model, decodes that again and compares the two decoded models, so only differences the image can
 * hold count, plus the values the encoding reports it could not convert. Model changes set
 * m_dirty; count and modifiedNames settle on demand. A mark is a widget property set at once, with
 * the style sheet reapplied on a zero-delay timer.
 */
#include "config/ui/ModifiedMarks.h"

#include "config/sections/CanTab.h"
#include "config/model/ControlKey.h"
#include "config/io/ImageCodec.h"
#include "config/io/SettingsJson.h"
#include "config/model/SettingsModel.h"
#include "config/ui/SettingWidgets.h"
#include "core/Prompts.h"

#include <QWidget>

#include <algorithm>

namespace orbel::config::ui {

ModifiedMarks::ModifiedMarks(SettingsModel& model, WidgetOf widgetOf, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_widgetOf(std::move(widgetOf))
{
    // Single-shot zero-interval timers fire on the next pass of the event loop, which merges every
    // change made before then.
    for (QTimer* timer : {&m_settleTimer, &m_repolishTimer}) {
        timer->setSingleShot(true);
        timer->setInterval(0);
    }
    connect(&m_settleTimer, &QTimer::timeout, this, &ModifiedMarks::settle);
    connect(&m_repolishTimer, &QTimer::timeout, this, &ModifiedMarks::repolish);
    // The model's state at construction counts as saved.
    markSaved();
    // The first change of a burst is compared at once, so a single edit is
    // counted before the window paints; the rest of the burst (a decoded image,
    // the reset, the rules of one edit) once the event loop runs.
    connect(&m_model, &SettingsModel::valueChanged, this, [this] {
        m_dirty = true;
        // While the timer is pending, a later change only sets m_dirty, and the timeout's settle
        // picks it up.
        if (m_settleTimer.isActive())
            return;
        m_settleTimer.start();
        settle();
    });
}

ModifiedMarks::~ModifiedMarks() = default;

ConfigImage ModifiedMarks::storedNow(QStringList* unconverted) const
{
    return EncodeWhatConverts(m_model, m_terminal, unconverted);
}

std::unique_ptr<SettingsModel> ModifiedMarks::decoded(const ConfigImage& image) const
{
    auto model = std::make_unique<SettingsModel>();
    DecodeForDiff(*model, image, m_terminal, m_hardware);
    return model;
}

void ModifiedMarks::setModelView(TerminalModel terminal, const QString& hardware)
{
    if (terminal == m_terminal && hardware == m_hardware)
        return;
    m_terminal = terminal;
    m_hardware = hardware;
    // The saved image as the new model reads it.
    m_saved = decoded(m_savedImage);
    m_dirty = true;
    m_settleTimer.start();
}

void ModifiedMarks::markSaved()
{
    markSaved(storedNow(nullptr));
}

void ModifiedMarks::markSaved(const ConfigImage& image)
{
    m_savedImage = image;
    m_saved = decoded(image);
    m_dirty = true;
    settle();
}

// Counts whatever change does as saved. Bytes of the image that it alters are copied into the
// saved image, and untouched bytes keep their saved value, so earlier unsaved edits stay marked.
void ModifiedMarks::takeOver(const std::function<void()>& change)
{
    const ConfigImage before = storedNow(nullptr);
    change();
    const ConfigImage after = storedNow(nullptr);
    ConfigImage saved = m_savedImage;
    for (std::size_t i = 0; i < after.size(); ++i)
        if (after[i] != before[i])
            saved[i] = after[i];
    markSaved(saved);
}

int ModifiedMarks::count()
{
    settle();
    return int(m_names.size());
}

QStringList ModifiedMarks::modifiedNames()
{
    settle();
    return m_names;
}

bool ModifiedMarks::confirmDiscard(Prompts& prompts)
{
    // No question is asked when nothing differs.
    return count() == 0 || prompts.question(kWarningTitle, kUnsavedQuestion);
}

QSet<int> ModifiedMarks::widgetsOf(const QStringList& names, const SettingsModel& now) const
{
    QSet<int> widgets;
    for (const QString& name : names) {
        // The CAN table is marked row by row, on each changed row's identifier box.
        if (name == u"canTable") {
            // The rows whose stored identifier, byte mask or identifier mask differ.
            for (int r = 0; r < kCanRows; ++r)
                if (now.formState().can.rows[std::size_t(r)] != m_saved->formState().can.rows[std::size_t(r)])
                    widgets.insert(m_model.indexOf(CanIdBoxName(r)));
        } else if (name == u"controlPoints") {
            // Control points are marked on their list box.
            widgets.insert(m_model.indexOf(ListCtl<"CPListBox">));
        } else if (const int i = m_model.indexOf(name); i >= 0) {
            widgets.insert(i);
        }
    }
    return widgets;
}

void ModifiedMarks::settle()
{
    if (!m_dirty)
        return;
    m_dirty = false;
    QStringList unconverted;
    const ConfigImage now = storedNow(&unconverted);
    QStringList names;
    QSet<int> widgets;
    // An image equal to the saved one, with nothing unconverted, skips decoding. names stays empty
    // and every mark is cleared.
    if (now != m_savedImage || !unconverted.isEmpty()) {
        const std::unique_ptr<SettingsModel> stored = decoded(now);
        names = DifferingSettings(*m_saved, *stored, m_terminal);
        // A value the image cannot hold differs from anything saved.
        for (const QString& name : std::as_const(unconverted))
            if (!names.contains(name))
                names << name;
        widgets = widgetsOf(names, *stored);
    }
    // before is a copy because mark changes m_marked while the loops run. Only marks that change
    // are touched.
    const QSet<int> before = m_marked;
    for (int i : before)
        if (!widgets.contains(i))
            mark(i, false);
    for (int i : std::as_const(widgets))
        if (!before.contains(i))
            mark(i, true);
    // countChanged fires whenever the list of names changes, even when its length stays the same.
    const bool changed = names != m_names;
    m_names = names;
    if (changed)
        emit countChanged(int(m_names.size()));
}

void ModifiedMarks::mark(int index, bool modified)
{
    if (modified)
        m_marked.insert(index);
    else
        m_marked.remove(index);
    // An index without a widget is still recorded as marked.
    QWidget* w = m_widgetOf ? m_widgetOf(index) : nullptr;
    if (!w)
        return;
    w->setProperty("unsaved", modified);
    m_repolishPending.insert(index);
    m_repolishTimer.start();
}

void ModifiedMarks::repolish()
{
    for (int index : std::as_const(m_repolishPending)) {
        const bool modified = m_marked.contains(index);
        // m_polishedAs skips widgets whose sheet already matches, so a mark set and cleared within
        // one turn reapplies nothing.
        if (m_polishedAs.value(index, false) == modified)
            continue;
        m_polishedAs.insert(index, modified);
        ApplyOwnSheet(m_widgetOf(index));
    }
    m_repolishPending.clear();
}

} // namespace orbel::config::ui
