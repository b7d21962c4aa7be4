#include "ConfigTestSupport.h"
#include "FormTestSupport.h"

#include "config/model/ModelViews.h"
#include "config/io/SettingsJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <random>

using namespace orbel::config;
using orbel::TerminalModel;
using namespace orbel::config::test;

namespace {

struct ModelCase {
    TerminalModel terminal;
    const char* name;
};

const ModelCase kModels[] = {{TerminalModel::Other, "other"},
                             {TerminalModel::M2611, "2611"},
                             {TerminalModel::M2612, "2612"},
                             {TerminalModel::M2614, "2614"}};

// What `config dump` prints for an image: decoded in the model's view.
QByteArray Dump(const ConfigImage& image, const ModelCase& m)
{
    SettingsModel model;
    ApplyModelView(model, m.terminal, {});
    ApplyConfigImage(model, image, m.terminal);
    return QJsonDocument(SettingsToJson(model, QString::fromLatin1(m.name), m.terminal)).toJson();
}

// What `config build` makes of that text: the reset defaults with the values set.
ConfigImage BuildFromJson(const QByteArray& json, const ModelCase& m)
{
    FormFixture f;
    ResetToDefaultsForTest(f, m.terminal);
    const QString problem = SettingsFromJson(f.form, QJsonDocument::fromJson(json).object(), m.terminal);
    EXPECT_TRUE(problem.isEmpty()) << m.name << ": " << problem.toStdString();
    return Build(f.model, m.terminal);
}

// What reading the image into the window and writing it back gives.
ConfigImage WindowReadWrite(const ConfigImage& image, const ModelCase& m)
{
    FormFixture f;
    ResetToDefaultsForTest(f, m.terminal);
    ApplyConfigImage(f.model, image, m.terminal);
    return Build(f.model, m.terminal);
}

// A configuration that sets what depends on other settings: a port device's
// speed list, counting inputs, a key-driven output, FMS rows, sensor rows.
void Rich(FormFixture& f, const ModelCase& m)
{
    auto& form = f.form;
    form.select("InterfaceCOM1ComboBox", "GNSS NMEA LOG + SD");
    form.select("BaudRateCOM1ComboBox", "460800 бит/с");
    form.select("CANFilterComboBox", "FMS");
    form.select("SpeedCANComboBox", "250");
    form.click("UseDigOutCheckBox2");
    form.select("SelectDIgOutControlComboBox", "Выход 3");
    form.click("DGVCheckBox");
    form.type("DGVEdit", "12");
    form.leave("DGVEdit");
    form.type("IPTelematServer1MaskEdit", "192168001010");
    form.type("PortTelematServer1MaskEdit", "09000");
    if (m.terminal == TerminalModel::M2612) {
        form.click("UseUINCheckBox1");
        form.click("TypeInLabel1");
        form.click("TypeInLabel1"); // Count1
        form.type("TimeActiveUInEdit1", "0,25");
        form.click("UseUINCheckBox3");
        form.type("uUpperLimitSignalEdit3", "12,5");
        form.select("InputAssignComboBox3", "датчик уровня топлива");
        form.click("UseUINCheckBox4");
        form.click("TypeInLabel4"); // Digital
        form.select("InAssignComboBox4", "кнопка паники");
        form.type("TimeActiveUInEdit4", "1,5");
        form.type("TimeActiveUInPEdit", "2");
        form.click("UsePCheckBox");
        form.click("ActiveStateUPLabel");
    } else {
        form.click("DigitalInCheckBox4");
        form.type("TimeActiveSignalDigInEdit4", "0,25");
        form.type("TimeActiveSignalDigInEdit5", "0,5");
        form.select("UseDigInComboBox1", "концевик (двери)");
    }
    form.click("WireGroupBox");
    form.click("UseWireSensorGroupBox1");
    form.click("UseWireSensorGroupBox3");
    form.type("DownLimitValueTemperatEdit3", "-12,5");
}

// Random edits through the form on the settings of the model's JSON.
void RandomEdits(FormFixture& f, const ModelCase& m, unsigned seed)
{
    std::mt19937 random(seed);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    std::vector<int> settings;
    for (int i = 0; i < f.model.size(); ++i)
        if (IsJsonSetting(f.model, i, m.terminal))
            settings.push_back(i);
    const QString keys = QStringLiteral("0123456789,-abAF");
    // The two tables: a CAN row of the user mode and a control point.
    if (pick(2)) {
        const int row = pick(10);
        f.form.select("CANFilterComboBox", "Пользовательский");
        f.form.type(QStringLiteral("CANComboBox%1").arg(row), QString::number(random(), 16));
        f.form.leave(QStringLiteral("CANComboBox%1").arg(row));
        f.form.click(QStringLiteral("BitCAN%1Label%2").arg(row).arg(pick(8)));
    }
    if (pick(2)) {
        f.form.type("InputNumberCPEdit", QString::number(1 + pick(32)));
        f.form.type("MaskEdit_sh", QStringLiteral("%1%2N").arg(pick(90), 2, 10, QLatin1Char('0')).arg(pick(600000), 6, 10, QLatin1Char('0')));
        f.form.type("CPCommentEdit", QStringLiteral("КТ"));
        f.form.click("AddCP");
    }
    for (int step = 0; step < 60; ++step) {
        const Control& c = f.model.control(settings[std::size_t(pick(int(settings.size())))]);
        const QString name = c.name;
        switch (c.kind) {
        case ControlKind::ComboBox:
            if (!c.items.isEmpty())
                f.form.select(name, pick(int(c.items.size())));
            break;
        case ControlKind::Edit:
        case ControlKind::MaskEdit: {
            QString text;
            for (int k = pick(12); k >= 0; --k)
                text += keys[pick(int(keys.size()))];
            f.form.type(name, text);
            f.form.leave(name);
            break;
        }
        case ControlKind::SpinEdit:
        case ControlKind::TrackBar:
            for (int k = pick(5); k >= 0; --k)
                pick(2) ? f.form.spinUp(name) : f.form.spinDown(name);
            break;
        default:
            f.form.click(name);
            break;
        }
    }
}

} // namespace

// Every image the program makes gives back the same bytes through dump and
// build as a read-and-write in the window does; that differs from the image
// only where decoding settles an open choice (the 1-Wire mode byte 0 reads as
// "iButton keys") and in the CRC.
TEST(SettingsJson, DumpThenBuildKeepsEveryImage)
{
    using Configure = std::function<void(FormFixture&, const ModelCase&)>;
    struct Source {
        const char* name;
        Configure configure;
    };
    std::vector<Source> sources{{"defaults", [](FormFixture&, const ModelCase&) {}}, {"rich", Rich}};
    for (unsigned seed = 1; seed <= 25; ++seed)
        sources.push_back({"random", [seed](FormFixture& f, const ModelCase& m) { RandomEdits(f, m, seed); }});

    int built = 0;
    int withPoints = 0;   // the generator reaches the two tables too
    int withUserRows = 0;
    for (const ModelCase& m : kModels) {
        for (std::size_t s = 0; s < sources.size(); ++s) {
            FormFixture f;
            ResetToDefaultsForTest(f, m.terminal);
            sources[s].configure(f, m);
            ConfigImage image{};
            if (!EncodeConfigImage(f.model, image, m.terminal).isEmpty())
                continue; // a random edit left a value the image cannot hold: no image to read
            ++built;
            const QJsonObject dumped = QJsonDocument::fromJson(Dump(image, m)).object();
            if (!dumped.value("controlPoints").toArray().isEmpty())
                ++withPoints;
            for (const QJsonValue& row : dumped.value("canTable").toArray())
                if (row.toObject().value("id").toDouble() != 0 && dumped.value("settings").toObject()
                        .value("CANFilterComboBox").toString() == QStringLiteral("Пользовательский")) {
                    ++withUserRows;
                    break;
                }
            const ConfigImage window = WindowReadWrite(image, m);
            for (int offset : Differences(image, window))
                EXPECT_TRUE(offset == 3290 || offset >= 4094)
                    << m.name << " " << sources[s].name << " #" << s << ": the window changes byte " << offset;
            const ConfigImage viaJson = BuildFromJson(Dump(image, m), m);
            EXPECT_EQ(Differences(window, viaJson), std::vector<int>{})
                << m.name << " " << sources[s].name << " #" << s;
        }
    }
    EXPECT_GT(built, 4 * 20);
    EXPECT_GT(withPoints, 10);
    EXPECT_GT(withUserRows, 10);
}
