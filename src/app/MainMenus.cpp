/*
 * Describes the main menu bar as constant tables: top menus, one submenu, bar commands, and items
 * that name their menu and an optional submenu. buildMainMenu creates the menus and actions from
 * these tables in table order and returns every action keyed by its object name. The span
 * functions give other code read-only access to the same tables.
 */
#include "app/MainMenus.h"

#include <QMenu>
#include <QMenuBar>

#include <array>

namespace orbel::app {

namespace {

// Each name becomes both the menu's object name and its key in the returned hash; captions are
// UTF-8.
constexpr std::array kMenus{
    MenuRow{"FileConfig", "Конфигурация"},
    MenuRow{"ControlMenu", "Управление"},
    MenuRow{"ReadDataMenu", "Считывание данных"},
    MenuRow{"AnalysisMenu", "Анализ данных"},
    MenuRow{"FuelLimitsMenu", "Лимиты топлива"},
    MenuRow{"SettingsMenu", "Настройки"},
};

// A submenu is created only when the first item naming it is reached.
constexpr std::array kSubmenus{
    MenuRow{"UpdateSoftwareMenu", "Обновление ПО"},
};

// These become plain actions on the bar itself, added after all the menus.
constexpr std::array kCommands{
    MenuRow{"Help1", "Руководство оператора"},
    MenuRow{"DebugButton", "Debug"},
};

// Each item's menu must be a name in kMenus and its submenu a name in kSubmenus. Captions repeat
// across menus ("Журнал событий", "Профиль ускорения"), but names do not, so the hash keys stay
// distinct.
constexpr std::array kItems{
    MenuItemRow{"FileConfig", nullptr, "ReadConfigItem", "Считать из устройства"},
    MenuItemRow{"FileConfig", nullptr, "WriteConfigItem", "Загрузить в устройство"},
    MenuItemRow{"FileConfig", nullptr, "OpenFileConfigItem", "Открыть из файла"},
    MenuItemRow{"FileConfig", nullptr, "SaveFileConfigItem", "Сохранить в файл"},
    MenuItemRow{"FileConfig", nullptr, "DefaultItem", "Значения по умолчанию"},
    MenuItemRow{"FileConfig", nullptr, "ConfigHistoryItem", "История конфигураций"},

    MenuItemRow{"ControlMenu", nullptr, "TelemetriaItem", "Телеметрия"},
    MenuItemRow{"ControlMenu", nullptr, "ViewLogItem", "Просмотр лога"},
    MenuItemRow{"ControlMenu", nullptr, "RequestBalanceItem", "Запрос баланса счета"},
    MenuItemRow{"ControlMenu", nullptr, "CSDItem", "Подключиться по CSD"},
    MenuItemRow{"ControlMenu", nullptr, "ClearBasket1Item", "Очистить корзину для сервера №1"},
    MenuItemRow{"ControlMenu", nullptr, "ClearBasket2Item", "Очистить корзину для сервера №2"},
    MenuItemRow{"ControlMenu", nullptr, "ClearEventLogItem", "Очистить журнал событий"},
    MenuItemRow{"ControlMenu", "UpdateSoftwareMenu", "UpdateTerminalItem", "обновление ПО терминала"},
    MenuItemRow{"ControlMenu", "UpdateSoftwareMenu", "UpdateGnssItem", "обновление ПО модуля GNSS"},
    MenuItemRow{"ControlMenu", "UpdateSoftwareMenu", "UpdateRtkItem", "обновление ПО модуля RTK"},
    MenuItemRow{"ControlMenu", nullptr, "RestartDeviceItem", "Перезапуск устройства"},
    MenuItemRow{"ControlMenu", nullptr, "RestartGnssItem", "Перезапуск модуля GNSS"},
    MenuItemRow{"ControlMenu", nullptr, "FormatFlashItem", "Форматирование FLASH"},
    MenuItemRow{"ControlMenu", nullptr, "FormatSdItem", "Форматировать SD Card"},

    MenuItemRow{"ReadDataMenu", nullptr, "ImagesItem", "Изображения"},
    MenuItemRow{"ReadDataMenu", nullptr, "EventLogItem", "Журнал событий"},
    MenuItemRow{"ReadDataMenu", nullptr, "AccelProfileItem", "Профиль ускорения"},
    MenuItemRow{"ReadDataMenu", nullptr, "TrajectoryProfileItem", "Профиль траектории"},
    MenuItemRow{"ReadDataMenu", nullptr, "RawMeasurementsItem", "Файл \"сырых\" измерений"},
    MenuItemRow{"ReadDataMenu", nullptr, "EphemerisItem", "Считать файл эфемерид"},
    MenuItemRow{"ReadDataMenu", nullptr, "ErrorLogItem", "Журнал ошибок"},

    MenuItemRow{"AnalysisMenu", nullptr, "AccelProfViewerItem", "Профиль ускорения"},
    MenuItemRow{"AnalysisMenu", nullptr, "EventLogViewerItem", "Журнал событий"},
    MenuItemRow{"AnalysisMenu", nullptr, "SystemFormatItem", "Формат системы"},

    MenuItemRow{"FuelLimitsMenu", nullptr, "FuelLimitsUploadItem", "Загрузить в устройство из файла"},
    MenuItemRow{"FuelLimitsMenu", nullptr, "FuelLimitsDownloadItem", "Считать из устройства в файл"},

    MenuItemRow{"SettingsMenu", nullptr, "UpdateSettingsItem", "Обновления"},
    MenuItemRow{"SettingsMenu", nullptr, "ProxyItem", "Прокси-сервер"},
    MenuItemRow{"SettingsMenu", nullptr, "StyleItem", "Изменить стиль"},
    MenuItemRow{"SettingsMenu", nullptr, "DataFolderItem", "Папка для файлов терминала..."},
};

// The action is returned so a call can name and insert it in one expression.
QAction* namedAction(QAction* action, const char* name)
{
    action->setObjectName(QLatin1String(name));
    return action;
}

// The action is parented to its container and added to it in table order.
QAction* itemAction(QWidget* container, const char* caption, const char* name)
{
    auto* action = new MenuItemAction(QString::fromUtf8(caption), container);
    container->addAction(action);
    return namedAction(action, name);
}

} // namespace

std::span<const MenuRow> mainMenuRows() { return kMenus; }
std::span<const MenuItemRow> mainMenuItemRows() { return kItems; }
std::span<const MenuRow> mainSubmenuRows() { return kSubmenus; }
std::span<const MenuRow> mainMenuBarCommands() { return kCommands; }

QHash<QString, QAction*> buildMainMenu(QMenuBar* bar)
{
    QHash<QString, QAction*> actions;
    QHash<QString, QMenu*> menus;
    // A top menu's own action also goes into the hash under the menu's name, so a whole menu can
    // be looked up like an item.
    for (const MenuRow& m : kMenus) {
        QMenu* menu = bar->addMenu(QString::fromUtf8(m.caption));
        menu->setObjectName(QLatin1String(m.name));
        actions.insert(QLatin1String(m.name), namedAction(menu->menuAction(), m.name));
        menus.insert(QLatin1String(m.name), menu);
    }
    for (const MenuItemRow& item : kItems) {
        QMenu* menu = menus.value(QLatin1String(item.menu));
        if (item.submenu) {
            const QString sub = QLatin1String(item.submenu);
            // The contains check makes the submenu once. It lands where its first item would:
            // after "Очистить журнал событий" and before "Перезапуск устройства".
            if (!menus.contains(sub)) {
                for (const MenuRow& s : kSubmenus) {
                    if (sub == QLatin1String(s.name)) {
                        QMenu* submenu = menu->addMenu(QString::fromUtf8(s.caption));
                        submenu->setObjectName(sub);
                        actions.insert(sub, namedAction(submenu->menuAction(), s.name));
                        menus.insert(sub, submenu);
                    }
                }
            }
            menu = menus.value(sub);
        }
        // QHash::insert replaces an existing key, so a repeated name would keep only the later
        // action.
        actions.insert(QLatin1String(item.name), itemAction(menu, item.caption, item.name));
    }
    // Commands come last, so they sit after every menu on the bar.
    for (const MenuRow& c : kCommands)
        actions.insert(QLatin1String(c.name), itemAction(bar, c.caption, c.name));
    return actions;
}

} // namespace orbel::app
