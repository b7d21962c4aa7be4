/*
 * Describes the settings held in image bytes 1460 to 1502. On the special-modes page these are the
 * testing, workshop and self-test timers. On the general modes page they are the sleep, service,
 * periodic power, economy and transport settings. Each entry ties a control name to an explicit
 * offset and byte width, a default, limits, a page with a group, and a caption. Two local helpers
 * build the repeated shapes: an unsigned edit with a ceiling and an optional floor, and a one-byte
 * scaled voltage edit.
 */
#include "config/model/Field.h"
#include "config/sections/Sections.h"

namespace orbel::config {
namespace {

// Page paths; each field names one of these two together with a group caption.
const QString kSpecial = QStringLiteral("ЭРА ГЛОНАСС > Спецрежимы");
const QString kModes = QStringLiteral("Общие > Режимы");

// Builds a one- or two-byte unsigned edit. Despite the default, callers pass metres, hours or
// seconds as the unit where needed. max goes to clamp, while value and the optional min go to
// exit; callers that give no minimum pass std::nullopt.
Field Minutes(const QString& name, int offset, int width, const QString& value, double max,
              std::optional<double> min, const QString& page, const QString& group, const QString& caption,
              const QString& unit = QStringLiteral("минут"))
{
    // The builder chain runs on a temporary; std::move hands the finished field to the return
    // value instead of copying it.
    return std::move(Field::edit(name).uint(offset, width).value(value).clamp(max).exit(value, min).on(page, group)
                         .caption(caption).unit(unit));
}

// Builds a one-byte scaled edit on the general modes page with a decimal key filter and a decimal
// ceiling. min is passed to exit, and the unit is always volts.
Field Voltage(const QString& name, int offset, const QString& value, double max, double min, const QString& group,
              const QString& caption)
{
    return std::move(Field::edit(name).scaled(offset, 1, 1).value(value).filter(KeyFilter::Decimal).decimalClamp(max)
                         .exit(value, min).on(kModes, group).caption(caption).unit("В"));
}

} // namespace

Section ModesSection()
{
    // Group captions keep their padding spaces. Each literal is reused so that every field of one
    // group carries identical text.
    const QString testing = QStringLiteral(" Тестирование ");
    const QString service = QStringLiteral(" Автосервис ");
    const QString selfTest = QStringLiteral(" Самотестирование ");
    const QString active = QStringLiteral(" Активный режим ");
    // Offsets are contiguous, and each must start where the previous field's width ends. For
    // example, 1463 is two bytes, so the phone text begins at 1465 and its 16 bytes end at 1480;
    // widening a field means moving every later offset. Bytes 1496 and 1497 hold the GNSS and GSM
    // flags: bit 0 for the active group, bit 1 for sleep and bit 2 for economy.
    return {QStringLiteral("modes"), 1460, {
        Minutes("StoppedRegistrationEdit", 1460, 1, "5", 10, std::nullopt, kSpecial, testing,
                "Прекращать регистрацию в сети при отсутствии команды тестирования через"),
        Minutes("HoldRegistrationEdit", 1461, 1, "0", 30, std::nullopt, kSpecial, testing,
                "Проводить последующую регистрацию в сети не ранее чем через"),
        Minutes("TimeAvtoOffTestEdit", 1462, 1, "5", 10, 2, kSpecial, testing,
                "Выход из режима тестирования при отсутствии обмена данными через"),
        Minutes("DistanceOffTestEdit", 1463, 2, "300", 500, 5, kSpecial, testing,
                "Выход из режима тестирования при удалении на", "метров"),
        Field::edit("TelephoneNumberForTestERAEdit").text(1465, 16).value("").filter(KeyFilter::Phone, 16)
            .on(kSpecial, testing).caption("Телефонный номер для тестовых звонков ЭРА"),
        // No range rule of its own: kept within the byte.
        Field::edit("IntervalMeterAlarmTestModeEdit").uint(1481, 1).value("10").clamp(255).hidden()
            .on(kSpecial, testing).caption("Интервал тревожного счетчика в режиме тестирования").unit("минут"),
        Minutes("DistanceOffAvtoServiceEdit", 1482, 2, "300", 1000, 10, kSpecial, service,
                "Выход из режима \"автосервис\" при удалении на", "метров"),
        Minutes("IntervalInternalTestingEdit", 1484, 1, "0", 48, std::nullopt, kSpecial, selfTest,
                "Интервал проведения внутреннего тестирования", "часов"),
        Minutes("TimeTerminalRegistredEdit", 1485, 2, "0", 3600, std::nullopt, kSpecial, selfTest,
                "Прекратить регистрацию в сети после передачи результатов самотестирования через", "секунд"),

        Minutes("TimeGoSleepModeEdit", 1487, 1, "0", 120, std::nullopt, kModes, " Спящий режим (переход в режим) ",
                "Отсутствие движения в течение")
            .hint("Вводимое значение может иметь значение от 0 до 120 минут"),
        Minutes("MinimalSpeedOffServiceModeEdit", 1488, 1, "10", 20, 5, kModes, " Сервисный режим (выход из режима) ",
                "Скорость", "км/ч в течение"),
        Minutes("TimeOffServiceModeEdit", 1489, 1, "5", 10, 1, kModes, " Сервисный режим (выход из режима) ", ""),
        Minutes("TimeEnableGNSSEdit", 1490, 2, "50", 1440, 5, kModes, " Периодическое включение GNSS", "каждые",
                "минут на"),
        Minutes("MaxTimeEnableGNSSEdit", 1492, 1, "10", 15, 5, kModes, " Периодическое включение GNSS", ""),
        Minutes("TimeEnableGSMEdit", 1493, 2, "50", 1440, 5, kModes, " Периодическое включение GSM", "каждые",
                "минут на"),
        Minutes("MaxTimeEnableGSMEdit", 1495, 1, "10", 15, 5, kModes, " Периодическое включение GSM", ""),
        Field::check("GNSSActiveModeCheckBox").bit(1496, 0).on(kModes, active).caption("GNSS"),
        Field::check("GNSSSleepModeCheckBox").bit(1496, 1).on(kModes, " Спящий режим (переход в режим) ").caption("GNSS"),
        Field::check("GNSSEconomicModeCheckBox").bit(1496, 2).on(kModes, " Режим экономии энергии (переход в режим)")
            .caption("GNSS"),
        Field::check("GSMActiveModeCheckBox").bit(1497, 0).on(kModes, active).caption("GSM"),
        Field::check("GSMSleepModeCheckBox").bit(1497, 1).on(kModes, " Спящий режим (переход в режим) ").caption("GSM"),
        Field::check("GSMEconomicModeCheckBox").bit(1497, 2).on(kModes, " Режим экономии энергии (переход в режим)")
            .caption("GSM"),
        Voltage("BoardVoltageEconomModeEdit", 1498, "11", 24, 11, " Режим экономии энергии (переход в режим)",
                "при напряжении бортовой сети менее"),
        Minutes("TimeUPBoardVoltageEconomModeEdit", 1499, 1, "30", 60, std::nullopt, kModes,
                " Режим экономии энергии (переход в режим)", "Переход в режим через ")
            .spinButtons(1, 1, 60),
        Voltage("AKBVoltageEconomModeEdit", 1500, "8", 10, 5, " Режим экономии энергии 2 (переход в режим)",
                "при напряжение АКБ менее"),
        Minutes("TimeUPAKBVoltageEconomModeEdit", 1501, 1, "1", 20, std::nullopt, kModes,
                " Режим экономии энергии 2 (переход в режим)", "Переход в режим через ")
            .spinButtons(1, 1, 20).notReset().hidden(),
        Field::spin("TimeOffIGNSpinEdit").number(1502, 1).value(2).spinButtons(1, 1, 10)
            .on(kModes, " Транспортный режим ").caption("Выключать GSM через ").unit("минут после выкл. зажигания"),
    }, nullptr};
}

} // namespace orbel::config
