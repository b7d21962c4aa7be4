/*
 * Describes the security block at bytes 3500 and 3501. Bits 0 to 7 of 3500 are eight alarm-input
 * check boxes, the first fixed to the ignition input. Bits 0 to 2 of 3501 are three alarm actions,
 * all checked by default.
 */
#include "config/model/Field.h"
#include "config/model/NumberedControls.h"
#include "config/sections/Sections.h"

namespace orbel::config {

Section SecuritySection()
{
    const QString page = QStringLiteral("Общие > Режимы");
    const QString inputs = QStringLiteral(" Режим охраны  > Тревожные входы");
    const QString actions = QStringLiteral(" Режим охраны  > Действия по срабатыванию");
    std::vector<Descriptor> d{
        // Read-only in the form: only a decoded image can clear it.
        Field::check("ControlSecurityDigInIGNCheckBox").bit(3500, 0).value(true).on(page, inputs).caption("DIN_IGN")
            .disabled(),
    };
    // DIN n maps to bit n, so DIN1 to DIN7 fill bits 1 to 7 after the ignition bit.
    for (int n = 1; n <= 7; ++n)
        d.push_back(Field::check(kControlSecurityDigInCheckBox(n)).bit(3500, n).on(page, inputs)
                        .caption("DIN" + QString::number(n)));
    d.push_back(Field::check("SendWarningSMSCheckBox").bit(3501, 0).value(true).on(page, actions)
                    .caption("Отправить SMS сообщение"));
    d.push_back(Field::check("ActivateBlockingCheckBox").bit(3501, 1).value(true).on(page, actions)
                    .caption("Активировать блокировку"));
    d.push_back(Field::check("ActivateAdditionalChannelCheckBox").bit(3501, 2).value(true).on(page, actions)
                    .caption("Активировать дополнительный канал"));
    return {QStringLiteral("security"), 3500, std::move(d)};
}

} // namespace orbel::config
