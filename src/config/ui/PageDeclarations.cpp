/*
 * Declares, as fixed tables, what the settings pages need beyond the model's own descriptors.
 * These include which page path is bound to which tab sheet or page switch, how controls are
 * gathered into rows, nested panels and column tables, notes placed before a control or group,
 * borrowed caption labels, command buttons, column breaks and the movable groups of the RS-232
 * page. Most tables are function-local statics built on first use. The exported functions are
 * lookups into them, answering an empty string, false, an empty list or nullptr for a name or page
 * they do not list. DeclaredControlNames gathers every name these tables mention apart from the
 * panels declared here, and CheckDeclaredNames ends the program through qFatal when
 * UnknownControls reports any of them.
 */
#include "config/ui/PageDeclarations.h"

#include "config/sections/CanTab.h"
#include "config/sections/CanTable.h"
#include "config/model/NumberedControls.h"
#include "config/sections/PortDevices.h"
#include "config/model/Section.h"

#include <QHash>
#include <QSet>

namespace orbel::config::ui {
namespace {

// Maps a page path to the name of the tab sheet bound to it. A lambda builds it so the loop can
// add the emergency-call pages to the fixed entries.
const QHash<QString, QString>& PageControls()
{
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> made{
            {"Периферия > Аналоговые входы", "AnalogInputsTabSheet"},
            {"Периферия > Дискретные входы", "DigitalInputsTabSheet"},
            {"Периферия > Универсальн. входы", "UniversalInputsTabSheet"},
            {"Периферия > Спутниковый модем", "TabSheet5_9"},
            {"GNSS > RTK", "RTKTabSheet"},
        };
        // The emergency-call pages, in the order of their panels.
        const char* const era[] = {"ЭРА ГЛОНАСС > Настройки вызова", "ЭРА ГЛОНАСС > Параметры связи",
                                   "ЭРА ГЛОНАСС > Параметры ТС",     "ЭРА ГЛОНАСС > Параметры ДА",
                                   "ЭРА ГЛОНАСС >  Профиль ускор.",  "ЭРА ГЛОНАСС > Спецрежимы",
                                   "ЭРА ГЛОНАСС > Белый список",     "ЭРА ГЛОНАСС > Черный список"};
        // The names come from era[n - 1], so kERAPanel's numbers must stay within 1 to 8, the
        // array's length; n = 1 pairs the call-settings page with kERAPanel(1).
        for (int n = kERAPanel.first(); n <= kERAPanel.last(); ++n)
            made.insert(QString::fromUtf8(era[n - 1]), kERAPanel(n));
        return made;
    }();
    return names;
}

// Each declaration gives, in order, the panel's name, its parent (empty for none) and its members,
// which may be controls or other panels; the later fields vary per entry.
std::vector<PanelDeclaration> MakePanels()
{
    std::vector<PanelDeclaration> panels;
    // A zone on two lines beside its check box: what it is, then where. The
    // rows, like the other numbered rows here, are the pages' own, no controls.
    for (int n = 1; n <= 5; ++n) {
        // For n = 2 the zone panel holds GeoZoneKindRow2 and GeoZonePointsRow2, each naming the
        // zone back as parent, while GeoZoneRow2 sets check box 2 beside the whole zone.
        const QString zone = kGeoZonePanel(n);
        const QString kindRow = QStringLiteral("GeoZoneKindRow%1").arg(n);
        const QString pointsRow = QStringLiteral("GeoZonePointsRow%1").arg(n);
        panels.push_back({QStringLiteral("GeoZoneRow%1").arg(n), {}, {kNumberGeoZoneCheckBox(n), zone}, true});
        panels.push_back({zone, {}, {kindRow, pointsRow}});
        panels.push_back({kindRow, zone, {kTypeGeoZoneLabel(n), kNameGeoEdit(n), kDopuskGeoEdit(n)}, true});
        panels.push_back({pointsRow, zone,
                          {kMaskSHText(n), kMaskDLText(n), kSecondPointLabel(n), kMaskSH(n), kRadEdit(n),
                           kSecondLongitudeLabel(n), kMaskDL(n)},
                          true});
    }
    for (int n = 1; n <= 4; ++n)
        panels.push_back({kDigPanel(n), {},
                          {kActiveStateUInLabel(n), kControlRestoreStateUINCheckBox(n), kTimeActiveUInEdit(n),
                           kInAssignComboBox(n)},
                          true});
    // The key rows use button numbers 1 to 4, and the temperature sensors below take 5 to 7. This
    // split is why Commands registers buttons 1 to 7.
    for (int k = 1; k <= 4; ++k)
        panels.push_back({QStringLiteral("KeyRowPanel%1").arg(k), "iButtonGroupBox",
                          {kIButtonIDCodeEdit(k), kIDSensorButton(k), kClearIDSensor(k), kUseiButtonSecurityCheckBox(k),
                           kUseiButtonControlDigOutCheckBox(k), kIButtonCommentEdit(k)},
                          true});
    // The RTK page: each set of radio buttons on a line of its own, the caster's
    // two address forms together, the receiver list beside the calibration it sets.
    panels.push_back({"RtkModeRow", {}, {"RoverRadioButton", "BaseRadioButton", "BaseAvrRadioButton"}, true});
    panels.push_back({"RtkFrameRow", {}, {"BlhRadioButton", "EcefRadioButton"}, true});
    // The address panel lists its two rows as members, and each row names the address panel back
    // as its parent.
    panels.push_back({"CasterAddressPanel", {}, {"CasterIpRow", "CasterDnRow"}});
    panels.push_back({"CasterIpRow", "CasterAddressPanel", {"IpAddressRadioButton", "RTKIPMaskEdit", "RTKPortMaskEdit"},
                      true});
    panels.push_back({"CasterDnRow", "CasterAddressPanel", {"DNRadioButton", "DnAddressEdit"}, true});
    panels.push_back({"GgaPeriodRow", {}, {"PeriodicallyRadioButton", "TimeSendGGASpinEdit"}, true});
    panels.push_back({"GgaDistanceRow", {}, {"MaxDistanceRadioButton", "MaxDistToBaseStationRTKEdit"}, true});
    // The fifth field is a text carried by the panel itself; the temperature limits panel is the
    // only other one here that has one.
    panels.push_back({"CalibrationPanel", {}, {"CalibrationComboBox", "CalibrationEdit"}, true,
                      "Калибровка ГЛОНАСС (ICB)"});
    // Numbered inputs and sensors: one row each, the captions heading the columns.
    QStringList analog;
    // Five inputs of six controls each give 30 names. The trailing 6 matches the controls per
    // input, so each input fills one row.
    for (int n = 1; n <= 5; ++n)
        analog << kAnalogInCheckBox(n) << kLowerLimitSignalEdit(n) << kUpperLimitSignalEdit(n)
               << kLimitValueSignalChangesEdit(n) << kAveragingIntervalEdit(n) << kUseAnalogInputComboBox(n);
    panels.push_back({"AnalogInputsTable", {}, analog, false, {}, 6});
    // The ignition input has no combo box, so an empty name pads its row to five cells: 5 + 7 × 5
    // = 40 names in all. DeclaredControlNames skips empty names, so the pad is never looked up.
    QStringList digital{"DigitalInIGNCheckBox", "ActiveStateDigInIGNLabel", "ControlRestoreStateDigInIGNCheckBox",
                        "TimeActiveSignalDigInIGNEdit", ""};
    for (int n = 1; n <= 7; ++n)
        digital << kDigitalInCheckBox(n) << kActiveStateDigInLabel(n) << kControlRestoreStateDigInCheckBox(n)
                << kTimeActiveSignalDigInEdit(n) << kUseDigInComboBox(n);
    panels.push_back({"DigitalInputsTable", {}, digital, false, {}, 5});
    QStringList sensors;
    for (int n = 1; n <= 5; ++n)
        sensors << kConnectedSensorCheckBox(n) << kUseSensorRS485ComboBox(n) << kAdressSensorHexEdit(n)
                << kAdressSensorDecEdit(n);
    panels.push_back({"Rs485SensorsTable", {}, sensors, false, {}, 4});
    QStringList outputs;
    for (int n = 1; n <= 4; ++n)
        outputs << kUseDigOutCheckBox(n) << kActiveStateDigOutLabel(n) << kTimeActiveStateDigOutEdit(n)
                << kUseDigOutComboBox(n);
    panels.push_back({"DigitalOutputsTable", {}, outputs, false, {}, 4});
    // Eight names at four per row give two rows, the ignition input and then the other input.
    panels.push_back({"UniversalIgnitionTable", {},
                      {"UseIGNCheckBox", "ActiveStateUIGNLabel", "ControlRestoreStateUIGNCheckBox", "TimeActiveUInIGNEdit",
                       "UsePCheckBox", "ActiveStateUPLabel", "ControlRestoreStateUPCheckBox", "TimeActiveUInPEdit"},
                      false, {}, 4});
    // All the rise thresholds come first, then all the fall thresholds.
    const QStringList speeds = kValueSpeedUpEdit.all() + kValueSpeedDownEdit.all();
    panels.push_back({"SpeedThresholdsTable", {}, speeds, false, {}, 5, true});
    panels.push_back({"SensorCountRow", {}, {"DGVCheckBox", "DGVEdit"}, true});
    panels.push_back({"BaseGroupBox", {},
                      {"XcoordECEFEditText", "YcoordECEFEditText", "ZcoordECEFEditText", "BcoordBlhEditText",
                       "LcoordBlhEditText", "HcoordBlhEditText"}});
    // Each temperature sensor panel below names one of these group boxes as its parent.
    panels.push_back({"WirePanel", "WireGroupBox",
                      kUseWireSensorGroupBox.all()});
    for (int s = 1; s <= 3; ++s) {
        const QString sensor = kSensorPanel(s);
        const QString idPanel = QStringLiteral("SensorIdPanel%1").arg(s);
        const QString limitsPanel = QStringLiteral("TemperatureLimitsPanel%1").arg(s);
        panels.push_back({sensor, kUseWireSensorGroupBox(s),
                          {idPanel, limitsPanel, kLimitValueTempChangesSensorEdit(s), kTimeDelaySensorSpinEdit(s),
                           kSensorComent(s)}});
        // Sensor s uses ID and clear buttons s + 4: sensor 1 takes button 5 and sensor 3 takes
        // button 7.
        panels.push_back({idPanel, sensor, {kIDSensorEdit(s), kIDSensorButton(s + 4), kClearIDSensor(s + 4)}, true});
        panels.push_back({limitsPanel, sensor, {kDownLimitValueTemperatEdit(s), kUPLimitValueTemperatEdit(s)}, true,
                          "Границы значений температуры, °С"});
    }
    QStringList rows;
    // The byte labels go from index 7 down to 0. CanCellCaption names index k "байт k+1", so a row
    // reads байт 8 to байт 1 after its ID box.
    for (int r = 0; r < kCanRows; ++r) {
        const QString row = QStringLiteral("CANRow%1").arg(r);
        rows << row;
        QStringList members{CanIdBoxName(r)};
        for (int k = 7; k >= 0; --k)
            members << CanByteLabelName(r, k);
        members << kLSBLabel(r) << kMSBLabel(r) << CanValueEditName(r) << kValueLabel(r) << kCANFMSLabel(r);
        panels.push_back({row, "CANPanel", members, true});
    }
    // The CAN panel's members are the kCanRows row panels just made.
    panels.push_back({"CANPanel", {}, rows});
    // One row per navigation message: caption, identifier, then its period
    // (CAN NAVIGATION) or what was read of it (CAN NAV READ).
    const QStringList readOuts[] = {{"DataTimeCanLabel"},
                                    {"LatCanLabel", "LngCanLabel"},
                                    {"PrecisionLatCanLabel"},
                                    {"PrecisionLngCanLabel"},
                                    {"CourseCanLabel"},
                                    {"SatelliteCanLabel", "TypeCanLabel", "AgeCanLabel", "DistanceCanLabel"}};
    // readOuts[i] is appended to row i, so its six entries must match the loop count of six.
    QStringList navigation{"CanReadNavLabel"};
    for (int i = 0; i < 6; ++i) {
        const QString row = QStringLiteral("CanNavRow%1").arg(i);
        navigation << row;
        panels.push_back({row, "CANNavPanel", QStringList{kCanEdit(i), kCanPeriodComboBox(i)} + readOuts[i], true});
    }
    panels.push_back({"CANNavPanel", {}, navigation});
    return panels;
}

// A text shown on a page ahead of a given control or group, matched by exact strings.
struct Note {
    QString page;
    QString before; // control name or group path
    QString text;
};

const std::vector<Note>& Notes()
{
    static const std::vector<Note> notes{
        {"ЭРА ГЛОНАСС > Белый список", kMCCEdit(1),
         "Список сетей GSM, в которых разрешена пакетная передача данных. Если этот список пуст, то пакетная "
         "передача данных запрещена MCC (Mobile Country Code) / MNC(Mobile Network Code)"},
        {"ЭРА ГЛОНАСС > Настройки вызова", "кнопки Дополнительные Функции", "Прекратить Экстренный Вызов при нажатии"},
    };
    return notes;
}

const QHash<QString, QString>& EchoDisplays()
{
    // Pairs a track bar with the display that echoes its value; only the track bars count as
    // declared names.
    static const QHash<QString, QString> displays{{"RegMicrophTrackBar", "MicrLEDDisplay"},
                                                  {"RegDinamikTrackBar", "DinamikLEDDisplay"}};
    return displays;
}

// Names of buttons that act rather than hold a setting, including the seven ID and clear button
// pairs shared by key rows and sensors.
const QSet<QString>& Commands()
{
    static const QSet<QString> names = [] {
        QSet<QString> s{"AddCP", "DeleteCPButton", "ScanCANButton", "SaveCANScanButton", "BitBtn1", "CANViewButton"};
        for (int b = 1; b <= 7; ++b)
            s << kIDSensorButton(b) << kClearIDSensor(b);
        return s;
    }();
    return names;
}

const QString kBesideTabs = QStringLiteral("ERAButton");
const QString kMemo = QStringLiteral("CANMemo");

const QHash<QString, QString>& PageSwitches()
{
    static const QHash<QString, QString> names{{"Периферия", "InputsPageControl"}, {"GNSS", "GnssPageControl"}};
    return names;
}

// Maps a control to the label whose caption it borrows. For each zone, both kMaskSH(n) and
// kRadEdit(n) take kSecondPointLabel(n).
QHash<QString, QString> MakeCaptionLabels()
{
    QHash<QString, QString> labels{{"TimeAvaregingEditText", "TimeAvaregingLabel"}};
    // A navigation message's period stands in the row its identifier's caption heads.
    for (int i = 0; i < 6; ++i)
        labels.insert(kCanPeriodComboBox(i), kCanEdit(i));
    for (int n = 1; n <= 5; ++n) {
        labels.insert(kMaskSH(n), kSecondPointLabel(n));
        labels.insert(kRadEdit(n), kSecondPointLabel(n));
        labels.insert(kMaskDL(n), kSecondLongitudeLabel(n));
    }
    return labels;
}

const QHash<QString, QString>& CaptionLabelsByControl()
{
    static const QHash<QString, QString> labels = MakeCaptionLabels();
    return labels;
}

const std::vector<ColumnDeclaration>& Columns()
{
    // Only the RS-232 page has a column declaration: two group captions and the movable groups
    // from PortDeviceGroups().
    static const std::vector<ColumnDeclaration> columns{
        {"Периферия > RS-232", {" Настройки COM1 ", " Настройки COM2 "}, PortDeviceGroups()}};
    return columns;
}

} // namespace

// Paths are compared as exact strings. The two spaces in the acceleration-profile path must match
// the same entry in PageControls and PageSwitches' prefixes.
const QStringList& PageOrder()
{
    static const QStringList order{
        "Общие > Выдача данных",
        "Общие > Режимы",
        "GSM > Параметры GPRS",
        "GSM > Параметры связи",
        "GNSS > Общие",
        "GNSS > Assisted",
        "GNSS > Diff",
        "GNSS > RTK",
        "Ограничения",
        "ЭРА ГЛОНАСС > Настройки вызова",
        "ЭРА ГЛОНАСС > Параметры связи",
        "ЭРА ГЛОНАСС > Параметры ТС",
        "ЭРА ГЛОНАСС > Параметры ДА",
        "ЭРА ГЛОНАСС >  Профиль ускор.",
        "ЭРА ГЛОНАСС > Спецрежимы",
        "ЭРА ГЛОНАСС > Белый список",
        "ЭРА ГЛОНАСС > Черный список",
        "Геозоны и КТ > Геозоны",
        "Геозоны и КТ > Контрольные точки",
        "CAN",
        "Периферия > Аналоговые входы",
        "Периферия > Дискретные входы",
        "Периферия > Универсальн. входы",
        "Периферия > Дискретные выходы",
        "Периферия > RS-232",
        "Периферия > RS-485",
        "Периферия > Спутниковый модем",
        "Периферия > 1-Wire > iButton",
        "Периферия > 1-Wire > Датчики температуры",
        "Периферия > MTPK",
    };
    return order;
}

QString PageControlName(const QString& path) { return PageControls().value(path); }

QString PageSwitchName(const QString& path) { return PageSwitches().value(path); }

bool BesideTabs(const QString& name) { return name == kBesideTabs; }

// The caption is trimmed, so " Пароль " counts. A name counts only when it both starts with PIN
// and ends with CodeMaskEdit, e.g. PIN1CodeMaskEdit.
bool IsSecret(const QString& name, const QString& caption)
{
    return caption.trimmed() == u"Пароль"
        || (name.startsWith(QLatin1String("PIN")) && name.endsWith(QLatin1String("CodeMaskEdit")));
}

const std::vector<PanelDeclaration>& PanelDeclarations()
{
    static const std::vector<PanelDeclaration> panels = MakePanels();
    return panels;
}

// Rows are numbered from 1 for display: r = 0, k = 0 gives "Строка 1: байт 1". Names not in a CAN
// row get an empty caption.
QString CanCellCaption(const QString& name)
{
    static const QHash<QString, QString> cells = [] {
        QHash<QString, QString> made;
        for (int r = 0; r < kCanRows; ++r) {
            const QString row = QStringLiteral("Строка %1: ").arg(r + 1);
            made.insert(CanIdBoxName(r), row + QStringLiteral("CAN ID"));
            for (int k = 0; k < 8; ++k)
                made.insert(CanByteLabelName(r, k), row + QStringLiteral("байт %1").arg(k + 1));
            made.insert(CanValueEditName(r), row + QStringLiteral("значение"));
        }
        return made;
    }();
    return cells.value(name);
}

// Entries mix group captions and control names; the GPRS page breaks at a control. Pages without
// breaks get a static empty list, so the returned reference stays valid.
const QStringList& ColumnBreaks(const QString& page)
{
    static const QHash<QString, QStringList> breaks{
        {"Общие > Выдача данных", {"По курсу"}},
        {"Общие > Режимы", {"Режим экономии энергии (переход в режим)"}},
        {"GSM > Параметры GPRS", {"PingServerCheckBox"}},
        {"GNSS > RTK", {"Выключать режим RTK в геозонах"}},
    };
    static const QStringList none;
    const auto it = breaks.find(page);
    return it == breaks.end() ? none : it.value();
}

// The key is the page and the group caption joined by a newline. The caption keeps its own spaces,
// as in " Режим охраны ".
bool SideBySide(const QString& page, const QString& group)
{
    static const QSet<QString> groups{
        "Общие > Режимы\n Режим охраны ",
    };
    return groups.contains(page + u'\n' + group);
}

// This is a linear search, and the first note matching both page and target wins.
QString NoteBefore(const QString& page, const QString& controlOrGroup)
{
    for (const Note& n : Notes())
        if (n.page == page && n.before == controlOrGroup)
            return n.text;
    return {};
}

QString CaptionLabelOf(const QString& name) { return CaptionLabelsByControl().value(name); }

QString EchoDisplayName(const QString& trackBar) { return EchoDisplays().value(trackBar); }

bool IsCommand(const QString& name) { return Commands().contains(name); }

bool IsMemo(const QString& name) { return name == kMemo; }

// True only for the ID box of one of the kCanRows CAN rows.
bool OffersChoices(const QString& name)
{
    for (int r = 0; r < kCanRows; ++r)
        if (name == CanIdBoxName(r))
            return true;
    return false;
}

bool ShowsClearIcon(const QString& name)
{
    static const QStringList buttons = kClearIDSensor.all();
    return buttons.contains(name);
}

// Returns a pointer into a static vector, valid for the program's lifetime, or nullptr when the
// page has no columns.
const ColumnDeclaration* ColumnsOf(const QString& page)
{
    for (const ColumnDeclaration& c : Columns())
        if (c.page == page)
            return &c;
    return nullptr;
}

// Panel names are dropped because they name panels declared here rather than controls. Empty
// parents are skipped too. The list is not deduplicated, and echo displays are not included, only
// their track bars.
QStringList DeclaredControlNames(const std::vector<PanelDeclaration>& panels)
{
    QSet<QString> panelNames;
    for (const PanelDeclaration& p : panels)
        panelNames.insert(p.name);
    QStringList names;
    const auto add = [&](const QString& name) {
        if (!name.isEmpty() && !panelNames.contains(name))
            names << name;
    };
    for (const PanelDeclaration& p : panels) {
        add(p.parent);
        for (const QString& member : p.members)
            add(member);
    }
    // From the tables, it takes only the names that stand for controls: tab sheets, switches,
    // track bars, command buttons, and both sides of the caption-label map.
    names << PageControls().values() << PageSwitches().values() << EchoDisplays().keys() << Commands().values();
    const QHash<QString, QString>& captionLabels = CaptionLabelsByControl();
    names << captionLabels.keys() << captionLabels.values() << kBesideTabs << kMemo;
    for (const ColumnDeclaration& c : Columns())
        names << c.movable;
    return names;
}

// Given an index of known control names, any declared name missing from it stops the program,
// listing every such name joined by commas.
void CheckDeclaredNames(const QHash<QString, int>& indexByName, const std::vector<PanelDeclaration>& panels)
{
    const QStringList unknown = UnknownControls(indexByName, DeclaredControlNames(panels));
    if (!unknown.isEmpty())
        qFatal("page declarations name no control: %s", qPrintable(unknown.join(QStringLiteral(", "))));
}

} // namespace orbel::config::ui
