#include "app/MainMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <array>

namespace orbel::app {

namespace {

constexpr std::array kMenus{
    MenuSpec{"FileConfig", "Конфигурация"},
    MenuSpec{"ControlMenu", "Управление"},
    MenuSpec{"ReadDataMenu", "Считывание данных"},
    MenuSpec{"AnalysisMenu", "Анализ данных"},
    MenuSpec{"FuelLimitsMenu", "Лимиты топлива"},
    MenuSpec{"SettingsMenu", "Настройки"},
};

constexpr std::array kSubmenus{
    MenuSpec{"UpdateSoftwareMenu", "Обновление ПО"},
};

constexpr std::array kCommands{
    MenuSpec{"Help1", "Руководство оператора"},
    MenuSpec{"DebugButton", "Debug"},
};

constexpr std::array kItems{
    MenuItemSpec{"FileConfig", nullptr, "ReadConfigItem", "Считать из устройства"},
    MenuItemSpec{"FileConfig", nullptr, "WriteConfigItem", "Загрузить в устройство"},
    MenuItemSpec{"FileConfig", nullptr, "OpenFileConfigItem", "Открыть из файла"},
    MenuItemSpec{"FileConfig", nullptr, "SaveFileConfigItem", "Сохранить в файл"},
    MenuItemSpec{"FileConfig", nullptr, "DefaultItem", "Значения по умолчанию"},

    MenuItemSpec{"ControlMenu", nullptr, "TelemetriaItem", "Телеметрия"},
    MenuItemSpec{"ControlMenu", nullptr, "ViewLogItem", "Просмотр лога"},
    MenuItemSpec{"ControlMenu", nullptr, "RequestBalanceItem", "Запрос баланса счета"},
    MenuItemSpec{"ControlMenu", nullptr, "CSDItem", "Подключиться по CSD"},
    MenuItemSpec{"ControlMenu", nullptr, "ClearBasket1Item", "Очистить корзину для сервера №1"},
    MenuItemSpec{"ControlMenu", nullptr, "ClearBasket2Item", "Очистить корзину для сервера №2"},
    MenuItemSpec{"ControlMenu", nullptr, "ClearEventLogItem", "Очистить журнал событий"},
    MenuItemSpec{"ControlMenu", "UpdateSoftwareMenu", "UpdateTerminalItem", "обновление ПО терминала"},
    MenuItemSpec{"ControlMenu", "UpdateSoftwareMenu", "UpdateGnssItem", "обновление ПО модуля GNSS"},
    MenuItemSpec{"ControlMenu", "UpdateSoftwareMenu", "UpdateRtkItem", "обновление ПО модуля RTK"},
    MenuItemSpec{"ControlMenu", nullptr, "RestartDeviceItem", "Перезапуск устройства"},
    MenuItemSpec{"ControlMenu", nullptr, "RestartGnssItem", "Перезапуск модуля GNSS"},
    MenuItemSpec{"ControlMenu", nullptr, "FormatFlashItem", "Форматирование FLASH"},
    MenuItemSpec{"ControlMenu", nullptr, "FormatSdItem", "Форматировать SD Card"},

    MenuItemSpec{"ReadDataMenu", nullptr, "ImagesItem", "Изображения"},
    MenuItemSpec{"ReadDataMenu", nullptr, "EventLogItem", "Журнал событий"},
    MenuItemSpec{"ReadDataMenu", nullptr, "AccelProfileItem", "Профиль ускорения"},
    MenuItemSpec{"ReadDataMenu", nullptr, "TrajectoryProfileItem", "Профиль траектории"},
    MenuItemSpec{"ReadDataMenu", nullptr, "RawMeasurementsItem", "Файл \"сырых\" измерений"},
    MenuItemSpec{"ReadDataMenu", nullptr, "EphemerisItem", "Считать файл эфемерид"},
    MenuItemSpec{"ReadDataMenu", nullptr, "ErrorLogItem", "Журнал ошибок"},

    MenuItemSpec{"AnalysisMenu", nullptr, "AccelProfViewerItem", "Профиль ускорения"},
    MenuItemSpec{"AnalysisMenu", nullptr, "EventLogViewerItem", "Журнал событий"},
    MenuItemSpec{"AnalysisMenu", nullptr, "SystemFormatItem", "Формат системы"},

    MenuItemSpec{"FuelLimitsMenu", nullptr, "FuelLimitsUploadItem", "Загрузить в устройство из файла"},
    MenuItemSpec{"FuelLimitsMenu", nullptr, "FuelLimitsDownloadItem", "Считать из устройства в файл"},

    MenuItemSpec{"SettingsMenu", nullptr, "UpdateSettingsItem", "Обновления"},
    MenuItemSpec{"SettingsMenu", nullptr, "ProxyItem", "Прокси-сервер"},
    MenuItemSpec{"SettingsMenu", nullptr, "StyleItem", "Изменить стиль"},
};

QAction* namedAction(QAction* action, const char* name)
{
    action->setObjectName(QLatin1String(name));
    return action;
}

} // namespace

std::span<const MenuSpec> mainMenuSpecs() { return kMenus; }
std::span<const MenuItemSpec> mainMenuItemSpecs() { return kItems; }
std::span<const MenuSpec> mainSubmenuSpecs() { return kSubmenus; }
std::span<const MenuSpec> mainMenuBarCommands() { return kCommands; }

QHash<QString, QAction*> buildMainMenu(QMenuBar* bar)
{
    QHash<QString, QAction*> actions;
    QHash<QString, QMenu*> menus;
    for (const MenuSpec& m : kMenus) {
        QMenu* menu = bar->addMenu(QString::fromUtf8(m.caption));
        menu->setObjectName(QLatin1String(m.name));
        actions.insert(QLatin1String(m.name), namedAction(menu->menuAction(), m.name));
        menus.insert(QLatin1String(m.name), menu);
    }
    for (const MenuItemSpec& item : kItems) {
        QMenu* menu = menus.value(QLatin1String(item.menu));
        if (item.submenu) {
            const QString sub = QLatin1String(item.submenu);
            if (!menus.contains(sub)) {
                for (const MenuSpec& s : kSubmenus) {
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
        actions.insert(QLatin1String(item.name), namedAction(menu->addAction(QString::fromUtf8(item.caption)), item.name));
    }
    for (const MenuSpec& c : kCommands)
        actions.insert(QLatin1String(c.name), namedAction(bar->addAction(QString::fromUtf8(c.caption)), c.name));
    return actions;
}

} // namespace orbel::app
