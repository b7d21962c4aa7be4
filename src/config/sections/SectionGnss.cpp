/*
 * Declares two navigation sections: the main GNSS block from byte 1110 and a separate RTK base
 * block from byte 3871. The main block holds general receiver options, assisted-online,
 * differential, assisted-offline and NTRIP caster settings. The base block holds rover/base mode,
 * coordinate frame, base coordinates, averaging time and the caster domain name. Helpers build
 * repeated shapes: Server and PortMask pair an IP mask with a port mask over one shared address
 * field, and Text16 makes 16-byte texts. Custom codecs pack several controls into one byte, and
 * rules such as CalibrationPresetRule, RtkModeRule and RtkFrameRule react to changes.
 */
#include "config/sections/CompositeFields.h"
#include "config/io/Encodings.h"
#include "config/model/Field.h"
#include "config/model/NumberedControls.h"
#include "config/sections/RtkRules.h"
#include "config/sections/Sections.h"
#include "config/model/SettingsForm.h"
#include "config/model/SettingsModel.h"

namespace orbel::config {
namespace {

const QString kGeneral = QStringLiteral("GNSS > Общие");
const QString kAssisted = QStringLiteral("GNSS > Assisted");
const QString kDiff = QStringLiteral("GNSS > Diff");
const QString kRtk = QStringLiteral("GNSS > RTK");

// Byte 1288: 0 group off, 1 group on, 2 group on with the technological mode.
bool EncodeOfflineMode(const Descriptor& d, EncodeContext& ctx)
{
    // With the group unchecked, the byte is not written and keeps whatever the image already held.
    if (ctx.model.checked(d.name))
        ctx.image[std::size_t(d.offset)] = ctx.model.checked(d.joins[0]) ? 2 : 1;
    return true;
}

void DecodeOfflineMode(const Descriptor& d, DecodeContext& ctx)
{
    const int mode = ctx.image[std::size_t(d.offset)];
    // Any byte other than 1 or 2, for example 3, leaves both the group and the check unticked.
    ctx.model.setChecked(d.name, mode == 1 || mode == 2);
    ctx.model.setChecked(d.joins[0], mode == 2);
}

// Written only when the text is an integer; any other text leaves the field 0.
bool EncodeIfInteger(const Descriptor& d, EncodeContext& ctx)
{
    const auto v = ParseInteger(ctx.model.text(d.name));
    // Text that is not an integer writes nothing and still succeeds, so the bytes keep their prior
    // content.
    if (!v)
        return true;
    // Rejects negatives and values beyond the field width; for the two-byte averaging time that
    // limit is 65535.
    if (*v < 0 || *v > std::int64_t(MaxUnsigned(d.width)))
        return false;
    WriteUnsigned(ctx.image, d.offset, d.width, std::uint32_t(*v));
    return true;
}

void DecodeUnsignedText(const Descriptor& d, DecodeContext& ctx)
{
    // Shows the stored unsigned value as plain decimal text of the descriptor's width.
    ctx.model.setText(d.name, QString::number(ReadUnsigned(ctx.image, d.offset, d.width)));
}

Field Server(const QString& prefix, int offset, int width, const QString& page, const QString& group)
{
    // The IP mask owns the whole address field through EncodeServerAddress and joins the matching
    // port mask. capGroups limits each group of the mask to kMaxOctet.
    return std::move(Field::mask(prefix + "IPMaskEdit").custom(offset, width, EncodeServerAddress, DecodeServerAddress)
                         .joining({prefix + "PortMaskEdit"}).value(kEmptyIpMask).capGroups(kMaxOctet).on(page, group).caption("IP адрес: порт"));
}

Field PortMask(const QString& prefix, int offset, int width, const QString& page, const QString& group)
{
    // Declared as a part of the same bytes as its IP mask, so the Server descriptor's codec writes
    // and reads it; each group is capped at kMaxPort.
    return std::move(Field::mask(prefix + "PortMaskEdit").part(offset, width).value(kEmptyPortMask).capGroups(kMaxPort).on(page, group));
}

Field Text16(const QString& name, int offset, KeyFilter filter, int maxLength, const QString& page,
             const QString& group, const QString& caption)
{
    // Always 16 bytes, while the allowed length varies by caller: 15 for logins and passwords, 16
    // for most mountpoints.
    return std::move(Field::edit(name).text(offset, 16).value("").filter(filter, maxLength).on(page, group)
                         .caption(caption));
}

Field Coordinate(const QString& name, int offset, const QString& caption, const QString& unit)
{
    // Base coordinates are placed eight bytes apart (3873, 3881, …, 3913) and accept up to 15
    // characters.
    return std::move(Field::edit(name).real(offset).value("").filter(KeyFilter::RtkCoordinate, 15)
                         .on(kRtk, " RTK ").caption(caption).unit(unit));
}

// Receiver presets; the calibration edit's own range then applies ("Ручной ввод" keeps the value).
Rule CalibrationPresetRule()
{
    return Rule([](RuleContext& r) {
               static const QStringList presets{QStringLiteral("0"), QStringLiteral("0,165"), QStringLiteral("65535")};
               // The combo index picks a preset by position: 0 gives "0", 1 gives "0,165", 2 gives
               // "65535".
               const int i = r.model.index(ListCtl<"CalibrationComboBox">);
               // Without a form, or with an index outside the preset list such as -1, nothing is
               // written.
               if (r.form && i >= 0 && i < presets.size())
                   r.form->setValue(QStringLiteral("CalibrationEdit"), presets[i]);
           })
        .writes({TextCtl<"CalibrationEdit">}, Aspect::Value);
}

} // namespace

Section GnssSection()
{
    const QString assisted = QStringLiteral("AssistedGroupBox");
    const QString diff = QStringLiteral("DiffGroupBox");
    // Group names double as control names and, for the offline group, as the byte-1288 owner
    // joined with the technological-mode check.
    const QString offline = QStringLiteral("AssisteOfflineGroupBox");
    const QString ntrip = QStringLiteral(" NTRIP  ");
    // Group box for sending GGA; its flag byte 1428 precedes the period and distance bytes it
    // contains.
    const QString gga = QStringLiteral("RTKAutoDetectMPGroupBox");
    // The off-time is four bytes, and maxLength 10 fits 4294967295. Max distance to a base station
    // defaults to 20 but resets to 300, clamped to 1..300. The RTK server field is 24 bytes
    // (1356–1379) where the others take 32. The RTK distance spin steps by 100 up to 25500 and
    // divides by 100 into one byte, so 2500 m stores 25. Calibration stores three decimals signed
    // (-1..1 gives -1000..1000); transition speed stores two, so 0,05 becomes 5. The caster radios
    // at 1439 switch between the IP mask and the base section's DnAddressEdit.
    return {QStringLiteral("gnss"), 1110, {
        Field::edit("TimeOffGNSSEdit").uint(1110, 4).value("0").maxLength(10).on(kGeneral)
            .caption("Отключать модуль GNSS после выключения зажигания через").unit("секунд"),
        Field::combo("TempoOutputComboBox", {"1", "2", "5", "10"}).choice(1114).value(0).on(kGeneral)
            .caption("Темп выдачи навигационных данных").unit("Гц"),
        Field::spin("CutoffAngleSpinEdit").number(1115, 1).value(5).spinButtons(1, 5, 15, false).on(kGeneral)
            .caption("Минимальный угол возвышения НКА").unit("град"),
        Field::combo("UseSatteliteComboBox", {"ГЛОНАСС", "ГЛОНАСС + GPS", "GPS"}).choice(1116).value(1).on(kGeneral)
            .caption("Используемые СНС"),
        Field::groupBox(assisted).flag(1117, FlagDecode::One).on(kAssisted).caption("Assisted-online "),
        Field::groupBox(diff).flag(1118, FlagDecode::One).on(kDiff).caption("Diff "),
        Field::check("SBASCheckBox").flag(1119, FlagDecode::One).on(kGeneral).caption("использользовать спутники SBAS"),
        Field::check("DeadReckoningCheckBox").flag(1120, FlagDecode::One).on(kGeneral).caption("Dead Reckoning"),
        Field::check("ActiveRecordRawMeasureCheckBox").flag(1121, FlagDecode::One).on(kGeneral)
            .caption("Активация записи «сырых» измерений"),
        Field::check("TransmitRawMeasureCheckBox").flag(1122, FlagDecode::One).on(kGeneral)
            .caption("Передавать профили «сырых» измерений на сервер"),

        Server("Assisted", 1123, 32, kAssisted, "Assisted-online "),
        PortMask("Assisted", 1123, 32, kAssisted, "Assisted-online "),
        Text16("AssistedMountpointEdit", 1155, KeyFilter::AccessPoint, 16, kAssisted, "Assisted-online ", "Mountpoint")
            .hidden(),
        Text16("AssistedLoginEdit", 1171, KeyFilter::Login, 15, kAssisted, "Assisted-online ", "Логин"),
        Text16("AssistedParolEdit", 1187, KeyFilter::None, 15, kAssisted, "Assisted-online ", "Пароль"),
        Server("Diff", 1203, 32, kDiff, "Diff "),
        PortMask("Diff", 1203, 32, kDiff, "Diff "),
        Text16("DiffMountpointEdit", 1235, KeyFilter::AccessPoint, 16, kDiff, "Diff ", "Mountpoint"),
        Text16("DiffLoginEdit", 1251, KeyFilter::Login, 15, kDiff, "Diff ", "Логин"),
        Text16("DiffParolEdit", 1267, KeyFilter::None, 15, kDiff, "Diff ", "Пароль"),
        Field::check("EnableDetectionNoiseCheckBox").flag(1283, FlagDecode::NonZero).on(kGeneral)
            .caption("Включить детектирование помех GNSS"),
        Field::check("EnableNoiseReductionCheckBox").flag(1284, FlagDecode::NonZero).on(kGeneral)
            .caption("Включить подавление помех GNSS"),
        Field::check("DiffAutoDetectMPCheckBox").flag(1285, FlagDecode::NonZero).on(kDiff, "Diff ")
            .caption("Определять Mountpoint автоматически"),
        Field::edit("MaxDistanceToBaseStationEdit").uint(1286, 2).value("20").resetTo("300")
            .filter(KeyFilter::AccessPoint).clamp(300, 1).exit("20").on(kDiff, "Diff ")
            .caption("Макс. расстояние до ОС, км"),

        Field::groupBox(offline).custom(1288, 1, EncodeOfflineMode, DecodeOfflineMode).joining({"TechnoModeCheckBox"})
            .on(kAssisted).caption("Assisted-offline"),
        Field::check("TechnoModeCheckBox").part(1288, 1).on(kAssisted, "Assisted-offline")
            .caption("Технологический режим"),
        Server("AssistedOff", 1289, 32, kAssisted, "Assisted-offline"),
        PortMask("AssistedOff", 1289, 32, kAssisted, "Assisted-offline"),
        Text16("AssistedOffLoginEdit", 1321, KeyFilter::Login, 15, kAssisted, "Assisted-offline", "Логин"),
        Text16("AssistedOffParolEdit", 1337, KeyFilter::None, 15, kAssisted, "Assisted-offline", "Пароль"),
        Field::check("ReceiveDataFromServerCheckBox").flag(1353, FlagDecode::NonZero).on(kAssisted, "Assisted-offline")
            .caption("Получать данные с сервера"),

        Field::groupBox("NTRIPGroupBox").flag(1354, FlagDecode::NonZero).on(kRtk).caption(ntrip),
        Field::check("СombinedЬodeRTKCheckBox").flag(1355, FlagDecode::NonZero).on(kRtk, ntrip)
            .caption("Комбинированый сценарий RTK"),
        Server("RTK", 1356, 24, kRtk, ntrip),
        PortMask("RTK", 1356, 24, kRtk, ntrip),
        Text16("RTKLoginEdit", 1380, KeyFilter::Login, 15, kRtk, ntrip, "Логин"),
        Text16("RTKParolEdit", 1396, KeyFilter::None, 15, kRtk, ntrip, "Пароль"),
        Text16("RTKMountpointEdit", 1412, KeyFilter::AccessPoint, 15, kRtk, ntrip, "Mountpoint"),
        Field::groupBox(gga).flag(1428, FlagDecode::NonZero).on(kRtk, ntrip).caption("Отправлять GGA на Caster (VRS) "),
        Field::radio("PeriodicallyRadioButton", "GgaPeriod").value(true).on(kRtk, "Отправлять GGA на Caster (VRS) ")
            .caption("Периодически"),
        Field::spin("TimeSendGGASpinEdit").number(1429, 1).value(10).gated(CheckCtl<"PeriodicallyRadioButton">, WhenOff::Value)
            .spinButtons(1, 0, 255).on(kRtk, "Отправлять GGA на Caster (VRS) ").unit("секунд"),
        Field::radio("MaxDistanceRadioButton", "GgaPeriod").on(kRtk, "Отправлять GGA на Caster (VRS) ")
            .caption("По макс. расстоянию до ОС"),
        Field::spin("MaxDistToBaseStationRTKEdit").number(1430, 1).divide(100).value(100)
            .gated(CheckCtl<"MaxDistanceRadioButton">, WhenOff::Value).spinButtons(100, 0, 25500)
            .on(kRtk, "Отправлять GGA на Caster (VRS) ").unit("метры"),
        Field::check(kSendDataGeoZoneCheckBox(1)).bit(1431, 0).on(kRtk, " Выключать режим RTK в геозонах ").caption("1")
            .hidden().disabled(),
        Field::check(kSendDataGeoZoneCheckBox(2)).bit(1431, 1).on(kRtk, " Выключать режим RTK в геозонах ").caption("2")
            .hidden().disabled(),
        Field::check(kSendDataGeoZoneCheckBox(3)).bit(1431, 2).on(kRtk, " Выключать режим RTK в геозонах ").caption("3")
            .hidden().disabled(),
        Field::check(kSendDataGeoZoneCheckBox(4)).bit(1431, 3).on(kRtk, " Выключать режим RTK в геозонах ").caption("4")
            .hidden().disabled(),
        Field::edit("CalibrationEdit").scaled(1432, 2, 3).signedValue().value("0").filter(KeyFilter::CalibrationDecimal)
            .decimalClamp(1).exit("0").spinButtons(0.001, -1, 1).hidden().on(kRtk)
            .caption("Калибровка ГЛОНАСС (ICB)"),
        Field::combo("CalibrationComboBox", {"NV08, Leica, Novatel", "Trimble", "автокалибровка"}).value(0)
            .onChange(CalibrationPresetRule()).on(kRtk),
        Field::combo("SecondFilterComboBox", {"Отключен", "Retain", "Transition", "Hybrid"}).choice(1434).value(3)
            .hidden().on(kRtk).caption("Вторичный фильтр"),
        Field::edit("SpeedTransitionEdit").scaled(1435, 2, 2).value("0,05").filter(KeyFilter::ShortDecimal)
            .decimalClamp(30).exit("0,05").spinButtons(0.01, 0, 30).hidden().on(kRtk)
            .caption("Скорость перехода для Transition").unit("м/с"),
        Field::combo("ProtocolNtripComboBox", {"NTRIP 1"}).choice(1438).value(0).disabled().on(kRtk, ntrip)
            .caption("Протокол"),
        Field::radio("IpAddressRadioButton", "CasterAddress")
            .custom(1439, 1, EncodeRadioCode, DecodeRadioCode)
            .enables({Ctl<"RTKIPMaskEdit">}).enables({Ctl<"DnAddressEdit">}, false)
            .joining({"DNRadioButton"}).value(true).on(kRtk, ntrip).caption("IP адрес"),
        Field::radio("DNRadioButton", "CasterAddress").part(1439, 1).enables({Ctl<"DnAddressEdit">})
            .enables({Ctl<"RTKIPMaskEdit">}, false).on(kRtk, ntrip).caption("DN"),
    }, nullptr};
}

// Separate section from byte 3871 holding the RTK mode, coordinate frame, base coordinates,
// averaging time and the caster domain name.
Section RtkBaseSection()
{
    // Three mode radios share byte 3871 and two frame radios share 3872. In each group the first
    // button owns the byte and joins the rest. ECEF coordinates start hidden to match the BLH
    // default. The averaging time uses EncodeIfInteger over two bytes, capped at 1440. The 64-byte
    // domain address, with 63 characters allowed, starts disabled until the DN radio enables it.
    return {QStringLiteral("rtk base"), 3871, {
        Field::radio("RoverRadioButton", "RtkMode").custom(3871, 1, EncodeRadioCode, DecodeRadioCode)
            .onChange(RtkModeRule())
            .joining({"BaseRadioButton", "BaseAvrRadioButton"}).value(true).on(kRtk, " RTK ").caption("Rover"),
        Field::radio("BaseRadioButton", "RtkMode").part(3871, 1).onChange(RtkModeRule()).on(kRtk, " RTK ").caption("Base"),
        Field::radio("BaseAvrRadioButton", "RtkMode").part(3871, 1).onChange(RtkModeRule()).on(kRtk, " RTK ").caption("Base with Averaging"),
        Field::radio("BlhRadioButton", "RtkFrame").custom(3872, 1, EncodeRadioCode, DecodeRadioCode)
            .onChange(RtkFrameRule())
            .joining({"EcefRadioButton"}).value(true).on(kRtk, " RTK ").caption("BLH"),
        Field::radio("EcefRadioButton", "RtkFrame").part(3872, 1).onChange(RtkFrameRule()).on(kRtk, " RTK ").caption("ECEF"),
        Field::group("BaseGroupBox").hidden().on(kRtk, " RTK "),
        Coordinate("XcoordECEFEditText", 3873, "X", "м").hidden(),
        Coordinate("YcoordECEFEditText", 3881, "Y", "м").hidden(),
        Coordinate("ZcoordECEFEditText", 3889, "Z", "м").hidden(),
        Coordinate("BcoordBlhEditText", 3897, "B", "рад"),
        Coordinate("LcoordBlhEditText", 3905, "L", "рад"),
        Coordinate("HcoordBlhEditText", 3913, "H", "м, над эллип."),
        Field::label("TimeAvaregingLabel").hidden().on(kRtk, " RTK ").caption("Время усреднения координат, минут"),
        Field::edit("TimeAvaregingEditText").custom(3921, 2, EncodeIfInteger, DecodeUnsignedText).value("3")
            .filter(KeyFilter::Login).clamp(1440).exit("3", 3).hidden().on(kRtk, " RTK ")
            .caption("Время усреднения координат, минут"),
        Field::edit("DnAddressEdit").text(3923, 64).value("").filter(KeyFilter::None, 63).disabled()
            .on(kRtk, " NTRIP  ")
            .hint("адрес"),
    }, nullptr};
}

} // namespace orbel::config
