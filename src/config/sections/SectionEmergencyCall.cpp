/*
 * Builds the emergency-call settings section as a list of field descriptors, each tying a form
 * control to bytes of the configuration image from offset 1530 and to the page and group it sits
 * on. Small helpers stamp out the repeated row shapes: acceleration thresholds stored times ten,
 * measurement times, and hidden one-byte timings. Each row then differs only in name, offset and
 * defaults. The service switch at byte 1530 has a custom decoder that passes whether that byte is
 * 1 to ShowEmergencyService. AddNetworkList appends the black list of networks last, from byte
 * 1597.
 */
#include "config/sections/CompositeFields.h"
#include "config/sections/EmergencyRules.h"
#include "config/model/Field.h"
#include "config/model/NumberedControls.h"
#include "config/sections/Sections.h"
#include "config/model/SettingsModel.h"

namespace orbel::config {
namespace {

const QString kCall = QStringLiteral("ЭРА ГЛОНАСС > Настройки вызова");
const QString kSensor = QStringLiteral("ЭРА ГЛОНАСС > Параметры ДА");
const QString kBlackList = QStringLiteral("ЭРА ГЛОНАСС > Черный список");
const QString kThresholds = QStringLiteral(" Пороговые значения для определения факта ДТП ");
// kThresholds keeps its surrounding spaces and both ignition group paths are built from it, so
// editing it changes the group path of every threshold and measurement-time row.
const QString kIgnitionOn = kThresholds + QStringLiteral(" > зажигание включено");
const QString kIgnitionOff = kThresholds + QStringLiteral(" > зажигание выключено");

// Only 1 switches the service on. The pages follow the decoded switch: a
// caption saying "on" over disabled pages would mislead.
void DecodeServiceButton(const Descriptor& d, DecodeContext& ctx)
{
    // Reads the raw byte: any value other than exactly 1, such as 2 or 255, is treated as off.
    ShowEmergencyService(ctx.model, ctx.image[std::size_t(d.offset)] == 1);
}

// Whole numbers typed, stored times ten; `column` is the ignition state's group.
Field Threshold(const QString& name, int offset, const QString& value, const QString& column, const QString& caption)
{
    // Each threshold takes two bytes, so the axes of one ignition state sit at 1535, 1537 and
    // 1539. Typing 80 stores 800, and the 240 cap gives at most 2400, well within two bytes.
    return std::move(Field::edit(name).scaled(offset, 2, 1).value(value).clamp(240).exit(value, 20)
                         .on(kSensor, column).caption(caption));
}

Field MeasureTime(const QString& name, int offset, const QString& column)
{
    // Two-byte unsigned time per ignition state, default 1 and capped at 100, placed in the same
    // column group as that state's thresholds.
    return std::move(Field::edit(name).uint(offset, 2).value("1").clamp(100).exit("1", 1).on(kSensor, column)
                         .caption("Время измерения ускорения").unit("миллисекунд"));
}

// Hidden timings without a range rule of their own: kept within the byte.
Field HiddenTiming(const QString& name, int offset, const QString& value, const QString& caption)
{
    // One byte each, so the 255 cap is the largest value the field can hold. The row is hidden on
    // the page but still encoded.
    return std::move(Field::edit(name).uint(offset, 1).value(value).clamp(255).hidden().on(kCall).caption(caption));
}

} // namespace

// Offsets run on from 1530: flag bytes, two-byte times and thresholds, one-byte call timings, then
// two 16-byte phone texts at 1565 and 1581, which end where the network list starts at 1597.
Section EmergencyCallSection()
{
    const QString attempts = QStringLiteral(" Число попыток дозвона при Экстренном Вызове");
    const QString stop = QStringLiteral("кнопки Дополнительные Функции");
    // Both crash-sensor radios share the group "CrashSensor", but each keeps its own byte (1531,
    // 1532), decoded as on when non-zero. The press-time edit defaults to 2000 and caps at 5000,
    // with an exit rule rounding to an even hundred. TimeRegistrationAfteEndCallEdit starts at 1
    // but resets to 0. The two phone fields take 16 bytes while admitting 15 typed characters.
    std::vector<Descriptor> d = {
        Field::toggleButton("ERAButton", {kForbidEmergencyCaption, kAllowEmergencyCaption}).custom(1530, 1, EncodeToggle, DecodeServiceButton)
            .handledBy(EmergencyButtonRule())
            .value(kAllowEmergencyCaption).on(kCall),
        Field::radio("UseInAccelerometerRadioButton", "CrashSensor").flag(1531, FlagDecode::NonZero).value(false)
            .on(kSensor).caption("для определения события аварии использ. встроенный измеритель ускорения"),
        Field::radio("ExternalSensorRadioButton", "CrashSensor").flag(1532, FlagDecode::NonZero).value(true)
            .on(kSensor).caption("для определения события аварии использ. внешний датчик в автомобиле"),
        Field::edit("TimePressEmergencyCallEdit").uint(1533, 2).value("2000").clamp(5000).exit("500", 500)
            .exitRule(ExitRule::RoundToEvenHundred).on(kSensor)
            .caption("Для инициации Экстренного Вызова удерживать кнопку в течение").unit("миллисекунд"),
        Threshold("PorogDAOnIGN_XEdit", 1535, "80", kIgnitionOn, "Пороговое значение ускорения по оси Х"),
        Threshold("PorogDAOnIGN_YEdit", 1537, "100", kIgnitionOn, "Пороговое значение ускорения по оси Y"),
        Threshold("PorogDAOnIGN_ZEdit", 1539, "50", kIgnitionOn, "Пороговое значение ускорения по оси Z"),
        MeasureTime("TimeMeasuredAccelerationIGNOnEdit", 1541, kIgnitionOn),
        Threshold("PorogDAOffIGN_XEdit", 1543, "80", kIgnitionOff, "Пороговое значение ускорения по оси Х"),
        Threshold("PorogDAOffIGN_YEdit", 1545, "100", kIgnitionOff, "Пороговое значение ускорения по оси Y"),
        Threshold("PorogDAOffIGN_ZEdit", 1547, "50", kIgnitionOff, "Пороговое значение ускорения по оси Z"),
        MeasureTime("TimeMeasuredAccelerationIGNOffEdit", 1549, kIgnitionOff),

        HiddenTiming("TimeSignalEndCallEdit", 1551, "60", "Длительность сигнала завершения звонка"),
        HiddenTiming("TimeSignalINVITATIONEdit", 1552, "2", "Длительность сигнала INVITATION"),
        HiddenTiming("TimeSENDMSGEdit", 1553, "2", "Период сообщения SEND MSG"),
        HiddenTiming("TimeALACKEdit", 1554, "2", "Период AL-ACK"),
        HiddenTiming("MaxTimeMSDEdit", 1555, "20", "Максимальная длительность передачи MSD"),
        Field::edit("TimeRegistrationAfteEndCallEdit").uint(1556, 1).value("1").resetTo("0").clamp(12).exit("1", 1)
            .on(kCall).caption("Длительность регистрации в сети после завершения звонка со стороны PSAP"),
        Field::edit("TimeAfterEndCallAvtoAnswerEdit").uint(1557, 2).value("300").clamp(720).exit("300", 60).on(kCall)
            .caption("Автоматически отвечать на звонки после Экстренного Вызова в течение").unit("минут"),
        Field::edit("TimeEndRegistrationGSMEdit").uint(1559, 1).value("12").clamp(12).exit("12", 1).on(kCall)
            .caption("Длительность регистрации в сети после завершения Экстренного Вызова").unit("часов"),
        Field::edit("AllTimeEmeregencyCallEdit").uint(1560, 1).value("0").clamp(60).on(kCall)
            .caption("Время дозвона при Экстренном Вызове").unit("минут"),
        Field::edit("NumberAttemptsAutoInitCallEdit").uint(1561, 1).value("3").clamp(10).exit("3").on(kCall, attempts)
            .caption("- инициированном автоматически"),
        Field::edit("NumberAttemptsManualInitCallEdit").uint(1562, 1).value("3").clamp(10).exit("3", 1)
            .on(kCall, attempts).caption("- инициированном вручную"),
        Field::check("AvtoCallMustEndCheckBox").flag(1563, FlagDecode::NonZero).value(true).on(kCall, stop)
            .caption("- инициированный автоматически"),
        Field::check("ManualCallMustEndCheckBox").flag(1564, FlagDecode::NonZero).value(true).on(kCall, stop)
            .caption("- инициированный вручную"),
        Field::edit("TelephoneNumberEmeregencyCalEdit").text(1565, 16).value("").filter(KeyFilter::Phone, 15)
            .on(kCall).caption("Телефонный номер центра обслуживания звонков"),
        Field::edit("TelephoneNumberSendMNDEdit").text(1581, 16).value("").filter(KeyFilter::Phone, 15).on(kCall)
            .caption("Телефонный номер для отправки SMS с МНД"),
    };
    // Appends the MCC/MNC edits named by kMCCBLEdit and kMNCBLEdit, starting at byte 1597 on the
    // black-list page under the given group caption.
    AddNetworkList(d, kMCCBLEdit, kMNCBLEdit, 1597, kBlackList,
                   QStringLiteral(" Сети, в которых услуга Экстренного Вызова не предоставляется"));
    // The section's base offset matches the first descriptor's byte, 1530.
    return {QStringLiteral("emergency call"), 1530, std::move(d), nullptr};
}

} // namespace orbel::config
