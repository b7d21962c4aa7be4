/*
 * Builds the configuration pages into a tab area, binds every model control to the widget built
 * for it, and adds a search field to the tab area's top-right corner. Typing offers matching
 * settings in a completer popup. Return, or choosing a line, calls showControl, which selects the
 * tabs along the control's page path and scrolls it into view. If the control is disabled, gateOf
 * looks for the box or button that enables it, and highlightGate frames that gate for a few
 * seconds with a note under the field. setModelView records which controls the chosen terminal's
 * view switches off, so search names them instead of opening their page. m_built.controls is
 * indexed like the model, and buildSearchField must create the note and the timer before showNote
 * or highlightGate can run.
 */
#include "config/ui/ConfigPages.h"

#include "config/model/ControlKey.h"
#include "config/sections/GeozoneRules.h"
#include "config/sections/Geozones.h"
#include "config/model/ModelViews.h"
#include "config/model/Section.h"
#include "config/model/SettingsForm.h"
#include "config/model/SettingsModel.h"
#include "config/ui/ControlBinder.h"
#include "config/ui/ModifiedMarks.h"
#include "config/ui/PageDeclarations.h"
#include "config/ui/SettingWidgets.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QCompleter>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <QList>
#include <QScrollArea>
#include <QStringListModel>
#include <QStyle>
#include <QTabWidget>

#include <algorithm>

// Q_INIT_RESOURCE may not be used inside a namespace, so it sits in this file-level helper; the
// constructor calls it before BuildPages so the config_ui resources are registered.
static void InitConfigUiResources() { Q_INIT_RESOURCE(config_ui); }

namespace orbel::config::ui {
namespace {

// Frames a highlighted gate with a 2px border; the group box sheet also places the title on the
// frame's top margin so the caption stays readable.
const QString kGroupGateSheet = QStringLiteral(
    "QGroupBox { border: 2px solid #e07000; border-radius: 3px; margin-top: 1.1em; padding-top: 2px; }"
    "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }");
const QString kFieldGateSheet = QStringLiteral("QComboBox, QLineEdit { border: 2px solid #e07000; }");
const QString kButtonGateSheet = QStringLiteral("QAbstractButton { border: 2px solid #e07000; border-radius: 3px; }");
const QString kNothingFound = QStringLiteral("ничего не найдено");
// How long a gate stays framed; the single-shot m_gateTimer built in buildSearchField uses this
// interval before endGateHighlight removes the frame.
constexpr int kGateHighlightMs = 3000;

// The tab of `tabs` that shows `child`, directly or inside a holder page.
int TabOf(const QTabWidget* tabs, const QWidget* child)
{
    // The walk climbs from the child because a control may sit in a holder page inside the tab,
    // and it stops at `tabs` so no ancestor above the tab widget is tested; a child outside `tabs`
    // yields -1.
    for (const QWidget* w = child; w && w != tabs; w = w->parentWidget())
        if (const int at = tabs->indexOf(w); at >= 0)
            return at;
    return -1;
}

// A gate counts only while it is closed and the user can still flip it: a checkable, unchecked,
// enabled group box, or an unchecked, enabled check box; anything else, including a plain group
// box, returns false.
bool UncheckedGate(const QWidget* w)
{
    if (const auto* box = qobject_cast<const QGroupBox*>(w))
        return box->isCheckable() && !box->isChecked() && box->isEnabled();
    if (const auto* check = qobject_cast<const QCheckBox*>(w))
        return !check->isChecked() && check->isEnabled();
    return false;
}

// A box or button that the user sets to switch what its rules govern.
bool UnsetSwitch(const QWidget* w)
{
    const auto* radio = qobject_cast<const QRadioButton*>(w);
    // Beyond UncheckedGate, every push button counts as unset because pressing it is the action,
    // and a radio button counts while it is not selected; highlightGate picks its verb from the
    // same three cases.
    return UncheckedGate(w) || qobject_cast<const QPushButton*>(w) || (radio && !radio->isChecked());
}

// The first control of the table row that holds `name`, or empty.
QString TableRowHead(const QString& name)
{
    // Members are listed row by row, `columns` to a row, so the row head is the member at index at
    // - at % columns; for index 7 in a 3-column table that is 7 - 1 = 6. Declarations with no
    // columns are not tables, and the first table holding the name wins.
    for (const PanelDeclaration& table : PanelDeclarations()) {
        if (table.columns <= 0)
            continue;
        if (const qsizetype at = table.members.indexOf(name); at >= 0)
            return table.members.at(at - at % table.columns);
    }
    return {};
}

// A frame or a read-out without a caption holds nothing to look for.
bool Searchable(const Descriptor& d)
{
    // Every other kind is searchable; a group or label is searchable only with a non-blank
    // caption.
    const bool frameOrReadOut = d.kind == ControlKind::Group || d.kind == ControlKind::Label;
    return !frameOrReadOut || !d.caption.trimmed().isEmpty();
}

} // namespace

// BuildPages must return one BuiltControl per model index, because the loop below and every lookup
// in this class index m_built.controls by the model's control index.
ConfigPages::ConfigPages(SettingsForm& form, QTabWidget* area, QObject* parent)
    : QObject(parent)
    , m_form(form)
    , m_model(form.model())
{
    SettingsModel& model = m_model;
    InitConfigUiResources();
    m_built = BuildPages(model, area);
    m_binder = new ControlBinder(form, this);
    for (int i = 0; i < model.size(); ++i) {
        const BuiltControl& c = m_built.controls[std::size_t(i)];
        // The binding kind picks the binder call. Widgets get value binding, and only they join
        // the search, and then only when Searchable allows it. Pages are bound to their tab in
        // c.tabs, and page switches to the tab widget.
        switch (c.as) {
        case BoundAs::Widget:
            if (!c.widget)
                break; // the main window's own parts
            m_binder->bind(i, c.widget, c.companions);
            if (Searchable(model.descriptor(i)))
                m_search.add({model.control(i).name, c.accessibleName, c.path});
            break;
        case BoundAs::Page:
            m_binder->bindPage(i, c.tabs, c.widget);
            break;
        case BoundAs::PageSwitch:
            m_binder->bindSwitch(i, c.tabs);
            break;
        }
    }
    m_binder->showAll();
    // Each geozone's tab order is set now and set again whenever that zone's type label changes
    // its value.
    for (int zone = 1; zone <= kGeozoneCount; ++zone)
        applyGeozoneTabOrder(zone);
    connect(&model, &SettingsModel::valueChanged, this, [this](int i) {
        const QString& name = m_model.control(i).name;
        if (name.startsWith(u"TypeGeoZoneLabel"))
            applyGeozoneTabOrder(name.back().digitValue());
    });
    // ModifiedMarks gets the widget of a model index only for Widget bindings; pages and page
    // switches yield nullptr.
    m_marks = std::make_unique<ModifiedMarks>(model, [this](int i) {
        const BuiltControl& c = m_built.controls[std::size_t(i)];
        return c.as == BoundAs::Widget ? c.widget : nullptr;
    });
    // buildSearchField creates m_searchNote, m_gateTimer and the completer that later calls
    // dereference; showFirstPages then selects the first visible tab of each page control.
    buildSearchField(area);
    showFirstPages();
}

ConfigPages::~ConfigPages() = default;

// Turns a setting or table name into the text shown to the user. For a table, or for a control
// without an accessible name, this is its page path. Otherwise it is the search entry's display
// line. A name the model does not know comes back unchanged.
QString ConfigPages::settingName(const QString& name) const
{
    // The tables of a configuration are named by the page that shows them.
    static const QHash<QString, QString> tables{{QStringLiteral("controlPoints"), QStringLiteral("NumbPointEdit")},
                                                {QStringLiteral("canTable"), QStringLiteral("CANPanel")}};
    const int i = m_model.indexOf(tables.value(name, name));
    if (i < 0)
        return name;
    const BuiltControl& c = m_built.controls[std::size_t(i)];
    // A control built without its own path falls back to the page its descriptor names.
    const QString path = c.path.isEmpty() ? m_model.descriptor(i).page : c.path;
    if (tables.contains(name) || c.accessibleName.isEmpty())
        return path.isEmpty() ? name : path; // a page stands for itself
    return path.isEmpty() ? c.accessibleName : SearchEntry{name, c.accessibleName, path}.display();
}

QWidget* ConfigPages::widget(const QString& name) const
{
    // indexOf gives a negative index for an unknown name, which yields nullptr here and an empty
    // path in pathOf.
    const int i = m_model.indexOf(name);
    return i < 0 ? nullptr : m_built.controls[std::size_t(i)].widget;
}

QString ConfigPages::pathOf(const QString& name) const
{
    const int i = m_model.indexOf(name);
    return i < 0 ? QString() : m_built.controls[std::size_t(i)].path;
}

// A geozone row is tabbed through in the order of its shape's fields.
void ConfigPages::applyGeozoneTabOrder(int zone)
{
    // `previous` also takes a missing widget, so the chain breaks there. For names a, b (no
    // widget), c, nothing is linked: b is skipped, and c then sees no predecessor.
    QWidget* previous = nullptr;
    for (const QString& name : GeozoneTabOrder(m_model, zone)) {
        QWidget* w = widget(name);
        if (previous && w)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

QWidget* ConfigPages::page(const QString& path) const { return m_built.pages.value(path); }

QTabWidget* ConfigPages::pageControl(const QString& path) const { return m_built.pageControls.value(path); }

// Returns false when the control has no widget, its path is not a built page, it is hidden, or a
// tab on its path is hidden. Returns true once the control is shown or is named as off in the
// model view.
bool ConfigPages::showControl(const QString& name)
{
    QWidget* w = widget(name);
    const QString path = pathOf(name);
    if (!w || !m_built.pages.contains(path))
        return false;
    // Off in the terminal's view (a page of another model among them): named,
    // without showing a page the view keeps away.
    if (offInModelView(w)) {
        showNote(disabledReason(name));
        return true;
    }
    if (w->isHidden())
        return false;
    if (!showInPage(path, w))
        return false;
    // Focus goes to the control first, and a gate found below takes it over; an enabled control
    // keeps it.
    w->setFocus(Qt::OtherFocusReason);
    // A disabled setting cannot take the focus; the box that enables it does.
    if (QWidget* gate = gateOf(name)) {
        // A gate on another page: that page is shown, with the gate in view.
        if (const QString gatePath = pathOf(gate->objectName()); gatePath != path)
            showInPage(gatePath, gate);
        highlightGate(gate);
        gate->setFocus(Qt::OtherFocusReason);
    } else if (!w->isEnabled()) {
        showNote(disabledReason(name));
    }
    return true;
}

bool ConfigPages::showInPage(const QString& path, QWidget* w)
{
    if (!showPage(path))
        return false;
    // Only pages built as scroll areas can scroll; other pages are simply selected.
    if (auto* scroll = qobject_cast<QScrollArea*>(page(path)))
        scroll->ensureWidgetVisible(w);
    return true;
}

// Finds what enables a disabled control, trying in turn an enclosing unchecked group, the declared
// gate, rule sources, then a guess. Returns nullptr for an unknown or enabled control.
QWidget* ConfigPages::gateOf(const QString& name) const
{
    QWidget* w = widget(name);
    if (!w || w->isEnabled())
        return nullptr;
    // A checkable group around it.
    for (QWidget* up = w->parentWidget(); up; up = up->parentWidget()) {
        if (UncheckedGate(up))
            return up;
        if (up->isWindow())
            break;
    }
    // The switch its setting is declared to be gated by.
    const Descriptor& d = m_model.descriptor(m_model.indexOf(name));
    // The declared gate is used only if it is a different widget, visible, enabled and still
    // unset; otherwise the search goes on.
    if (d.gate && !d.gate->control.isEmpty()) {
        if (QWidget* g = widget(d.gate->control); g && g != w && !g->isHidden() && g->isEnabled() && UnsetSwitch(g))
            return g;
    }
    // A control whose declared rules switch it, or a container around it, on
    // and off, wherever it stands: one the user can turn first.
    QSet<int> targets{m_model.indexOf(name)};
    for (QWidget* up = w->parentWidget(); up; up = up->parentWidget()) {
        if (const int j = up->objectName().isEmpty() ? -1 : m_model.indexOf(up->objectName()); j >= 0)
            targets.insert(j);
        if (up->isWindow())
            break;
    }
    // The rules come in the order of the controls they are declared on.
    QWidget* other = nullptr;
    // A rule switches a target when its trigger is not Leave and one of its writes carries the
    // Enabled aspect to a target. The first unset source returns at once. The first visible,
    // enabled source that is already set is kept as a fallback, and highlightGate then words it as
    // a dependency.
    for (const ResolvedRule& rule : ConfigLayout().rules) {
        const bool switches = rule.trigger != Trigger::Leave
                              && std::any_of(rule.writes.begin(), rule.writes.end(), [&targets](const auto& write) {
                                     return (write.second & Aspect::Enabled) && targets.contains(write.first);
                                 });
        const BuiltControl& c = m_built.controls[std::size_t(rule.source)];
        if (!switches || c.as != BoundAs::Widget || !c.widget || c.widget == w || c.widget->isHidden()
            || !c.widget->isEnabled())
            continue;
        if (UnsetSwitch(c.widget))
            return c.widget;
        if (!other)
            other = c.widget;
    }
    if (other)
        return other;
    // Else a guess: in a table the check box that starts its row; elsewhere the
    // last check box before it (a group box governs what it holds, not what follows).
    if (const QString rowHead = TableRowHead(name); !rowHead.isEmpty()) {
        // A control that is itself the row head has no gate here; a head that is checked or hidden
        // yields nullptr as well.
        QWidget* head = rowHead == name ? nullptr : widget(rowHead);
        return head && UncheckedGate(head) && !head->isHidden() ? head : nullptr;
    }
    QWidget* gate = nullptr;
    // children() keeps insertion order, so this keeps the last visible, unchecked check box
    // created before `w` under the same parent; group boxes are not considered.
    for (QObject* sibling : w->parentWidget()->children()) {
        if (sibling == w)
            break;
        if (auto* box = qobject_cast<QCheckBox*>(sibling); box && UncheckedGate(box) && !box->isHidden())
            gate = box;
    }
    return gate;
}

bool ConfigPages::offInModelView(const QWidget* w) const
{
    // The control and its ancestors up to, but not including, the window are tested; a match on
    // any of them puts the whole subtree off.
    for (const QWidget* up = w; up && !up->isWindow(); up = up->parentWidget())
        if (m_offInModelView.contains(up->objectName()))
            return true;
    return false;
}

QString ConfigPages::disabledReason(const QString& name) const
{
    if (offInModelView(widget(name)))
        return QStringLiteral("недоступно для терминала %1").arg(TerminalModelName(m_terminal));
    return QStringLiteral("параметр сейчас недоступен");
}

// Terminal models None and Other clear the set and return, so no control is reported as off in the
// model view.
void ConfigPages::setModelView(TerminalModel terminal, const QString& hardware)
{
    m_terminal = terminal;
    m_marks->setModelView(terminal, hardware);
    m_offInModelView.clear();
    if (terminal == TerminalModel::None || terminal == TerminalModel::Other)
        return;
    // The views applied to untouched forms: what another model's view (or the
    // general one) shows and this terminal's view switches off or hides. Every
    // view starts from the general one.
    const auto shownIn = [&hardware](TerminalModel view) {
        // Each view is applied to a fresh, untouched form, with the general view first, so the
        // result depends only on the view and the hardware and not on the user's settings.
        SettingsModel form;
        ApplyModelView(form, TerminalModel::None, {});
        if (view != TerminalModel::None)
            ApplyModelView(form, view, hardware);
        std::vector<bool> shown(std::size_t(form.size()));
        for (int i = 0; i < form.size(); ++i)
            shown[std::size_t(i)] = form.control(i).enabled && form.control(i).visible;
        return shown;
    };
    const std::vector<bool> here = shownIn(terminal);
    // Ors together what the general view and the other three models show. A control lands in
    // m_offInModelView if it is enabled and visible in some other view but not in this terminal's
    // view: shown for M2611 and hidden for M2612, it is named as off when the view is M2612.
    std::vector<bool> elsewhere(here.size(), false);
    for (const TerminalModel view :
         {TerminalModel::None, TerminalModel::M2611, TerminalModel::M2612, TerminalModel::M2614}) {
        if (view == terminal)
            continue;
        const std::vector<bool> shown = shownIn(view);
        for (std::size_t i = 0; i < shown.size(); ++i)
            elsewhere[i] = elsewhere[i] || shown[i];
    }
    for (std::size_t i = 0; i < here.size(); ++i)
        if (elsewhere[i] && !here[i])
            m_offInModelView.insert(m_form.model().control(int(i)).name);
}

void ConfigPages::highlightGate(QWidget* gate)
{
    const auto* button = qobject_cast<QAbstractButton*>(gate);
    // The caption is the group box title, else a button's non-blank text, else the accessible
    // name.
    const QString caption = qobject_cast<QGroupBox*>(gate) ? static_cast<QGroupBox*>(gate)->title()
        : button && !button->text().trimmed().isEmpty()    ? button->text()
                                                           : gate->accessibleName();
    const QString verb = !UnsetSwitch(gate)                  ? QStringLiteral("зависит от")
        : qobject_cast<QPushButton*>(gate)                  ? QStringLiteral("нажмите")
        : qobject_cast<QRadioButton*>(gate)                 ? QStringLiteral("выберите")
                                                            : QStringLiteral("включите");
    showNote(QStringLiteral("%1 «%2»").arg(verb, caption.trimmed()));
    // Any earlier highlight is ended first, so at most one gate is framed at a time and the timer
    // restarts for the new one.
    endGateHighlight();
    m_gate = gate;
    gate->setProperty("searchGate", true);
    // The search field, a group box, or a button each get their matching sheet, so the frame suits
    // the widget type.
    gate->setStyleSheet(qobject_cast<QGroupBox*>(gate) ? kGroupGateSheet
                        : button                         ? kButtonGateSheet
                                                         : kFieldGateSheet);
    m_gateTimer->start();
}

// The frame goes; the gate keeps the sheet its own state gives it (an edit mark).
void ConfigPages::endGateHighlight()
{
    // The timer is stopped first, so a call made by hand does not leave a pending timeout to run
    // again. With no gate framed, the call does nothing further.
    m_gateTimer->stop();
    if (!m_gate)
        return;
    m_gate->setProperty("searchGate", false);
    m_gate->setStyleSheet(QString());
    // Clearing the sheet drops the frame, and ApplyOwnSheet then puts back whatever the gate's
    // state styles, such as a modified mark.
    ApplyOwnSheet(m_gate);
    m_gate = nullptr;
}

// Under the field, over the top of the page: beside it, the note would take
// the tabs' room and push them behind scroll arrows.
void ConfigPages::showNote(const QString& text)
{
    // The accessible name follows the text so that screen readers announce the note.
    m_searchNote->setText(text);
    m_searchNote->setAccessibleName(text);
    placeNote();
    m_searchNote->show();
    m_searchNote->raise();
}

void ConfigPages::placeNote()
{
    // setCornerWidget makes the corner a child of the tab area, the note's parent, so both
    // geometries share coordinates. The note is right-aligned 2px below the field: with the
    // field's right edge at 799 and a width of 300, x = 500. A note wider than the field is
    // clamped at x = 0.
    const QWidget* corner = m_searchField->parentWidget();
    const QWidget* area = m_searchNote->parentWidget();
    const int width = std::min(m_searchNote->sizeHint().width(), area->width());
    const QRect field = corner->geometry();
    m_searchNote->setGeometry(std::max(0, field.right() + 1 - width), field.bottom() + 2, width,
                              m_searchNote->sizeHint().height());
}

bool ConfigPages::eventFilter(QObject* watched, QEvent* event)
{
    // The note is re-placed when the tab area resizes while it is shown; the event is still passed
    // on.
    if (event->type() == QEvent::Resize && watched == m_searchNote->parentWidget() && m_searchNote->isVisible())
        placeNote();
    return QObject::eventFilter(watched, event);
}

QStringList ConfigPages::pagePaths() const
{
    QStringList paths = m_built.pages.keys();
    // QList<int> compares element by element, so pages sort by tab position level by level, with
    // deeper paths after their parent.
    std::sort(paths.begin(), paths.end(), [this](const QString& a, const QString& b) {
        return pageRank(a) < pageRank(b);
    });
    return paths;
}

// The tab positions along the path, compared as a sequence.
QList<int> ConfigPages::pageRank(const QString& path) const
{
    QList<int> rank;
    QString node;
    // For a two-part path the rank is the first part's tab index in the root page control, then
    // the second part's index in the first part's page control. A level with no page control
    // contributes -1.
    for (const QString& part : path.split(kPathSeparator)) {
        QTabWidget* tabs = m_built.pageControls.value(node);
        node = node.isEmpty() ? part : node + kPathSeparator + part;
        QWidget* child = m_built.pageControls.contains(node) ? m_built.pageControls.value(node) : page(node);
        rank << (tabs ? TabOf(tabs, child) : -1);
    }
    return rank;
}

// Tabs are selected from the top down. The first missing or hidden tab returns false, and any
// levels above it stay switched.
bool ConfigPages::showPage(const QString& path)
{
    if (!m_built.pages.contains(path))
        return false;
    QString node;
    for (const QString& part : path.split(kPathSeparator)) {
        QTabWidget* tabs = m_built.pageControls.value(node);
        node = node.isEmpty() ? part : node + kPathSeparator + part;
        QWidget* child = m_built.pageControls.contains(node) ? m_built.pageControls.value(node) : page(node);
        const int at = TabOf(tabs, child);
        if (at < 0 || !tabs->isTabVisible(at))
            return false;
        tabs->setCurrentIndex(at);
    }
    return true;
}

void ConfigPages::showFirstPages()
{
    // The first visible tab of each page control is made current, so no hidden tab stays selected
    // at start-up.
    for (QTabWidget* tabs : std::as_const(m_built.pageControls)) {
        for (int at = 0; at < tabs->count(); ++at) {
            if (tabs->isTabVisible(at)) {
                tabs->setCurrentIndex(at);
                break;
            }
        }
    }
}

void ConfigPages::revealCalibrationControls()
{
    // Returns early once the calibration edit is visible, so the manual-entry item is never
    // appended twice.
    if (m_model.control(TextCtl<"CalibrationEdit">).visible)
        return;
    m_model.setVisible(TextCtl<"CalibrationEdit">, true);
    m_model.setVisible(Ctl<"SpeedTransitionEdit">, true);
    const QString& mode = ListCtl<"CalibrationComboBox">;
    m_model.setItems(mode, m_model.control(mode).items + QStringList{QStringLiteral("Ручной ввод")});
    // Index 3 is taken in the list extended by the item just appended; the second filter is then
    // set to its index 2.
    m_model.setIndex(mode, 3);
    m_model.setIndex(ListCtl<"SecondFilterComboBox">, 2);
}

bool ConfigPages::confirmDiscard() const { return m_marks->confirmDiscard(m_form.prompts()); }

void ConfigPages::buildSearchField(QTabWidget* area)
{
    auto* corner = new QWidget;
    corner->setObjectName(QStringLiteral("ConfigSearchBox"));
    auto* row = new QHBoxLayout(corner);
    row->setContentsMargins(0, 0, 0, 0);
    // The note is a child of the tab area, not of the corner, so it can lie over the top of the
    // page. The event filter installed on the area re-places it on resize.
    m_searchNote = new QLabel(area);
    m_searchNote->setObjectName(QStringLiteral("ConfigSearchNote"));
    m_searchNote->setFrameShape(QFrame::StyledPanel);
    m_searchNote->setAutoFillBackground(true);
    m_searchNote->setMargin(2);
    m_searchNote->hide();
    area->installEventFilter(this);
    m_gateTimer = new QTimer(this);
    m_gateTimer->setObjectName(QStringLiteral("SearchGateTimer"));
    m_gateTimer->setSingleShot(true);
    m_gateTimer->setInterval(kGateHighlightMs);
    connect(m_gateTimer, &QTimer::timeout, this, &ConfigPages::endGateHighlight);
    m_searchField = new QLineEdit(corner);
    row->addWidget(m_searchField);
    m_searchField->setObjectName(QStringLiteral("ConfigSearchEdit"));
    m_searchField->setPlaceholderText(QStringLiteral("Поиск параметра"));
    m_searchField->setAccessibleName(QStringLiteral("Поиск параметра"));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setMinimumWidth(220);
    // The list offers what Return would find, placed by hand so that it
    // stays inside the window however long the lines are.
    m_hits = new QStringListModel(this);
    // UnfilteredPopupCompletion shows the model's lines as they are, and offerHits clears the
    // prefix, so the completer itself never narrows the hits.
    m_completer = new QCompleter(m_hits, m_searchField);
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setWidget(m_searchField);
    // A line picked from the popup is first written into the field, so the text shown is exactly
    // what jumpTo matches against the display lines.
    connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this, [this](const QString& line) {
        m_searchField->setText(line);
        jumpTo(line);
    });
    connect(m_searchField, &QLineEdit::textEdited, this, &ConfigPages::offerHits);
    // The clear button empties the field without an edit signal.
    connect(m_searchField, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty())
            offerHits(text);
    });
    connect(m_searchField, &QLineEdit::returnPressed, this, [this] { jumpTo(m_searchField->text()); });
    area->setCornerWidget(corner, Qt::TopRightCorner);
}

// Replaces the popup's lines with the display lines of the current hits. The note "nothing found"
// appears only for non-blank text, and an empty result also hides the popup.
void ConfigPages::offerHits(const QString& text)
{
    QStringList lines;
    for (const SearchEntry& e : m_search.find(text))
        lines << e.display();
    m_hits->setStringList(lines);
    if (lines.isEmpty() && !text.simplified().isEmpty())
        showNote(kNothingFound);
    else
        m_searchNote->hide();
    if (lines.isEmpty()) {
        m_completer->popup()->hide();
        return;
    }
    m_completer->setCompletionPrefix(QString());
    m_completer->complete(popupRect());
}

// Under the field, right-aligned with it, as wide as its lines but never
// wider than the window, and no taller than the room below the field.
QRect ConfigPages::popupRect() const
{
    // The popup is as wide as its longest line plus the scroll bar and frame, clamped between the
    // field's width and the window's width: a wanted 500 in a 400 window gives 400, and a wanted
    // 150 beside a 220 field gives 220. Between 3 and 12 rows are visible, as the room below the
    // field allows.
    QWidget* window = m_searchField->window();
    QAbstractItemView* popup = m_completer->popup();
    const int wanted = popup->sizeHintForColumn(0) + popup->verticalScrollBar()->sizeHint().width()
        + 2 * popup->frameWidth();
    const int width = std::clamp(wanted, m_searchField->width(), std::max(m_searchField->width(), window->width()));
    const QPoint fieldInWindow = m_searchField->mapTo(window, QPoint(0, 0));
    const int left = std::max(0, fieldInWindow.x() + m_searchField->width() - width);
    const int rowHeight = std::max(1, popup->sizeHintForRow(0));
    const int room = window->height() - fieldInWindow.y() - m_searchField->height() - 2 * popup->frameWidth();
    m_completer->setMaxVisibleItems(std::clamp(room / rowHeight, 3, 12));
    return QRect(m_searchField->mapFrom(window, QPoint(left, fieldInWindow.y())),
                 QSize(width, m_searchField->height()));
}

void ConfigPages::jumpTo(const QString& text)
{
    // An exact display line, as chosen from the popup, goes straight to its control. Otherwise the
    // search hits are tried in order until one can be shown. With no hits, offerHits runs again so
    // the note reports that nothing was found.
    m_completer->popup()->hide();
    m_searchNote->hide();
    for (const SearchEntry& e : m_search.entries()) {
        if (e.display() == text) {
            showControl(e.name);
            return;
        }
    }
    const auto found = m_search.find(text);
    if (found.empty()) {
        offerHits(text);
        return;
    }
    for (const SearchEntry& e : found)
        if (showControl(e.name))
            return;
}

} // namespace orbel::config::ui
