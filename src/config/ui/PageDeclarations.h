#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// What the settings' descriptors do not say about the pages: the order of the
// tabs, which model control stands for a whole page or a page control, and
// which controls the caption-less panels hold. Everything else (page, group,
// caption, unit, hint) comes from the descriptors.
namespace orbel::config::ui {

inline const QString kPathSeparator = QStringLiteral(" > ");

// A control whose descriptor names no page gets no widget here: the main
// window, its info panel, and the emergency-call panels that stand for whole
// pages (PageControlName). The menus are the main window's own. Page paths in tab order; a page not listed follows the listed ones in the
// order its first setting is declared. Each page control shows its first
// listed page after a reset.
const QStringList& PageOrder();

// The model control whose enabled and visible states are those of the page
// at `path` (its tab), or empty.
QString PageControlName(const QString& path);

// The model control that names the page control holding the sub-pages of
// `path` (its caption is the title of the page shown), or empty.
QString PageSwitchName(const QString& path);

// Controls shown beside the tabs of their page's page control instead of on
// the page: they stay usable while the pages they switch are disabled.
bool BesideTabs(const QString& name);

// Passwords and PIN codes: shown only while being edited.
bool IsSecret(const QString& name, const QString& caption);

// A container that no descriptor's group caption makes, and the controls it
// holds. A panel that is also a model control takes its place from here too.
struct PanelDeclaration {
    PanelDeclaration(QString n, QString p, QStringList m, bool r = false, QString c = {}, int t = 0, bool nb = false)
        : name(std::move(n)), parent(std::move(p)), members(std::move(m)), row(r), caption(std::move(c)), columns(t),
          numbered(nb)
    {
    }
    QString name;
    QString parent;      // a container control or panel; empty: where its first control's group is
    QStringList members; // controls and panels, in the order they are laid out
    bool row = false;    // members side by side (table rows) instead of one per line
    QString caption;     // a frame with this title (members with this caption show no label); empty: no frame
    int columns = 0;     // a table: members fill rows of this many cells ("" leaves one empty), their
                         // captions head the columns
    bool numbered = false; // a table whose captions read "<row> <n>": the row caption stands before
                           // each row, the numbers head the columns
};
const std::vector<PanelDeclaration>& PanelDeclarations();

// What starts a further column of a page laid out in columns side by side: a
// top-level group caption (trimmed) or a control name. Empty: one column.
const QStringList& ColumnBreaks(const QString& page);

// Group captions (page and group path, as in the descriptors) whose contents
// stand side by side, as the columns of a table.
bool SideBySide(const QString& page, const QString& group);

// A text of its own shown just above a control or group (named as the
// descriptors name them: control name or group path), or empty.
QString NoteBefore(const QString& page, const QString& controlOrGroup);

// The label control that shows an edit's caption (the view rules change its
// text); the edit then gets no caption label of its own.
QString CaptionLabelOf(const QString& name);

// What a cell of the CAN table stands for ("Строка 3: байт 2"): its rows show
// their values without captions. Empty for other controls.
QString CanCellCaption(const QString& name);

// The number display that echoes a track bar's position, or empty.
QString EchoDisplayName(const QString& trackBar);

// Labels that the user clicks to start an action, shown as buttons.
bool IsCommand(const QString& name);
// Labels whose many lines are shown in a read-only text box.
bool IsMemo(const QString& name);
// Edits that also offer the entries of their list in a drop-down list (the
// CAN rows' identifier boxes).
bool OffersChoices(const QString& name);
// Command buttons shown by an icon instead of a caption.
bool ShowsClearIcon(const QString& name);

// A page laid out in columns: each column is headed by a group box (caption
// as in the descriptors), and the movable groups stand in the column of the
// port that placed them (FormState::groupPort): COM1 first, then COM2.
struct ColumnDeclaration {
    QString page;
    QStringList heads;     // left to right
    QStringList movable;   // group controls, top to bottom within a column
};
const ColumnDeclaration* ColumnsOf(const QString& page);

// Every control name the declarations here use: panel members and parents that
// are no panel, page controls and switches, caption labels, commands and the
// columns' movable groups. Group captions are not names and are not listed.
QStringList DeclaredControlNames(const std::vector<PanelDeclaration>& panels);
// Stops the program when one of them is no control, naming it: the pages
// would otherwise leave it out without a word.
void CheckDeclaredNames(const QHash<QString, int>& indexByName, const std::vector<PanelDeclaration>& panels);

// The widget showing the picture of the terminal housing and its page.
inline const QString kHousingPictureName = QStringLiteral("Image1");
inline const QString kHousingPicturePage = QStringLiteral("Ограничения");

} // namespace orbel::config::ui
