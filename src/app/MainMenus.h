#pragma once

#include <QAction>
#include <QMetaMethod>
#include <QHash>
#include <QString>

#include <span>

class QMenu;
class QMenuBar;

namespace orbel::app {

// The main menu as data: menus, then their items in order. An item with a
// submenu name sits in that submenu of its menu.
struct MenuRow {
    const char* name;
    const char* caption;
};

struct MenuItemRow {
    const char* menu;
    const char* submenu; // nullptr: directly in the menu
    const char* name;
    const char* caption;
};

// A menu item or menu-bar command that can tell whether anything handles it.
class MenuItemAction : public QAction {
    Q_OBJECT
public:
    using QAction::QAction;
    bool handled() const { return isSignalConnected(QMetaMethod::fromSignal(&QAction::triggered)); }
};

std::span<const MenuRow> mainMenuRows();
std::span<const MenuItemRow> mainMenuItemRows();
// Submenus, keyed by name, with their captions.
std::span<const MenuRow> mainSubmenuRows();
// Entries of the menu bar that are commands, not menus.
std::span<const MenuRow> mainMenuBarCommands();

// Builds the menu bar; every menu's menuAction(), every item and every
// command can be found by its name in the returned table. Items and commands
// are MenuItemActions.
QHash<QString, QAction*> buildMainMenu(QMenuBar* bar);

} // namespace orbel::app
