#include "ByteLayoutTable.h"

#include "config/model/Numbered.h"
#include "config/model/SettingsForm.h"

#include <QStringEncoder>

#include <bit>
#include <cstdint>

// Offsets, widths and encodings as the terminal reads them. Every number here
// is written from the image format itself, never taken from the descriptors.
namespace orbel::config::test {
namespace {

QByteArray Le(std::int64_t value, int width)
{
    QByteArray bytes(width, '\0');
    for (int k = 0; k < width; ++k)
        bytes[k] = char((std::uint64_t(value) >> (8 * k)) & 0xFF);
    return bytes;
}

QByteArray Cp1251(const QString& text, int width)
{
    QStringEncoder encoder("windows-1251");
    QByteArray bytes = encoder.encode(text);
    bytes.append(QByteArray(width - bytes.size(), '\0'));
    return bytes;
}

QByteArray Double(double value) { return Le(std::int64_t(std::bit_cast<std::uint64_t>(value)), 8); }

LayoutRow Raw(const QString& name, int offset, int width, const QVariant& value, const QByteArray& bytes)
{
    LayoutRow row;
    row.name = name;
    row.offset = offset;
    row.width = width;
    row.value = value;
    row.bytes = bytes;
    return row;
}

// An edit's text and the unsigned or scaled number stored for it.
LayoutRow Number(const QString& name, int offset, int width, const QString& text, std::int64_t stored)
{
    return Raw(name, offset, width, text, Le(stored, width));
}

LayoutRow Spin(const QString& name, int offset, int width, int value, std::int64_t stored)
{
    return Raw(name, offset, width, value, Le(stored, width));
}

// A list entry (position or text) and the code stored for it.
LayoutRow Pick(const QString& name, int offset, const QVariant& entry, int stored)
{
    return Raw(name, offset, 1, entry, Le(stored, 1));
}

LayoutRow Flag(const QString& name, int offset, bool checked, int stored)
{
    return Raw(name, offset, 1, checked, Le(stored, 1));
}

// A bit row's `bytes` hold the bit's value.
LayoutRow Bit(const QString& name, int offset, int bit, bool checked = true)
{
    LayoutRow row = Raw(name, offset, 1, checked, Le(checked ? 1 : 0, 1));
    row.bit = bit;
    return row;
}

// A label or button whose caption is the value, stored as one bit.
LayoutRow CaptionBit(const QString& name, int offset, int bit, const QString& caption, bool set)
{
    LayoutRow row = Raw(name, offset, 1, caption, Le(set ? 1 : 0, 1));
    row.bit = bit;
    return row;
}

LayoutRow Text(const QString& name, int offset, int width, const QString& text)
{
    return Raw(name, offset, width, text, Cp1251(text, width));
}

LayoutRow Fixed(const QString& name, int offset, const QByteArray& bytes)
{
    LayoutRow row = Raw(name, offset, int(bytes.size()), {}, bytes);
    row.fixed = true;
    return row;
}

LayoutRow Act(const QString& name, int offset, void (*act)(SettingsForm&), const QByteArray& bytes)
{
    LayoutRow row = Raw(name, offset, int(bytes.size()), {}, bytes);
    row.act = act;
    return row;
}

// Bit n - 1 of a little-endian bit set starting at `offset`.
LayoutRow SetBit(const QString& name, int offset, int n) { return Bit(name, offset + (n - 1) / 8, (n - 1) % 8); }

void Header(std::vector<LayoutRow>& t)
{
    t.push_back(Text("PIN1CodeMaskEdit", 14, 4, "1234"));
    t.push_back(Text("PIN2CodeMaskEdit", 19, 4, "5678"));
}

void Reporting(std::vector<LayoutRow>& t)
{
    t.push_back(Number("SendMessageIGNOnEdit", 40, 4, "86400", 86400));
    t.push_back(Number("SendMessageIGNOffEdit", 44, 4, "70000", 70000));
    t.push_back(Number("SendMessageDistanceTravelEdit", 48, 2, "2570", 257));
    t.push_back(Number("CourseEdit", 50, 1, "45", 45));
    t.push_back(Number("ReportMessageEdit", 51, 1, "200", 200));
    t.push_back(Flag("TransmitAltitudeCheckBox", 52, true, 1));
    t.push_back(Bit("SATCheckBox", 53, 3));
    t.push_back(Bit("NSCheckBox", 53, 4));
    t.push_back(Bit("AddLocationDataGroupBox", 54, 0));
    t.push_back(Bit("AnalogDigicCheckBox", 54, 1));
    t.push_back(Bit("ValueCounterInCheckBox", 54, 2));
    t.push_back(Bit("StateDeviceCheckBox", 54, 4));
    t.push_back(Bit("LiquidLevelSensorCheckBox", 54, 6));
    t.push_back(Bit("PassengersCountersCheckBox", 54, 7));
    t.push_back(Text("numberTC", 70, 24, "XTA21099012345678"));
    t.push_back(Pick("TypeTCComboBox", 94, 6, 6));
    const char* fuels[] = {"BenzinCheckBox", "DieselCheckBox", "GazCheckBox",
                           "PropaneCheckBox", "ElectroCheckBox", "HydrogenCheckBox"};
    for (int k = 0; k < 6; ++k)
        t.push_back(Bit(fuels[k], 95, k));
    t.push_back(Number("OdometrEdit", 96, 2, "12345", 12345));
    t.push_back(Number("InstalRadioMuteEdit", 110, 2, "1200", 1200));
    t.push_back(Number("RemovRadioMuteEdit", 112, 2, "4800", 4800));
    t.push_back(Number("TimeRecordInfoDTPEdit", 120, 1, "200", 200));
    t.push_back(Number("LenCountRecordDTPEdit", 121, 1, "2", 2));
    t.push_back(Number("TimeRecordInfoBeforeDTPEdit", 122, 2, "15000", 15000));
    t.push_back(Number("TimeRecordInfoAfterDTPEdit", 124, 1, "50", 50));
    t.push_back(Number("ValueFreqOnIGNEdit", 125, 1, "9", 9));
    t.push_back(Number("ValueFreqIPEdit", 126, 1, "45", 45));
    t.push_back(Number("ValueFreqNetWorkEdit", 127, 1, "7", 7));
    t.push_back(Number("ValueSpeedUpEdit1", 130, 1, "120", 120));
    for (int n = 2; n <= 5; ++n)
        t.push_back(Number(N("ValueSpeedUpEdit", n), 129 + n, 1, QString::number(40 + 10 * n), 40 + 10 * n));
    for (int n = 1; n <= 5; ++n)
        t.push_back(Number(N("ValueSpeedDownEdit", n), 134 + n, 1, QString::number(5 + 5 * n), 5 + 5 * n));
    t.push_back(Number("ValueSharpAccelerationEdit", 140, 2, "55,5", 555));
    t.push_back(Number("ValueHeavyBrakingEdit", 142, 2, "66,6", 666));
    // The same box is bit 3 of byte 54.
    t.push_back(Flag("FuncControlAcceleromCheckBox", 144, false, 0).alsoFlips(54, 0x08));
    t.push_back(Number("TimeFactMoveEdit", 145, 1, "2,55", 255));
    t.push_back(Number("TimeFactStoppedEdit", 146, 1, "200", 200));
    t.push_back(Spin("ValueSensorAngleSpinEdit", 153, 1, 45, 45));
}

// Access point triple: apn + "," + login + "," + password in 64 bytes.
void AccessPoint(std::vector<LayoutRow>& t, int offset, int sim, const QString& apn)
{
    t.push_back(Raw(N("TochkaDostupaAPN_SIM", sim) + "Edit", offset, 64, apn, Cp1251(apn + ",,", 64)));
    t.push_back(Raw(N("LoginAPN_SIM", sim) + "Edit", offset, 64, "user", Cp1251("internet,user,", 64)));
    t.push_back(Raw(N("ParrolAPN_SIM", sim) + "Edit", offset, 64, "secret", Cp1251("internet,,secret", 64)));
}

// Server address: 15 IP mask characters, ":", 5 port characters, blanks as "0".
void Server(std::vector<LayoutRow>& t, const QString& ip, const QString& port, int offset, int width)
{
    t.push_back(Raw(ip, offset, width, "192.168.  1. 20", Cp1251("192.168.001.020:00000", width)));
    t.push_back(Raw(port, offset, width, "  443", Cp1251("000.000.000.000:00443", width)));
}

// MCC in bytes 0 to 2 and MNC in bytes 3 to 5 of 7-byte entries, right-aligned.
void NetworkList(std::vector<LayoutRow>& t, int offset, const char* mcc, const char* mnc)
{
    for (int n = 1; n <= 20; ++n) {
        const int e = offset + 7 * (n - 1);
        t.push_back(Raw(N(mcc, n), e, 3, QString::number(n + 10), Cp1251(" " + QString::number(n + 10), 3)));
        t.push_back(Raw(N(mnc, n), e + 3, 3, "7", Cp1251("  7", 3)));
    }
}

void Gsm(std::vector<LayoutRow>& t)
{
    AccessPoint(t, 170, 1, "apn.example");
    Server(t, "IPTelematServer1MaskEdit", "PortTelematServer1MaskEdit", 234, 32);
    t.push_back(Spin("IntervalPingSpinEdit", 266, 2, 1000, 1000));
    t.push_back(Flag("SendCurrentStateCheckBox", 268, false, 0));
    t.push_back(Flag("EnableGPRSRoumingSIM1CheckBox", 269, false, 1));
    // "EGTS" switches the emergency call service on.
    t.push_back(Pick("ProtokolComboBox", 270, 0, 0).alsoFlips(1530, 0x01));
    t.push_back(Pick("MethodUseServicesComboBox", 271, 0, 0));
    t.push_back(Spin("MinimalRecordSpinEdit", 272, 1, 20, 20));
    t.push_back(Number("TimeAttemptConnectEdit", 338, 2, "200", 200));
    t.push_back(Number("NumberAttemptsConnectionEdit", 340, 1, "8", 8));
    t.push_back(Number("TimeWaitFromServerEdit", 341, 1, "17", 17));
    t.push_back(Number("NumberAttemptsResendPacketsEdit", 342, 1, "4", 4));
    t.push_back(Raw("WhiteListButton", 343, 1, "Отключена", Le(0, 1)));
    NetworkList(t, 344, "MCCEdit", "MNCEdit");
    t.push_back(Flag("ModeAuditionCheckBox", 484, true, 1));
    t.push_back(Spin("RegMicrophTrackBar", 485, 1, 3, 3));
    t.push_back(Spin("RegDinamikTrackBar", 486, 1, 7, 7));
    for (int n = 1; n <= 5; ++n)
        t.push_back(Text(N("EnablePhoneNumberEdit", n), 487 + 16 * (n - 1), 16, N("+7912345678", n)));
    t.push_back(Number("NumberRingsEdit", 567, 1, "7", 7));
    t.push_back(Text("TelephoneNumberOutCallEdit", 568, 16, "+79001112233"));
    t.push_back(Flag("SMSGroupBox", 584, false, 0));
    t.push_back(Text("TelephoneNumberForSendSMSEdit", 585, 16, "+79002223344"));
    t.push_back(Text("TelephoneNumberForSendSMSWarningEdit", 601, 16, "+79003334455"));
    t.push_back(Text("ParolSMSMaskEdit", 617, 4, "1357"));
    t.push_back(Number("TimeLiveSMSComandEdit", 621, 1, "200", 200));
    // 95 while its only entry is chosen.
    t.push_back(Raw("LanguageVoiceCommunicationComboBox", 622, 4, -1, Le(0, 4)));
    t.push_back(Text("CodeCheckBalanceSIM1Edit", 626, 10, "*100#"));
    t.push_back(Spin("PeriodCheckBalanceSpinEdit", 636, 1, 48, 48));
    t.push_back(Number("ValueBalanceSIMEdit", 637, 2, "123,45", 12345));
    t.push_back(Flag("EnableDetectionNoiseGSMCheckBox", 639, true, 1));
    AccessPoint(t, 640, 2, "apn2");
    t.push_back(Text("CodeCheckBalanceSIM2Edit", 704, 10, "#102#"));
    t.push_back(Flag("EnableGPRSRoumingSIM2CheckBox", 714, false, 1));
    Server(t, "IPTelematServer2MaskEdit", "PortTelematServer2MaskEdit", 715, 32);
    t.push_back(Flag("SendOnTwoServersCheckBox", 747, true, 1));
}

void Gnss(std::vector<LayoutRow>& t)
{
    t.push_back(Number("TimeOffGNSSEdit", 1110, 4, "3600000", 3600000));
    t.push_back(Pick("TempoOutputComboBox", 1114, 3, 3));
    t.push_back(Spin("CutoffAngleSpinEdit", 1115, 1, 12, 12));
    t.push_back(Pick("UseSatteliteComboBox", 1116, 2, 2));
    const char* flags[] = {"AssistedGroupBox", "DiffGroupBox", "SBASCheckBox", "DeadReckoningCheckBox",
                           "ActiveRecordRawMeasureCheckBox", "TransmitRawMeasureCheckBox"};
    for (int k = 0; k < 6; ++k)
        t.push_back(Flag(flags[k], 1117 + k, true, 1));
    Server(t, "AssistedIPMaskEdit", "AssistedPortMaskEdit", 1123, 32);
    t.push_back(Text("AssistedMountpointEdit", 1155, 16, "MOUNT1"));
    t.push_back(Text("AssistedLoginEdit", 1171, 16, "alogin"));
    t.push_back(Text("AssistedParolEdit", 1187, 16, "apass"));
    Server(t, "DiffIPMaskEdit", "DiffPortMaskEdit", 1203, 32);
    t.push_back(Text("DiffMountpointEdit", 1235, 16, "MOUNT2"));
    t.push_back(Text("DiffLoginEdit", 1251, 16, "dlogin"));
    t.push_back(Text("DiffParolEdit", 1267, 16, "dpass"));
    t.push_back(Flag("EnableDetectionNoiseCheckBox", 1283, true, 1));
    t.push_back(Flag("EnableNoiseReductionCheckBox", 1284, true, 1));
    t.push_back(Flag("DiffAutoDetectMPCheckBox", 1285, true, 1));
    t.push_back(Number("MaxDistanceToBaseStationEdit", 1286, 2, "275", 275));
    t.push_back(Flag("AssisteOfflineGroupBox", 1288, true, 1));
    t.push_back(Flag("TechnoModeCheckBox", 1288, true, 2).with("AssisteOfflineGroupBox", true));
    Server(t, "AssistedOffIPMaskEdit", "AssistedOffPortMaskEdit", 1289, 32);
    t.push_back(Text("AssistedOffLoginEdit", 1321, 16, "ologin"));
    t.push_back(Text("AssistedOffParolEdit", 1337, 16, "opass"));
    t.push_back(Flag("ReceiveDataFromServerCheckBox", 1353, true, 1));
    t.push_back(Flag("NTRIPGroupBox", 1354, true, 1));
    t.push_back(Flag("СombinedЬodeRTKCheckBox", 1355, true, 1));
    Server(t, "RTKIPMaskEdit", "RTKPortMaskEdit", 1356, 24);
    t.push_back(Text("RTKLoginEdit", 1380, 16, "rlogin"));
    t.push_back(Text("RTKParolEdit", 1396, 16, "rpass"));
    t.push_back(Text("RTKMountpointEdit", 1412, 16, "MOUNT3"));
    t.push_back(Flag("RTKAutoDetectMPGroupBox", 1428, true, 1));
    t.push_back(Spin("TimeSendGGASpinEdit", 1429, 1, 200, 200));
    t.push_back(Spin("MaxDistToBaseStationRTKEdit", 1430, 1, 2500, 25));
    for (int n = 1; n <= 4; ++n)
        t.push_back(Bit(N("SendDataGeoZoneCheckBox", n), 1431, n - 1));
    t.push_back(Number("CalibrationEdit", 1432, 2, "-0,5", -500));
    t.push_back(Pick("SecondFilterComboBox", 1434, 1, 1));
    t.push_back(Number("SpeedTransitionEdit", 1435, 2, "12,34", 1234));
    // Nothing chosen in its one-entry list is stored as the position -1.
    t.push_back(Pick("ProtocolNtripComboBox", 1438, -1, 0xFF));
    t.push_back(Flag("IpAddressRadioButton", 1439, true, 0).with("DNRadioButton", true));
    t.push_back(Flag("DNRadioButton", 1439, true, 1));
}

void RtkBase(std::vector<LayoutRow>& t)
{
    t.push_back(Flag("RoverRadioButton", 3871, true, 0).with("BaseRadioButton", true));
    t.push_back(Flag("BaseRadioButton", 3871, true, 1));
    t.push_back(Flag("BaseAvrRadioButton", 3871, true, 2));
    t.push_back(Flag("BlhRadioButton", 3872, true, 0).with("EcefRadioButton", true));
    t.push_back(Flag("EcefRadioButton", 3872, true, 1));
    t.push_back(Raw("XcoordECEFEditText", 3873, 8, "12.5", Double(12.5)));
    t.push_back(Raw("YcoordECEFEditText", 3881, 8, "-2,25", Double(-2.25)));
    t.push_back(Raw("ZcoordECEFEditText", 3889, 8, "3333,5", Double(3333.5)));
    t.push_back(Raw("BcoordBlhEditText", 3897, 8, "0,9", Double(0.9)));
    t.push_back(Raw("LcoordBlhEditText", 3905, 8, "0.65", Double(0.65)));
    t.push_back(Raw("HcoordBlhEditText", 3913, 8, "150,75", Double(150.75)));
    t.push_back(Number("TimeAvaregingEditText", 3921, 2, "1440", 1440));
    t.push_back(Text("DnAddressEdit", 3923, 64, "caster.example.org"));
}

void Modes(std::vector<LayoutRow>& t)
{
    t.push_back(Number("StoppedRegistrationEdit", 1460, 1, "8", 8));
    t.push_back(Number("HoldRegistrationEdit", 1461, 1, "25", 25));
    t.push_back(Number("TimeAvtoOffTestEdit", 1462, 1, "7", 7));
    t.push_back(Number("DistanceOffTestEdit", 1463, 2, "450", 450));
    t.push_back(Text("TelephoneNumberForTestERAEdit", 1465, 16, "+79004445566"));
    t.push_back(Number("IntervalMeterAlarmTestModeEdit", 1481, 1, "33", 33));
    t.push_back(Number("DistanceOffAvtoServiceEdit", 1482, 2, "900", 900));
    t.push_back(Number("IntervalInternalTestingEdit", 1484, 1, "36", 36));
    t.push_back(Number("TimeTerminalRegistredEdit", 1485, 2, "3000", 3000));
    t.push_back(Number("TimeGoSleepModeEdit", 1487, 1, "100", 100));
    t.push_back(Number("MinimalSpeedOffServiceModeEdit", 1488, 1, "15", 15));
    t.push_back(Number("TimeOffServiceModeEdit", 1489, 1, "8", 8));
    t.push_back(Number("TimeEnableGNSSEdit", 1490, 2, "1000", 1000));
    t.push_back(Number("MaxTimeEnableGNSSEdit", 1492, 1, "12", 12));
    t.push_back(Number("TimeEnableGSMEdit", 1493, 2, "1200", 1200));
    t.push_back(Number("MaxTimeEnableGSMEdit", 1495, 1, "14", 14));
    const char* modes[] = {"ActiveModeCheckBox", "SleepModeCheckBox", "EconomicModeCheckBox"};
    for (int k = 0; k < 3; ++k) {
        t.push_back(Bit(QStringLiteral("GNSS") + modes[k], 1496, k));
        t.push_back(Bit(QStringLiteral("GSM") + modes[k], 1497, k));
    }
    t.push_back(Number("BoardVoltageEconomModeEdit", 1498, 1, "23,4", 234));
    t.push_back(Number("TimeUPBoardVoltageEconomModeEdit", 1499, 1, "45", 45));
    t.push_back(Number("AKBVoltageEconomModeEdit", 1500, 1, "9,5", 95));
    t.push_back(Number("TimeUPAKBVoltageEconomModeEdit", 1501, 1, "17", 17));
    t.push_back(Spin("TimeOffIGNSpinEdit", 1502, 1, 9, 9));
}

void EmergencyCall(std::vector<LayoutRow>& t)
{
    t.push_back(Raw("ERAButton", 1530, 1, "Запретить услугу ЭРА", Le(1, 1)));
    // Radio buttons of one group: choosing one clears the other's byte.
    t.push_back(Flag("UseInAccelerometerRadioButton", 1531, true, 1).alsoFlips(1532, 0x01));
    t.push_back(Flag("ExternalSensorRadioButton", 1532, false, 0));
    t.push_back(Number("TimePressEmergencyCallEdit", 1533, 2, "3500", 3500));
    t.push_back(Number("PorogDAOnIGN_XEdit", 1535, 2, "200", 2000));
    t.push_back(Number("PorogDAOnIGN_YEdit", 1537, 2, "210", 2100));
    t.push_back(Number("PorogDAOnIGN_ZEdit", 1539, 2, "220", 2200));
    t.push_back(Number("TimeMeasuredAccelerationIGNOnEdit", 1541, 2, "77", 77));
    t.push_back(Number("PorogDAOffIGN_XEdit", 1543, 2, "120", 1200));
    t.push_back(Number("PorogDAOffIGN_YEdit", 1545, 2, "130", 1300));
    t.push_back(Number("PorogDAOffIGN_ZEdit", 1547, 2, "140", 1400));
    t.push_back(Number("TimeMeasuredAccelerationIGNOffEdit", 1549, 2, "88", 88));
    t.push_back(Number("TimeSignalEndCallEdit", 1551, 1, "90", 90));
    t.push_back(Number("TimeSignalINVITATIONEdit", 1552, 1, "4", 4));
    t.push_back(Number("TimeSENDMSGEdit", 1553, 1, "5", 5));
    t.push_back(Number("TimeALACKEdit", 1554, 1, "6", 6));
    t.push_back(Number("MaxTimeMSDEdit", 1555, 1, "30", 30));
    t.push_back(Number("TimeRegistrationAfteEndCallEdit", 1556, 1, "9", 9));
    t.push_back(Number("TimeAfterEndCallAvtoAnswerEdit", 1557, 2, "700", 700));
    t.push_back(Number("TimeEndRegistrationGSMEdit", 1559, 1, "6", 6));
    t.push_back(Number("AllTimeEmeregencyCallEdit", 1560, 1, "50", 50));
    t.push_back(Number("NumberAttemptsAutoInitCallEdit", 1561, 1, "9", 9));
    t.push_back(Number("NumberAttemptsManualInitCallEdit", 1562, 1, "8", 8));
    t.push_back(Flag("AvtoCallMustEndCheckBox", 1563, false, 0));
    t.push_back(Flag("ManualCallMustEndCheckBox", 1564, false, 0));
    t.push_back(Text("TelephoneNumberEmeregencyCalEdit", 1565, 16, "112"));
    t.push_back(Text("TelephoneNumberSendMNDEdit", 1581, 16, "+79005556677"));
    NetworkList(t, 1597, "MCCBLEdit", "MNCBLEdit");
}

void Geozones(std::vector<LayoutRow>& t)
{
    for (int n = 1; n <= 5; ++n) {
        const int r = 1752 + 35 * (n - 1);
        t.push_back(Bit(N("NumberGeoZoneCheckBox", n), 1750, n - 1));
        t.push_back(Text(N("NameGeoEdit", n), r, 16, N("Зона ", n)));
        t.push_back(Raw(N("TypeGeoZoneLabel", n), r + 16, 1, "окружность", Le(1, 1)));
        t.push_back(Raw(N("MaskSH", n) + "_t", r + 17, 4, "55°45.0000N", Le(33450000, 4)));
        t.push_back(Raw(N("MaskDL", n) + "_t", r + 21, 4, " 37°37.0000W", Le(-22570000, 4)));
        t.push_back(Raw(N("MaskSH", n), r + 25, 4, "10°00.5000S", Le(-6005000, 4)));
        t.push_back(Raw(N("RadEdit", n), r + 25, 4, "500", Le(500, 4))
                        .with(N("TypeGeoZoneLabel", n), "окружность"));
        t.push_back(Raw(N("MaskDL", n), r + 29, 4, "120°00.0001E", Le(72000001, 4)));
        t.push_back(Number(N("DopuskGeoEdit", n), r + 33, 2, "65000", 65000));
    }
}

// Point 5 at 01°02.0304N 003°04.0506E "КТ5", and the last point, 32, at 89°59.9999S 179°59.9999W "конец".
void AddControlPoints(SettingsForm& form)
{
    form.type("InputNumberCPEdit", "5");
    form.type("MaskEdit_sh", "01020304N");
    form.type("MaskEdit_dl", "003040506E");
    form.type("CPCommentEdit", "КТ5");
    form.click("AddCP");
    form.type("InputNumberCPEdit", "32");
    form.type("MaskEdit_sh", "89599999S");
    form.type("MaskEdit_dl", "179599999W");
    form.type("CPCommentEdit", "конец");
    form.click("AddCP");
}

QByteArray ControlPointBytes()
{
    QByteArray bytes = Le(0x80000010, 4) + QByteArray(512, '\0');
    bytes.replace(4 + 16 * 4, 16, Le((1 * 60 + 2) * 10000 + 304, 4) + Le((3 * 60 + 4) * 10000 + 506, 4)
                                      + Cp1251("КТ5", 8));
    bytes.replace(4 + 16 * 31, 16, Le(-((89 * 60 + 59) * 10000 + 9999), 4)
                                       + Le(-((179 * 60 + 59) * 10000 + 9999), 4) + Cp1251("конец", 8));
    return bytes;
}

void ControlPoints(std::vector<LayoutRow>& t)
{
    t.push_back(Act("CPListBox", 2110, AddControlPoints, ControlPointBytes()));
    t.push_back(Number("RadEdit", 2626, 2, "120", 120));
}

// Row 0 watches 0x18FEF100, data bytes 0 and 1; row 9 watches 0x0CF00400, data bytes 3 and 4.
// The user mode compares every identifier bit.
void FillCanRows(SettingsForm& form)
{
    form.type("CANComboBox0", "18fef100");
    form.leave("CANComboBox0");
    form.click("BitCAN0Label0");
    form.click("BitCAN0Label1");
    form.type("CANComboBox9", "0cf00400");
    form.leave("CANComboBox9");
    form.click("BitCAN9Label3");
    form.click("BitCAN9Label4");
}

QByteArray CanTableBytes()
{
    QByteArray bytes;
    for (int m = 0; m < 10; ++m) {
        const std::int64_t id = m == 0 ? 0x18FEF100 : m == 9 ? 0x0CF00400 : 0;
        const int byteMask = m == 0 ? 0x03 : m == 9 ? 0x18 : 0;
        bytes += Le(1, 1) + Le(id, 4) + Le(byteMask, 1) + Le(0xFFFFFFFF, 4);
    }
    return bytes;
}

void Can(std::vector<LayoutRow>& t)
{
    // The filter mode also fixes the identifier masks, bytes 6 to 9 of each table row.
    std::vector<int> idMasks;
    for (int m = 0; m < 10; ++m)
        for (int k = 6; k <= 9; ++k)
            idMasks.push_back(2922 + 10 * m + k);
    t.push_back(Pick("CANFilterComboBox", 2920, "Пользовательский", 1).alsoWrites(idMasks));
    t.push_back(Pick("SpeedCANComboBox", 2921, 4, 4));
    t.push_back(Act("CANPanel", 2922, FillCanRows, CanTableBytes()).with("CANFilterComboBox", 1));
    const char* periods[] = {"1000", "500", "200", "100", "1000", "500"};
    for (int k = 0; k < 6; ++k)
        t.push_back(Raw(N("CanPeriodComboBox", k), 3022 + 2 * k, 2, periods[k], Le(QString(periods[k]).toInt(), 2)));
}

void InputsOutputs(std::vector<LayoutRow>& t)
{
    t.push_back(Fixed("AnalogInputsTabSheet", 3120, Le(1, 1)));
    for (int n = 1; n <= 5; ++n) {
        const int r = 3051 + 8 * (n - 1);
        // Byte 54 follows the inputs and outputs in use ("аналоговые входы и дискретные выходы",
        // "датчик топлива", "значения счетных входов").
        t.push_back(Bit(N("AnalogInCheckBox", n), 3050, n - 1).except2612().alsoFlips(54, 0x02));
        const char* plain[] = {"LowerLimitSignalEdit", "UpperLimitSignalEdit", "LimitValueSignalChangesEdit",
                               "AveragingIntervalEdit", "UseAnalogInputComboBox"};
        for (int universal = 0; universal <= (n <= 4 ? 1 : 0); ++universal) {
            const QString u = universal ? QStringLiteral("u") : QString();
            std::vector<LayoutRow> record{
                Number(u + N(plain[0], n), r, 2, "12,3", 123),
                Number(u + N(plain[1], n), r + 2, 2, "31,9", 319),
                Number(u + N(plain[2], n), r + 4, 2, "2,5", 25),
                Number(u + N(plain[3], n), r + 6, 1, "19,5", 195),
                Pick(universal ? N("InputAssignComboBox", n) : N(plain[4], n), r + 7, 2, 2),
            };
            for (LayoutRow& row : record)
                t.push_back(n == 5 ? row : universal ? row.only2612() : row.except2612());
        }
    }
    t.push_back(Bit("DigitalInIGNCheckBox", 3121, 0).except2612());
    for (int n = 1; n <= 7; ++n)
        t.push_back(n >= 6 ? Bit(N("DigitalInCheckBox", n), 3121, n).except2612().alsoFlips(54, 0x04)
                           : Bit(N("DigitalInCheckBox", n), 3121, n).except2612());
    t.push_back(Bit("UseIGNCheckBox", 3121, 0).only2612());
    t.push_back(Bit("UsePCheckBox", 3121, 7).only2612());
    // Active levels: the bit is 1 while the label reads "1".
    t.push_back(CaptionBit("ActiveStateDigInIGNLabel", 3122, 0, "0", false).except2612());
    for (int n = 1; n <= 7; ++n)
        t.push_back(CaptionBit(N("ActiveStateDigInLabel", n), 3122, n, "0", false).except2612());
    t.push_back(CaptionBit("ActiveStateUIGNLabel", 3122, 0, "0", false).only2612());
    for (int n = 1; n <= 4; ++n)
        t.push_back(CaptionBit(N("ActiveStateUInLabel", n), 3122, n, "0", false).only2612());
    t.push_back(CaptionBit("ActiveStateUPLabel", 3122, 7, "0", false).only2612());
    t.push_back(Bit("ControlRestoreStateDigInIGNCheckBox", 3123, 0).except2612());
    for (int n = 1; n <= 7; ++n)
        t.push_back(Bit(N("ControlRestoreStateDigInCheckBox", n), 3123, n).except2612());
    t.push_back(Bit("ControlRestoreStateUIGNCheckBox", 3123, 0).only2612());
    for (int n = 1; n <= 4; ++n)
        t.push_back(Bit(N("ControlRestoreStateUINCheckBox", n), 3123, n).only2612());
    t.push_back(Bit("ControlRestoreStateUPCheckBox", 3123, 7).only2612());
    t.push_back(Number("TimeActiveSignalDigInIGNEdit", 3124, 1, "4,5", 45).except2612());
    t.push_back(Number("TimeActiveUInIGNEdit", 3124, 1, "3,5", 35).only2612());
    // Delays in tenths, but in hundredths for a counting input (DIN6 here); functions as codes.
    const char* functions[] = {"концевик (двери)", "кнопка паники", "датчик движения", "постановка на охрану",
                               "снятие с охраны", "концевик (багажник)", "контроль груза"};
    const int codes[] = {3, 12, 11, 1, 2, 5, 13};
    for (int n = 1; n <= 7; ++n) {
        const int r = 3125 + 2 * (n - 1);
        LayoutRow delay = n == 6 ? Number(N("TimeActiveSignalDigInEdit", n), r, 1, "0,25", 25)
                                         .with(N("UseDigInComboBox", n), "счетный вход 1")
                                 : Number(N("TimeActiveSignalDigInEdit", n), r, 1, N("4,", n), 40 + n);
        if (n >= 4 && n != 6)
            delay.with(N("UseDigInComboBox", n), 0);
        LayoutRow function = Pick(N("UseDigInComboBox", n), r + 1, functions[n - 1], codes[n - 1]);
        t.push_back(n == 5 || n == 6 ? delay : delay.except2612());
        t.push_back(n == 5 || n == 6 ? function : function.except2612());
        if (n <= 4) {
            t.push_back(Number(N("TimeActiveUInEdit", n), r, 1, N("1,", n), 10 + n).only2612());
            t.push_back(Pick(N("InAssignComboBox", n), r + 1, functions[n - 1], codes[n - 1]).only2612());
        }
    }
    t.push_back(Number("TimeActiveUInPEdit", 3137, 1, "3,3", 33).only2612());
    // Type bytes: 1 analog, 2 digital, 3 counting; the 2612 masks at 3050 and 3121 follow them.
    for (int n = 1; n <= 4; ++n) {
        t.push_back(Flag(N("UseUINCheckBox", n), 3594 + n - 1, true, 1).only2612().alsoFlips(3050, 1 << (n - 1)));
        t.push_back(Raw(N("TypeInLabel", n), 3594 + n - 1, 1, "Digital", Le(2, 1))
                        .with(N("UseUINCheckBox", n), true)
                        .only2612()
                        .alsoFlips(3050, 1 << (n - 1))
                        .alsoFlips(3121, 1 << n));
    }
    for (int k = 1; k <= 4; ++k) {
        const int r = 3162 + 3 * (k - 1);
        t.push_back(Bit(N("UseDigOutCheckBox", k), 3160, k - 1).alsoFlips(54, 0x02));
        // The bit is 1 while the label reads "OFF".
        t.push_back(CaptionBit(N("ActiveStateDigOutLabel", k), 3161, k - 1, "OFF", true));
        t.push_back(Number(N("TimeActiveStateDigOutEdit", k), r, 2, "1999,5", 19995));
        t.push_back(Pick(N("UseDigOutComboBox", k), r + 2, "Управление СКПП", 12));
    }
    t.push_back(Fixed("OutputStatesByte", 3161, Le(0, 1)));
}

void SerialPorts(std::vector<LayoutRow>& t)
{
    // A device brings its own port speed.
    t.push_back(Pick("InterfaceCOM1ComboBox", 3190, "Датчик PAYD", 10).alsoWrites({3191}));
    // With a device that writes to the SD card, the two speeds are stored as 7 and 9.
    t.push_back(Pick("BaudRateCOM1ComboBox", 3191, "460800 бит/с", 9)
                    .with("InterfaceCOM1ComboBox", "GNSS NMEA LOG + SD"));
    t.push_back(Pick("TypeDataRS232ComboBox", 3192, 4, 4));
    for (int n = 1; n <= 9; ++n)
        t.push_back(SetBit(N("CANMessCheckBox", n), 3193, n));
    t.push_back(Bit("GarminFMICheckBox1", 3195, 0));
    t.push_back(Bit("GarminFMICheckBox2", 3195, 1));
    t.push_back(Number("VideoShootingPeriodEdit", 3196, 2, "3000", 3000));
    t.push_back(Number("PeriodSendFrameToServerEdit", 3198, 2, "1800", 1800));
    t.push_back(Pick("SelectCameraComboBox", 3200, "2", 2));
    t.push_back(Text("IDLabelEdit", 3201, 8, "12345678"));
    t.push_back(Pick("InterfaceCOM2ComboBox", 3209, "GNSS NMEA LOG", 2).alsoWrites({3210}));
    t.push_back(Pick("BaudRateCOM2ComboBox", 3210, 5, 5));
    // The modem type sets the speed of the port whose column holds the modem settings.
    t.push_back(Pick("TypeSattelitModemComboBox", 3212, 1, 1).alsoWrites({3191}));
    for (int n = 1; n <= 19; ++n)
        if (n != 3 && n != 4 && n != 18)
            t.push_back(SetBit(N("EventSattelitCheckBox", n), 3213, n));
    for (int n = 1; n <= 13; ++n)
        t.push_back(SetBit(N("OptionalDataCheckBox", n), 3217, n));
    t.push_back(Number("MinNumberMessageEdit", 3221, 1, "17", 17));
    t.push_back(Number("TimeMesageOnIgnEdit", 3222, 1, "23", 23));
    t.push_back(Number("TimeMesageOffIgnEdit", 3223, 1, "21", 21));
    t.push_back(Number("NumberProgramsCANlogEdit", 3224, 2, "999", 999));
    for (int n = 1; n <= 25; ++n)
        t.push_back(SetBit(N("CANlogCheckBox", n), 3226, n));
    const int types[] = {1, 3, 4, 5, 8}; // not "Датчик аварии", which fixes the bus speed
    const char* addresses[] = {"7F", "A2", "B3", "C4", "D5"};
    for (int n = 1; n <= 5; ++n) {
        t.push_back(Bit(N("ConnectedSensorCheckBox", n), 3240, n - 1).alsoFlips(54, 0x40));
        t.push_back(Pick(N("UseSensorRS485ComboBox", n), 3241 + n - 1, types[n - 1], types[n - 1]));
        t.push_back(Raw(N("AdressSensorHexEdit", n), 3246 + n - 1, 1, addresses[n - 1],
                        Le(QString(addresses[n - 1]).toInt(nullptr, 16), 1)));
    }
    t.push_back(Pick("BaudRateRS485ComboBox", 3251, 2, 2));
    t.push_back(Pick("TypeDataRS485ComboBox", 3252, 0, 0));
    t.push_back(Number("DGVEdit", 3253, 1, "32", 32));
}

void OneWire(std::vector<LayoutRow>& t)
{
    // Bit 0: the bus is used; bit 1: temperature sensors; bits 2 to 4: sensors 1 to 3.
    t.push_back(Flag("iButtonGroupBox", 3290, true, 0x01));
    t.push_back(Flag("WireGroupBox", 3290, true, 0x03));
    for (int s = 1; s <= 3; ++s)
        t.push_back(Flag(N("UseWireSensorGroupBox", s), 3290, true, 0x03 | (4 << (s - 1)))
                        .with("WireGroupBox", true));
    for (int k = 1; k <= 4; ++k) {
        const int r = 3291 + 17 * (k - 1);
        t.push_back(Raw(N("iButtonIDCodeEdit", k), r, 8, N("010203040506070", k),
                        QByteArray::fromHex("0" + QByteArray::number(k) + "07060504030201")));
        t.push_back(Bit(N("UseiButtonSecurityCheckBox", k), r + 8, 0));
        t.push_back(Bit(N("UseiButtonControlDigOutCheckBox", k), r + 8, 1));
        t.push_back(Text(N("iButtonCommentEdit", k), r + 9, 8, N("ключ ", k)));
    }
    // Handing output 2 to the keys stores "ID ключа" as its function.
    t.push_back(Pick("SelectDIgOutControlComboBox", 3359, "Выход 2", 2).alsoWrites({3167}));
    t.push_back(Flag("SendKeyiButtonOnServerCheckBox", 3360, false, 0));
    const char* ids[] = {"1A", "28FF001122334455", "FFFFFFFFFFFFFFFF"};
    const char* idBytes[] = {"1A00000000000000", "554433221100FF28", "FFFFFFFFFFFFFFFF"};
    for (int s = 1; s <= 3; ++s) {
        const int r = 3361 + 23 * (s - 1);
        t.push_back(Raw(N("IDSensorEdit", s), r, 8, ids[s - 1], QByteArray::fromHex(idBytes[s - 1])));
        t.push_back(Number(N("DownLimitValueTemperatEdit", s), r + 8, 2, "-12,5", -125));
        t.push_back(Number(N("UPLimitValueTemperatEdit", s), r + 10, 2, "49,9", 499));
        t.push_back(Number(N("LimitValueTempChangesSensorEdit", s), r + 12, 2, "29,9", 299));
        t.push_back(Spin(N("TimeDelaySensorSpinEdit", s), r + 14, 1, 21, 210));
        t.push_back(Text(N("SensorComent", s), r + 15, 8, "кабина"));
    }
}

void Security(std::vector<LayoutRow>& t)
{
    t.push_back(Bit("ControlSecurityDigInIGNCheckBox", 3500, 0, false));
    for (int n = 1; n <= 7; ++n)
        t.push_back(Bit(N("ControlSecurityDigIn", n) + "CheckBox", 3500, n));
    t.push_back(Bit("SendWarningSMSCheckBox", 3501, 0, false));
    t.push_back(Bit("ActivateBlockingCheckBox", 3501, 1, false));
    t.push_back(Bit("ActivateAdditionalChannelCheckBox", 3501, 2, false));
}

void FuelDatabase(std::vector<LayoutRow>& t)
{
    t.push_back(Text("AdressBDLimitsFuelEdit", 3770, 100, "https://limits.example/db"));
    t.push_back(Number("TimeValidBDEdit", 3870, 1, "48", 48));
}

} // namespace

const std::vector<LayoutRow>& ByteLayoutTable()
{
    static const std::vector<LayoutRow> table = [] {
        std::vector<LayoutRow> t;
        Header(t);
        Reporting(t);
        Gsm(t);
        Gnss(t);
        Modes(t);
        EmergencyCall(t);
        Geozones(t);
        ControlPoints(t);
        Can(t);
        InputsOutputs(t);
        SerialPorts(t);
        OneWire(t);
        Security(t);
        FuelDatabase(t);
        RtkBase(t);
        return t;
    }();
    return table;
}

} // namespace orbel::config::test
