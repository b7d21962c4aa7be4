#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// What the settings' descriptors do not say about the pages: the order of the
// tabs, which model control stands for a whole page or a page control, and
// which controls the caption-less panels hold. Everything else (page, group,
// caption, unit, hint) comes from the descriptors.
namespace orbel::config::ui {

inline const QString kPathSeparator = QStringLiteral(" > ");

// Settings without a page (the main window's panels and menu items) are not
// built here. Page paths in tab order; a page not listed follows the listed ones in the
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

// A container without a caption of its own and the controls it holds.
struct PanelDeclaration {
    QString name;
    QString parent;      // a container control, or empty for the page itself
    QStringList members; // in the order they are laid out
    bool row = false;    // members side by side (table rows) instead of one per line
};
const std::vector<PanelDeclaration>& PanelDeclarations();

// The widget showing the picture of the terminal housing and its page.
inline const QString kHousingPictureName = QStringLiteral("Image1");
inline const QString kHousingPicturePage = QStringLiteral("Ограничения");

} // namespace orbel::config::ui
