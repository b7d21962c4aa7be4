#pragma once

#include <QHash>
#include <QString>

#include <span>

class QAction;
class QMenu;
class QMenuBar;

namespace orbel::app {

// The main menu as data: menus, then their items in order. An item with a
// submenu name sits in that submenu of its menu.
struct MenuSpec {
    const char* name;
    const char* caption;
};

struct MenuItemSpec {
    const char* menu;
    const char* submenu; // nullptr: directly in the menu
    const char* name;
    const char* caption;
};

std::span<const MenuSpec> mainMenuSpecs();
std::span<const MenuItemSpec> mainMenuItemSpecs();
// Submenus, keyed by name, with their captions.
std::span<const MenuSpec> mainSubmenuSpecs();
// Entries of the menu bar that are commands, not menus.
std::span<const MenuSpec> mainMenuBarCommands();

// Builds the menu bar; every menu's menuAction(), every item and every
// command can be found by its name in the returned table.
QHash<QString, QAction*> buildMainMenu(QMenuBar* bar);

} // namespace orbel::app
