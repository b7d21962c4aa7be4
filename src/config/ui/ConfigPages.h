#pragma once

#include "config/ui/PageBuilder.h"
#include "config/ui/PageSearch.h"
#include "core/TerminalModel.h"

#include <QObject>
#include <QPointer>
#include <QSet>

#include <memory>

class QCompleter;
class QLabel;
class QLineEdit;
class QStringListModel;
class QTimer;
class QTabWidget;
class QWidget;

namespace orbel::config {
class SettingsForm;
class SettingsModel;
}

namespace orbel::config::ui {

class ControlBinder;
class ModifiedMarks;

// The configuration pages of the main window: built into its page control
// (MainPageControl) from the settings' descriptors, bound to the model, with
// a search field in the corner and marks on edited settings.
class ConfigPages : public QObject {
    Q_OBJECT
public:
    ConfigPages(SettingsForm& form, QTabWidget* area, QObject* parent = nullptr);
    ~ConfigPages() override;

    QWidget* widget(const QString& name) const;
    QString pathOf(const QString& name) const;
    QWidget* page(const QString& path) const;
    QTabWidget* pageControl(const QString& path) const;

    // Every page path in tab order (for screenshots of every tab).
    QStringList pagePaths() const;
    // Opens the tabs that lead to the page; false when one of them is hidden.
    bool showPage(const QString& path);
    // Opens the tabs that lead to the control, scrolls it into view and
    // focuses it; false when it is hidden or on a hidden page. A disabled
    // control's gate (the box that switches it off) is highlighted.
    bool showControl(const QString& name);
    // The control that enables the disabled control, or nullptr: a box with a
    // check box around it, the switch its setting is declared to be gated by,
    // a control whose declared rules switch it or a container around it (an
    // unset one first) wherever it stands, else the check box before it in its
    // group (in a table: the one that starts its row).
    QWidget* gateOf(const QString& name) const;
    // The terminal model whose view the form shows (None: the general view):
    // the settings it switches off are named as such by the search.
    void setModelView(TerminalModel terminal, const QString& hardware);
    // Every page control back to its first page (the window's reset).
    void showFirstPages();
    // The ninth click on the message list: shows the hidden RTK calibration
    // edit and the transition speed, offers and selects "Ручной ввод" for the
    // calibration and selects "Transition" as the second filter. Once only.
    void revealCalibrationControls();

    const PageSearch& search() const { return m_search; }
    // What the user reads for a setting ("caption — page") or a table (its page).
    QString settingName(const QString& name) const;
    QLineEdit* searchField() const { return m_searchField; }
    // What the search says under the field ("ничего не найдено", a gate).
    QLabel* searchNote() const { return m_searchNote; }
    QCompleter* searchCompleter() const { return m_completer; }

    ModifiedMarks& marks() const { return *m_marks; }
    // Before reading, loading, disconnecting or closing over unsaved edits.
    bool confirmDiscard() const;

private:
    // Opens the page and scrolls `w` on it into view; false when the page is hidden.
    bool showInPage(const QString& path, QWidget* w);
    // Why a disabled control with no gate is disabled, as the search says it.
    QString disabledReason(const QString& name) const;
    // Whether the terminal's view switches it (or what holds it) off or hides it.
    bool offInModelView(const QWidget* w) const;
    void buildSearchField(QTabWidget* area);
    void jumpTo(const QString& text);
    void offerHits(const QString& text);
    QRect popupRect() const;
    void highlightGate(QWidget* gate);
    void endGateHighlight();
    void showNote(const QString& text);
    void placeNote();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void applyGeozoneTabOrder(int zone);
    QList<int> pageRank(const QString& path) const;

    SettingsForm& m_form;
    SettingsModel& m_model;
    BuiltPages m_built;
    ControlBinder* m_binder = nullptr;
    std::unique_ptr<ModifiedMarks> m_marks;
    PageSearch m_search;
    QLineEdit* m_searchField = nullptr;
    QLabel* m_searchNote = nullptr;
    QCompleter* m_completer = nullptr;
    QTimer* m_gateTimer = nullptr;   // ends the gate's frame
    QPointer<QWidget> m_gate;        // the framed gate
    QStringListModel* m_hits = nullptr;
    TerminalModel m_terminal = TerminalModel::None;
    QSet<QString> m_offInModelView; // enabled in the general view, disabled in the terminal's
};

} // namespace orbel::config::ui
