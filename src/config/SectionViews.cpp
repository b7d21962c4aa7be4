/*
 * Declares the window parts that model views switch, as descriptors in a section of their own. The
 * section holds fixed panels and labels, one label per menu item built from a name and caption
 * table, and eight emergency-call panels that start disabled.
 */
#include "config/Field.h"
#include "config/Sections.h"

namespace orbel::config {

// Window parts the model views switch that hold no setting: the main window,
// its panels, page controls and menu items.
Section ViewsSection()
{
    std::vector<Descriptor> d{
        Field::label("MainWindow"),
        Field::group("MainPanel"),
        Field::group("InfoPanel").disabled(),
        Field::group("SIM2GroupBox").on("GSM > Параметры GPRS").caption(" SIM 2 "),
        Field::group("RTKTabSheet").on("GNSS").caption("RTK"),
        Field::group("GnssPageControl").on("GNSS").caption("Общие"),
        Field::label("ScanCANButton").on("CAN").caption("Сканировать шину").disabled(),
        Field::label("CANMemo").on("CAN").hint("Кадры, полученные при сканировании шины"),
    };
    const std::vector<std::pair<const char*, const char*>> menus{
        {"ConfigMenu", "Конфигурация"},
        {"ControlMenu", "Управление"},
        {"ReadDataMenu", "Считывание данных"},
        {"AnalysisMenu", "Анализ данных"},
        {"SettingsMenu", "Настройки"},
        {"FuelLimitsMenu", "Лимиты топлива"},
        {"ReadConfigMenuItem", "Считать из устройства"},
        {"WriteConfigMenuItem", "Загрузить в устройство"},
        {"ReadDataMenuItem", "Считывание данных"},
        {"FuelLimitsMenuItem", "Лимиты топлива"},
        {"TelemetryMenuItem", "Телеметрия"},
        {"ViewLogMenuItem", "Просмотр лога"},
        {"BalanceMenuItem", "Запрос баланса счета"},
        {"ClearEventLogMenuItem", "Очистить журнал событий"},
        {"ClearServer1QueueMenuItem", "Очистить корзину для сервера №1"},
        {"FirmwareMenuItem", "Обновление ПО"},
        {"RestartMenuItem", "Перезапуск устройства"},
        {"RestartGnssMenuItem", "Перезапуск модуля GNSS"},
        {"FormatFlashMenuItem", "Форматирование FLASH"},
        {"FormatSDCardMenuItem", "Форматировать SD Card"},
        {"UpdateRTKMenuItem", "обновление ПО модуля RTK"},
    };
    // Names are ASCII and read with fromLatin1, while captions are UTF-8 literals read with
    // fromUtf8.
    for (const auto& [name, caption] : menus)
        d.push_back(Field::label(QString::fromLatin1(name)).caption(QString::fromUtf8(caption)));
    // The emergency-call pages, usable only while the service is on (off at start-up).
    for (int n = 1; n <= 8; ++n)
        d.push_back(Field::group(QStringLiteral("ERAPanel") + QString::number(n)).disabled());
    return {QStringLiteral("views"), 0, std::move(d)};
}

} // namespace orbel::config
