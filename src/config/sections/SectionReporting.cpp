/*
 * Describes the reporting block from byte 40 to byte 153. It covers send triggers by time,
 * distance and course, message content flags, vehicle data, odometer, radio mute and crash-profile
 * limits, speed thresholds and accelerometer settings. Most fields use the generic unsigned, bit,
 * text and scaled forms. Three helpers build the repeated shapes, and one custom coder handles the
 * accelerometer check box because it touches two bytes.
 */
#include "config/model/Field.h"
#include "config/model/NumberedControls.h"
#include "config/sections/Sections.h"
#include "config/model/SettingsModel.h"

namespace orbel::config {
namespace {

// Page paths; the profile path keeps its double space, and kLimits is a top-level page.
const QString kOutput = QStringLiteral("Общие > Выдача данных");
const QString kContent = QStringLiteral("ЭРА ГЛОНАСС > Параметры связи");
const QString kVehicle = QStringLiteral("ЭРА ГЛОНАСС > Параметры ТС");
const QString kLimits = QStringLiteral("Ограничения");
const QString kProfile = QStringLiteral("ЭРА ГЛОНАСС >  Профиль ускор.");

// The accelerometer check box is byte 144 and also bit 3 of the content byte 54.
bool EncodeAccelerometerControl(const Descriptor& d, EncodeContext& ctx)
{
    // Unchecked writes 0 and leaves byte 54 as it is. No check box in this list is bound to bit 3
    // of byte 54, so only this coder sets that bit here.
    const bool on = ctx.model.control(d.name).checked;
    ctx.image[std::size_t(d.offset)] = on ? 1 : 0;
    if (on)
        ctx.image[54] |= 0x08;
    return true;
}

void DecodeAccelerometerControl(const Descriptor& d, DecodeContext& ctx)
{
    // Only a stored 1 checks the box and any other value unchecks it; bit 3 of byte 54 is not read
    // back.
    ctx.model.setChecked(d.name, ctx.image[std::size_t(d.offset)] == 1);
}

// One-byte unsigned edit on the profile page for bytes 120 to 127. max is the ceiling, value
// serves as both default and exit value, and min may be std::nullopt. Callers that call on() again
// also supply a group; the three frequency fields do not.
Field Threshold(const QString& name, int offset, int max, const QString& value, std::optional<double> min)
{
    return std::move(Field::edit(name).uint(offset, 1).value(value).clamp(max).exit(value, min).on(kProfile));
}

// One-byte speed edit defaulting to 0 with the ZeroOrAtLeastMinimum exit rule. Its length limit
// follows the ceiling: 130 allows three digits and 40 allows two. Upper limits sit at 130 to 134
// and lower limits at 135 to 139, and only the first of each set stays enabled.
Field Speed(const QString& name, int offset, int max, int min, const QString& caption)
{
    return std::move(Field::edit(name)
                         .uint(offset, 1)
                         .value("0")
                         .clamp(max)
                         .exit("0", min)
                         .exitRule(ExitRule::ZeroOrAtLeastMinimum)
                         .maxLength(max >= 100 ? 3 : 2)
                         .on(kLimits, " Пороговые значения скоростей, км/ч ")
                         .caption(caption));
}

// Two-byte scaled edit at 140 or 142 with one decimal digit, default 20, and a spin from 0 to 20
// in steps of 0.1.
Field Acceleration(const QString& name, int offset, const QString& caption)
{
    return std::move(Field::edit(name)
                         .scaled(offset, 2, 1)
                         .value("20")
                         .filter(KeyFilter::Decimal)
                         .decimalClamp(100)
                         .exit("20", 0)
                         .spinButtons(0.1, 0, 20)
                         .on(kLimits, " Акселерометр ")
                         .caption(caption));
}

} // namespace

// Byte 53 holds the satellite detail bits 3 and 4, byte 54 the content flags, 94 the vehicle type
// and 95 the fuel bits 0 to 5. The VIN text fills 70 to 93 but accepts 17 typed characters.
Section ReportingSection()
{
    // Group box names, used as gates by the period edits below.
    const QString byTime = QStringLiteral("SendMessageTimeGroupBox");
    const QString byDistance = QStringLiteral("SendMessageDistanceGroupBox");
    const QString byCourse = QStringLiteral("SendMessageCourseGroupBox");
    const QString report = QStringLiteral("ReportMessageGroupBox");
    // Hint text shared by the two time period edits.
    const QString periodHint = QStringLiteral("Вводимое значение может иметь значение от 3 до 86000 секунд");
    // Group caption shared by the altitude flag at byte 52 and the content bits of byte 54.
    const QString content = QStringLiteral(" Состав передаваемых сообщений ");
    // Name of the group box stored at bit 0 of byte 54.
    const QString location = QStringLiteral("AddLocationDataGroupBox");
    // Group caption for the six fuel-type bits of byte 95.
    const QString fuel = QStringLiteral("Тип энергоносителя");

    // Bytes 40 and 44 are four-byte periods, each gated by its group box with WhenOff::Fallback
    // and a fallback text. The distance at 48 is two bytes passed through divide(10), with
    // ten-metre spin steps; course at 50 and report period at 51 are one byte each. The odometer
    // is at 96 and the radio mute delays at 110 and 112. Byte 145 holds two decimals in one byte,
    // so its ceiling 2,55 is stored as 255; 146 and 153 are plain one-byte values.
    return {QStringLiteral("reporting"), 40, {
        Field::groupBox(byTime).value(true).on(kOutput).caption(" По времени "),
        Field::edit("SendMessageIGNOnEdit").uint(40, 4).value("60").gated(byTime, WhenOff::Fallback, "5")
            .clamp(86400).exit("60", 5).on(kOutput, " По времени ").caption("Включено зажигание").unit("секунд")
            .hint(periodHint),
        Field::edit("SendMessageIGNOffEdit").uint(44, 4).value("300").gated(byTime, WhenOff::Fallback, "5")
            .clamp(86400).exit("300", 5).on(kOutput, " По времени ").caption("Выключено зажигание").unit("секунд")
            .hint(periodHint),
        Field::groupBox(byDistance).value(true).on(kOutput).caption(" По расcтоянию "),
        Field::edit("SendMessageDistanceTravelEdit").uint(48, 2).divide(10).value("100")
            .gated(byDistance, WhenOff::Fallback, "10").maxLength(4).clamp(10000)
            .exitRule(ExitRule::RoundDownToTen).spinButtons(10, 10, 2000)
            .on(kOutput, " По расcтоянию ").caption("Пройдено").unit("метров"),
        Field::groupBox(byCourse).value(true).on(kOutput).caption(" По курсу "),
        Field::edit("CourseEdit").uint(50, 1).value("10").gated(byCourse, WhenOff::Fallback, "20")
            .clamp(180).exit("10", 5).spinButtons(1, 5, 180).on(kOutput, " По курсу ").caption("Изменение курса на ")
            .unit("°").hint("Вводимое значение может иметь значение от 5 до 180 градусов"),
        Field::groupBox(report).value(true).on(kOutput).caption(" Отчетное сообщение "),
        Field::edit("ReportMessageEdit").uint(51, 1).value("24").gated(report, WhenOff::Fallback, "24")
            .clamp(240).exit("24", 1).on(kOutput, " Отчетное сообщение ").caption("Период выдачи, часы")
            .hint("Вводимое значение может иметь значение от 0 до 240 часов"),

        Field::check("TransmitAltitudeCheckBox").flag(52, FlagDecode::OneOrZero).on(kContent, content)
            .caption("передавать значение высоты над уровнем моря"),
        Field::check("SATCheckBox").bit(53, 3).gateWithoutDecode("NSCheckBox")
            .on(kContent, "доп. данные местоположения ").caption("видимые спутники"),
        Field::check("NSCheckBox").bit(53, 4).on(kContent, "доп. данные местоположения ").caption("используемые СНС"),
        Field::groupBox(location).bit(54, 0).on(kContent, content).caption("доп. данные местоположения "),
        Field::check("AnalogDigicCheckBox").bit(54, 1).on(kContent, content)
            .caption("аналоговые входы и дискретные выходы"),
        Field::check("ValueCounterInCheckBox").bit(54, 2).on(kContent, content).caption("значения счетных входов"),
        Field::check("StateDeviceCheckBox").bit(54, 4).on(kContent, content).caption("состояние терминала"),
        Field::check("LiquidLevelSensorCheckBox").bit(54, 6).on(kContent, content).caption("датчик топлива"),
        Field::check("PassengersCountersCheckBox").bit(54, 7).on(kContent, content).caption("счетчик пассажиров"),

        Field::edit("numberTC").text(70, 24).value("").filter(KeyFilter::Vin, 17).on(kVehicle).caption("VIN "),
        Field::combo("TypeTCComboBox", {
                " - не определен ", " - пассажирский (Class M1) ", " - автобус (Class M2) ",
                " - автобус (Class M3) ", " - легк.груз. машина (Class N1) ", " - тяж. груз. машина (Class N2) ",
                " - тяж. груз. машина (Class N3) ", " - мотоцикл (Class L1e) ", " - мотоцикл (Class L2e) ",
                " - мотоцикл (Class L3e) ", " - мотоцикл (Class L4e) ", " - мотоцикл (Class L5e) ",
                " - мотоцикл (Class L6e) ", " - мотоцикл (Class L7e)"})
            .choice(94).value(0).on(kVehicle).caption("Тип ТС ").hint("Тип транспортного средства"),
        Field::check("BenzinCheckBox").bit(95, 0).on(kVehicle, fuel).caption("бензин"),
        Field::check("DieselCheckBox").bit(95, 1).on(kVehicle, fuel).caption("дизель"),
        Field::check("GazCheckBox").bit(95, 2).on(kVehicle, fuel).caption("природный газ"),
        Field::check("PropaneCheckBox").bit(95, 3).on(kVehicle, fuel).caption("жидкий пропан"),
        Field::check("ElectroCheckBox").bit(95, 4).on(kVehicle, fuel).caption("электричество"),
        Field::check("HydrogenCheckBox").bit(95, 5).on(kVehicle, fuel).caption("водород"),

        Field::edit("OdometrEdit").uint(96, 2).value("3600").clamp(65000).exit("3600")
            .on(kLimits, " Одометр ").caption("Сохранять данные каждые").unit("секунд"),
        Field::edit("InstalRadioMuteEdit").uint(110, 2).value("500").clamp(5000).exit("500")
            .exitRule(ExitRule::RoundToEvenHundred).on(kProfile, " Радио mute ")
            .caption("Задержка между установкой сигнала радио mute и началом проигрывания звука"),
        Field::edit("RemovRadioMuteEdit").uint(112, 2).value("500").clamp(5000).exit("500")
            .exitRule(ExitRule::RoundToEvenHundred).on(kProfile, " Радио mute ")
            .caption("Задержка между снятием сигнала радио mute и окончанием проигрывания звука"),
        Threshold("TimeRecordInfoDTPEdit", 120, 250, "250", std::nullopt).on(kProfile, " Профиль ускорения ")
            .caption("Время записи информации о профиле ускорения при ДТП"),
        Threshold("LenCountRecordDTPEdit", 121, 5, "5", 1).clamp(5, 1).maxLength(1).on(kProfile, " Профиль ускорения ")
            .caption("Продолжительность одного отсчета при записи профиля ускорения при ДТП"),
        Field::edit("TimeRecordInfoBeforeDTPEdit").uint(122, 2).value("20000").resetTo("2000").clamp(20000)
            .exit("20000").on(kProfile, " Профиль ускорения ")
            .caption("Время записи информации о профиле ускорения для предыстории ДТП"),
        Threshold("TimeRecordInfoAfterDTPEdit", 124, 100, "100", 5).on(kProfile, " Профиль ускорения ")
            .caption("Продолжительность одного отсчета при записи профиля ускорения для предыстории ДТП"),
        Threshold("ValueFreqOnIGNEdit", 125, 12, "6", 2).unit("за час")
            .caption("Частота прерывания режима навигации, при которой формируется признак \"нестабильная навигация\""),
        Threshold("ValueFreqIPEdit", 126, 60, "30", 2).unit("за час")
            .caption("Частота прерывания/восстановления IP соединения, при которой формируется признак \"нестабильная связь\""),
        Threshold("ValueFreqNetWorkEdit", 127, 12, "3", 2).unit("за час")
            .caption("Частота, при которой формируется признак \"нестабильная регистрация в сети сотовой связи\""),

        Speed(kValueSpeedUpEdit(1), 130, 130, 20, "верхние значения 1").value("110").exit("110", 20)
            .exitRule(ExitRule::None),
        Speed(kValueSpeedUpEdit(2), 131, 130, 20, "верхние значения 2").disabled(),
        Speed(kValueSpeedUpEdit(3), 132, 130, 20, "верхние значения 3").disabled(),
        Speed(kValueSpeedUpEdit(4), 133, 130, 20, "верхние значения 4").disabled(),
        Speed(kValueSpeedUpEdit(5), 134, 130, 20, "верхние значения 5").disabled(),
        Speed(kValueSpeedDownEdit(1), 135, 40, 5, "нижние значения 1"),
        Speed(kValueSpeedDownEdit(2), 136, 40, 5, "нижние значения 2").disabled(),
        Speed(kValueSpeedDownEdit(3), 137, 40, 5, "нижние значения 3").disabled(),
        Speed(kValueSpeedDownEdit(4), 138, 40, 5, "нижние значения 4").disabled(),
        Speed(kValueSpeedDownEdit(5), 139, 40, 5, "нижние значения 5").disabled(),

        Acceleration("ValueSharpAccelerationEdit", 140, "Пороговое значение признака \"резкий разгон\""),
        Acceleration("ValueHeavyBrakingEdit", 142, "Пороговое значение признака \"резкое торможение\""),
        Field::check("FuncControlAcceleromCheckBox").custom(144, 1, EncodeAccelerometerControl,
                                                            DecodeAccelerometerControl)
            .value(true).on(kLimits, " Акселерометр ").caption("Контроль данных акселерометра"),
        Field::edit("TimeFactMoveEdit").scaled(145, 1, 2).value("0,3").filter(KeyFilter::Decimal)
            .decimalClamp(2.55, 0.01).exit("0,3", 0.01).spinButtons(0.01, 0.01, 2.55)
            .on(kLimits, " Акселерометр ").caption("Время определения факта движения").unit("секунд"),
        Field::edit("TimeFactStoppedEdit").uint(146, 1).value("10").clamp(255).exit("10", 1).spinButtons(1, 1, 255)
            .on(kLimits, " Акселерометр ").caption("Время определения факта остановки").unit("секунд"),
        Field::spin("ValueSensorAngleSpinEdit").number(153, 1).value(15).spinButtons(1, 5, 60, false)
            .on(kLimits, " Акселерометр ").caption("Пороговое значение срабатывания датчика угла наклона ТС")
            .unit("град"),
    }};
}

} // namespace orbel::config
