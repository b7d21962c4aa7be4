/*
 * Declares the GSM section from byte 170: SIM access points, two telematic server addresses, ping
 * and reconnection timing, and the protocol choice. It also holds the GSM white list, voice and
 * SMS settings, and SIM balance checks. AddAccessPoint and AddServer each emit a main control with
 * a custom codec over a block, plus joined part controls, so one encoder writes each block. SIM
 * 1's items sit from 170, SIM 2's access point at 640 and its server at 715, and the send-to-both
 * check ends at 747. The ping check, the SMS-lifetime check and the balance group take no bytes
 * here; other fields are gated on them.
 */
#include "config/sections/CompositeFields.h"
#include "config/sections/EmergencyRules.h"
#include "config/io/Encodings.h"
#include "config/model/Field.h"
#include "config/model/NumberedControls.h"
#include "config/sections/Sections.h"
#include "config/model/SettingsModel.h"

namespace orbel::config {
namespace {

const QString kGprs = QStringLiteral("GSM > Параметры GPRS");
const QString kLink = QStringLiteral("GSM > Параметры связи");
const QString kEraLink = QStringLiteral("ЭРА ГЛОНАСС > Параметры связи");
const QString kWhiteList = QStringLiteral("ЭРА ГЛОНАСС > Белый список");

// Written when the first list entry is selected; any other index writes 0.
constexpr std::uint32_t kRussianLanguageCode = 95;

bool EncodeLanguage(const Descriptor& d, EncodeContext& ctx)
{
    // Uses the descriptor's width, four bytes at 622..625.
    WriteUnsigned(ctx.image, d.offset, d.width, ctx.model.index(d.name) == 0 ? kRussianLanguageCode : 0);
    return true;
}

// The list has a single entry, which decoding keeps selected.
void DecodeLanguage(const Descriptor& d, DecodeContext& ctx)
{
    // The stored bytes are not read; the index is always set to 0.
    ctx.model.setIndex(d.name, 0);
}

// One 64-byte block holds APN, login and password. The APN allows 31 characters and the others 15
// each, 61 in all. For SIM 1 the block spans 170–233, so the first server begins at 234.
void AddAccessPoint(std::vector<Descriptor>& out, int sim, int offset)
{
    const QString group = QStringLiteral(" SIM %1 ").arg(sim);
    const QString apn = kAccessPointEdit(sim);
    const QString login = kAccessPointLoginEdit(sim);
    const QString password = kAccessPointPasswordEdit(sim);
    // The APN owns the block through EncodeAccessPoint and joins login and password, which are
    // declared only as parts of it.
    out.push_back(Field::edit(apn).custom(offset, 64, EncodeAccessPoint, DecodeAccessPoint).joining({login, password})
                      .value("internet").filter(KeyFilter::AccessPoint, 31).on(kGprs, group)
                      .caption("Точка доступа (APN)"));
    out.push_back(Field::edit(login).part(offset, 64).value("").filter(KeyFilter::Login, 15).on(kGprs, group)
                      .caption("Логин"));
    out.push_back(Field::edit(password).part(offset, 64).value("").filter(KeyFilter::Login, 15).on(kGprs, group)
                      .caption("Пароль"));
}

// A 32-byte address field encoded by the IP mask, with the port mask joined as a part; server 1's
// field (234–265) ends just before the ping interval at 266.
void AddServer(std::vector<Descriptor>& out, int server, int offset, const QString& group)
{
    const QString ip = kServerAddressMaskEdit(server);
    const QString port = kServerPortMaskEdit(server);
    out.push_back(Field::mask(ip).custom(offset, 32, EncodeServerAddress, DecodeServerAddress).joining({port})
                      .value(kEmptyIpMask).capGroups(kMaxOctet).on(kGprs, group).caption("IP"));
    out.push_back(Field::mask(port).part(offset, 32).value(kEmptyPortMask).capGroups(kMaxPort).on(kGprs, group).caption("порт"));
}

} // namespace

Section GsmSection()
{
    std::vector<Descriptor> d;
    AddAccessPoint(d, 1, 170);
    AddServer(d, 1, 234, QStringLiteral("Телематический сервер 1"));
    const QString ping = QStringLiteral("PingServerCheckBox");
    // The roaming check uses inverted(269), so its stored byte is the opposite of the tick. The
    // ping interval keeps its value when the ping check is off. The method list ends with an empty
    // third entry. Attempt counts and waits are one byte each, clamped at 10, 20 or 5.
    d.insert(d.end(), {
        Field::check(ping).value(true).on(kGprs).caption("Поддерживать соединение с сервером"),
        Field::spin("IntervalPingSpinEdit").number(266, 2).value(90).gated(ping, WhenOff::Keep)
            .spinButtons(1, 5, 3600).on(kGprs).caption("Интервал передачи пинга").unit("секунд"),
        Field::check("SendCurrentStateCheckBox").flag(268, FlagDecode::One).value(true).on(kGprs)
            .caption("Передавать вместо пинга, сообщение о текущем состоянии"),
        Field::check("EnableGPRSRoumingSIM1CheckBox").inverted(269).value(true).on(kGprs, " SIM 1 ")
            .caption("Запретить GPRS в роуминге"),
        Field::combo("ProtokolComboBox", {"EGTS", "ORBEL-Track"}).choice(270).value(1).onChange(ProtocolRule()).on(kGprs)
            .caption("Протокол обмена с телематическим сервером"),
        Field::combo("MethodUseServicesComboBox", {"- с подтверждением  ", "- простой метод", ""}).choice(271)
            .value(1).on(kEraLink).caption("Метод использования услуг"),
        Field::spin("MinimalRecordSpinEdit").number(272, 1).value(1).spinButtons(1, 1, 25).hidden().on(kGprs)
            .caption("Минимальное количество записей в пакете данных"),
        Field::edit("TimeAttemptConnectEdit").uint(338, 2).value("30").clamp(255).exit("30", 1).on(kGprs)
            .caption("Время между попытками установить соединение с сервером").unit("минут"),
        Field::edit("NumberAttemptsConnectionEdit").uint(340, 1).value("5").clamp(10).exit("5", 2).on(kGprs)
            .caption("Количество попыток установления соединения с сервером"),
        Field::edit("TimeWaitFromServerEdit").uint(341, 1).value("5").clamp(20).exit("5", 5).disabled().on(kGprs)
            .caption("Время ожидания подтверждения на отправленный пакет").unit("секунд"),
        Field::edit("NumberAttemptsResendPacketsEdit").uint(342, 1).value("3").clamp(5).exit("3", 1).maxLength(1)
            .disabled().on(kGprs).caption("Количество попыток повторной отправки неподтверждённого пакета"),
        Field::toggleButton("WhiteListButton", {"Включена", "Отключена"})
            .custom(343, 1, EncodeToggle, DecodeToggleNonZero).value("Включена").on(kWhiteList)
            .caption("Функция использования \"белый список\" сетей GSM"),
    });
    // White list of networks from byte 344, added with no group caption.
    AddNetworkList(d, kMCCEdit, kMNCEdit, 344, kWhiteList, {});

    const QString voice = QStringLiteral(" Голосовая связь ");
    // Audition decodes with OneOrZero, while the two track bars store 0..10 in one byte each.
    d.insert(d.end(), {
        Field::check("ModeAuditionCheckBox").flag(484, FlagDecode::OneOrZero).value(false).on(kLink)
            .caption("Режим прослушивания"),
        Field::trackBar("RegMicrophTrackBar").number(485, 1).value(10).spinButtons(1, 0, 10, false).on(kLink)
            .caption("Чувствительн. микрофона"),
        Field::trackBar("RegDinamikTrackBar").number(486, 1).value(10).spinButtons(1, 0, 10, false).on(kLink)
            .caption("Громкость динамика"),
    });
    const QString allowed =
        voice + QStringLiteral(" > Телефонные номера, с которых разрешен прием входящих вызовов и SMS");
    // Five 16-byte numbers at 487, 503, 519, 535 and 551; the last ends at 566, just before the
    // ring count at 567.
    for (int n = 1; n <= 5; ++n)
        d.push_back(Field::edit(kEnablePhoneNumberEdit(n)).text(487 + 16 * (n - 1), 16)
                        .value("").filter(KeyFilter::Phone, 15).on(kLink, allowed)
                        .caption(QStringLiteral("№%1").arg(n)));
    const QString sms = QStringLiteral("SMSGroupBox");
    const QString lifetime = QStringLiteral("TimeLiveSMSComandСheckBox");
    const QString balance = QStringLiteral("BalansGroupBox");
    // The SMS password is four digits at 617–620 and the language code takes 622–625. The balance
    // code takes ten bytes from 626, with 9 characters allowed. The balance period decodes its
    // gate from the balance group and keeps its value when that group is off.
    d.insert(d.end(), {
        Field::edit("NumberRingsEdit").uint(567, 1).value("3").clamp(10).exit("3").on(kLink, voice)
            .caption("Количество гудков до автоответа (0 - автоответ отключен)"),
        Field::edit("TelephoneNumberOutCallEdit").text(568, 16).value("").filter(KeyFilter::Phone, 15)
            .on(kLink, voice).caption("Телефонный номер для совершения исходящего вызова"),
        Field::groupBox(sms).flag(584, FlagDecode::One).value(true).on(kLink).caption(" SMS "),
        Field::edit("TelephoneNumberForSendSMSEdit").text(585, 16).value("").filter(KeyFilter::Phone, 16)
            .on(kLink, " SMS ").caption("Номер сервера"),
        Field::edit("TelephoneNumberForSendSMSWarningEdit").text(601, 16).value("").filter(KeyFilter::Phone, 16)
            .on(kLink, " SMS ").caption("Номер для отправки тревожных сообщений"),
        Field::mask("ParolSMSMaskEdit").digits(617, 4).value("6281").on(kLink, " SMS ").caption("Пароль"),
        Field::check(lifetime).value(false).on(kLink, " SMS ").caption("Учитывать время жизни SMS-команд"),
        Field::edit("TimeLiveSMSComandEdit").uint(621, 1).value("5").gated(lifetime, WhenOff::Keep).clamp(255)
            .on(kLink, " SMS ").unit("минут"),
        Field::combo("LanguageVoiceCommunicationComboBox", {" - русский"}).custom(622, 4, EncodeLanguage, DecodeLanguage)
            .value(0).on(kEraLink).caption("Язык для голосового общения"),
        Field::groupBox(balance).value(false).on(kLink).caption(" Включить проверку баланса SIM "),
        Field::label("CodeCheckBalanceLabel").on(kLink, " Включить проверку баланса SIM ")
            .caption("Код для проверки баланса лицевого счета SIM-карты"),
        Field::edit("CodeCheckBalanceSIM1Edit").text(626, 10).value("").filter(KeyFilter::None, 9)
            .on(kLink, " Включить проверку баланса SIM ").caption("SIM №1"),
        Field::spin("PeriodCheckBalanceSpinEdit").number(636, 1).value(0).decodesGate(balance, WhenOff::Keep)
            .spinButtons(1, 0, 255).on(kLink, " Включить проверку баланса SIM ")
            .caption("Период проверки баланса SIM-карты, часы"),
        // Hundredths in 16 bits: the edit stops at 655,35, the most the field holds.
        Field::edit("ValueBalanceSIMEdit").scaled(637, 2, 2).value("0").filter(KeyFilter::Decimal)
            .decimalClamp(655.35).exit("0").on(kLink, " Включить проверку баланса SIM ")
            .caption("Значение баланса SIM-карты"),
        Field::check("EnableDetectionNoiseGSMCheckBox").flag(639, FlagDecode::OneOrZero).value(false).on(kLink)
            .caption("Детектирование помех GSM"),
    });
    // SIM 2's access point block spans 640–703, right after the noise flag at 639.
    AddAccessPoint(d, 2, 640);
    d.insert(d.end(), {
        Field::edit("CodeCheckBalanceSIM2Edit").text(704, 10).value("").filter(KeyFilter::None, 9)
            .on(kLink, " Включить проверку баланса SIM ").caption("SIM №2"),
        Field::check("EnableGPRSRoumingSIM2CheckBox").inverted(714).value(true).on(kGprs, " SIM 2 ")
            .caption("Запретить GPRS в роуминге"),
    });
    // Server 2's field covers 715–746, leaving byte 747 for the send-to-both check.
    AddServer(d, 2, 715, QStringLiteral("Телематический сервер 2 (дополнительный)"));
    d.push_back(Field::check("SendOnTwoServersCheckBox").flag(747, FlagDecode::One).value(false).on(kGprs)
                    .caption("Передавать данные на оба сервера одновременно"));
    // Base offset 170 matches SIM 1's access point, the first descriptor.
    return {QStringLiteral("gsm"), 170, std::move(d)};
}

} // namespace orbel::config
