/*
 * Drives the config subcommands of the CLI binary as a child process and checks the 4096-byte
 * configuration images it writes. Cli starts the binary given by ORBELCONF_CLI with "config" and
 * the arguments, then returns the exit code and both streams. Read and Write move whole files
 * inside the test's temporary directory. The tests cover defaults, dump/build round trips, values
 * at fixed offsets, refused documents with their reasons, derived values, model-specific lists,
 * diff, damaged files and the size check of write.
 */
#include "config/io/ConfigImage.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct CliRun {
    int status;
    QByteArray out;
    QByteArray err;
};

CliRun Cli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(ORBELCONF_CLI), QStringList{"config"} + args);
    // The wait is at most 60 seconds. After that the results are whatever the process has produced
    // so far.
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

QByteArray Read(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so a missing output compares unequal instead of
    // stopping the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // An ASSERT in a void helper returns only from Write, not from the test that called it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class CliConfig : public ::testing::Test {
protected:
    // Every test gets its own fresh temporary directory.
    QString Path(const char* name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(CliConfig, DefaultsDumpBuildGiveTheSameImage)
{
    // The defaults image is the reference for the round trips below.
    ASSERT_EQ(Cli({"defaults", "-o", Path("d.cfg")}).status, 0);
    const QByteArray defaults = Read(Path("d.cfg"));
    // An image is exactly 4096 bytes and starts with the six header bytes shown.
    ASSERT_EQ(defaults.size(), 4096);
    EXPECT_EQ(defaults.left(6), QByteArray("GFC$\x03\x02", 6));
    EXPECT_EQ(defaults.mid(14, 4), "6281");

    const CliRun dump = Cli({"dump", Path("d.cfg")});
    ASSERT_EQ(dump.status, 0) << dump.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(dump.out).object();
    EXPECT_EQ(json.value("model").toString(), "other");
    EXPECT_EQ(json.value("settings").toObject().value("CourseEdit").toString(), "10");
    EXPECT_EQ(json.value("settings").toObject().value("TypeTCComboBox").toString(), " - не определен ");

    // Decoding settles fields the defaults leave open (the 1-Wire mode byte 0
    // decodes as "iButton keys"), so the first rebuild may differ only there;
    // from then on dump and build give the same image.
    Write(Path("s.json"), dump.out);
    ASSERT_EQ(Cli({"build", Path("s.json"), "-o", Path("b.cfg")}).status, 0);
    const QByteArray rebuilt = Read(Path("b.cfg"));
    // Byte 3290 and the last two bytes, 4094 and 4095, are left out of this comparison.
    EXPECT_EQ(rebuilt.left(3290), defaults.left(3290));
    EXPECT_EQ(rebuilt.mid(3291, 4094 - 3291), defaults.mid(3291, 4094 - 3291));

    const CliRun again = Cli({"dump", Path("b.cfg")});
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    Write(Path("s2.json"), again.out);
    ASSERT_EQ(Cli({"build", Path("s2.json"), "-o", Path("c.cfg")}).status, 0);
    // The second round trip must match byte for byte, the excluded bytes included.
    EXPECT_EQ(Read(Path("c.cfg")), rebuilt);
}

TEST_F(CliConfig, BuildPutsValuesAtTheirOffsets)
{
    // Values arrive as strings, a bool and a JSON number, each as its setting expects.
    Write(Path("s.json"), R"({"settings": {"CourseEdit": "90", "TimeFactMoveEdit": "2,55",
        "SendMessageTimeGroupBox": false, "TempoOutputComboBox": "10", "IntervalPingSpinEdit": 600}})");
    const CliRun run = Cli({"build", Path("s.json"), "-o", Path("o.cfg")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QByteArray image = Read(Path("o.cfg"));
    ASSERT_EQ(image.size(), 4096);
    EXPECT_EQ(image[50], char(90));
    EXPECT_EQ(image[145], char(255));
    EXPECT_EQ(image.mid(40, 8), QByteArray(8, '\0'));
    EXPECT_EQ(image[1114], char(3));
    // IntervalPingSpinEdit 600 = 0x0258 is stored low byte first at offset 266.
    EXPECT_EQ(image.mid(266, 2), QByteArray("\x58\x02", 2));
    // The built image also passes CheckConfigImage.
    EXPECT_EQ(orbel::config::CheckConfigImage(std::span(reinterpret_cast<const std::uint8_t*>(image.data()), 4096)),
              orbel::config::ImageCheck::Ok);
}

TEST_F(CliConfig, BadInputFailsWithTheReason)
{
    struct Case {
        const char* json;
        const char* reason;
    };
    // These cover an unknown name, a wrong JSON type, values outside a list or range, text that
    // cannot be encoded, settings that conflict, a model given as a number, and faults in the
    // document itself.
    const Case cases[] = {
        {R"({"settings": {"NoSuchEdit": "1"}})", "NoSuchEdit"},
        {R"({"settings": {"CourseEdit": 5}})", "CourseEdit"},
        {R"({"settings": {"TempoOutputComboBox": "7"}})", "TempoOutputComboBox"},
        {R"({"settings": {"ValueBalanceSIMEdit": "655,36"}})", "«ValueBalanceSIMEdit»: \"655,36\""},
        {R"({"settings": {"SensorComent1": "中"}})", "Не удалось сохранить файл конфигурации"},
        {R"({"settings": {"SensorComent1": "中"}})", "«SensorComent1»"},
        {R"({"settings": [})", "Неправильный файл параметров: "},
        {R"({"settings": 5})", "«settings»"},
        {R"({"canTable": {}})", "«canTable»"},
        {R"({"settings": {"CourseEdit": "99x"}})", "«CourseEdit»: \"99x\" (допустимо от 5 до 180)"},
        {R"({"settings": {"IPTelematServer1MaskEdit": "192.168.1.1"}})", "IPTelematServer1MaskEdit"},
        {R"({"settings": {"PortTelematServer1MaskEdit": "7000"}})", "PortTelematServer1MaskEdit"},
        // The document itself: what a JSON parser would take silently or at any cost.
        {R"({"settings": {"CourseEdit": "90", "CourseEdit": "45"}})", "имя «CourseEdit» повторяется (строка 1"},
        {R"({"settings": {"IntervalPingSpinEdit": 1e999}})", "недопустимое число (строка 1, столбец 44)"},
        {R"({"settings": {"IntervalPingSpinEdit": 1e300}})", "«IntervalPingSpinEdit»: 1e+300 (ожидается целое число)"},
        {R"({"settings": {"IntervalPingSpinEdit": "600"}})", "«IntervalPingSpinEdit»: \"600\" (ожидается целое число)"},
        {R"({"canTable": [{"id": 1e300, "byteMask": 3}]})", "canTable: неверная строка 0"},
        {R"({"model": 2612, "settings": {}})", "Неизвестная модель «2612»: модель задаётся строкой"},
        {R"({"settings": {"InterfaceCOM1ComboBox": "Terminal LOG", "BaudRateCOM1ComboBox": "460800 бит/с"}})",
         "BaudRateCOM1ComboBox"},
        {R"({"settings": {"TypeInLabel1": "Count1"}})", "Неизвестный параметр «TypeInLabel1»"},
        {R"({"model": "2612", "settings": {"TypeInLabel3": "Count1"}})", "TypeInLabel3"},
        {R"({"model": "2612", "settings": {"DigitalInCheckBox1": true}})", "Неизвестный параметр"},
        {R"({"settings": {"UseDigOutComboBox1": "ID ключа", "UseDigOutComboBox2": "ID ключа"}})",
         "UseDigOutComboBox1"},
        {R"({"settings": {"iButtonGroupBox": true, "WireGroupBox": true}})", "WireGroupBox"},
        {R"({"settings": {"InterfaceCOM1ComboBox": "CAN-LOG", "InterfaceCOM2ComboBox": "CAN-LOG"}})",
         "InterfaceCOM1ComboBox"},
    };
    // Each case must exit with 1, name its reason on stderr and leave no output file.
    for (const Case& c : cases) {
        Write(Path("bad.json"), c.json);
        const CliRun run = Cli({"build", Path("bad.json"), "-o", Path("bad.cfg")});
        EXPECT_EQ(run.status, 1) << c.json;
        EXPECT_TRUE(QString::fromUtf8(run.err).contains(QString::fromUtf8(c.reason))) << run.err.toStdString();
        // A failed build writes no partial image.
        EXPECT_FALSE(QFile::exists(Path("bad.cfg"))) << c.json;
    }
}

TEST_F(CliConfig, OversizedOrDeepDocumentsAreRefusedBeforeTheyAreRead)
{
    // 100000 nested arrays must be refused for their depth.
    const QByteArray deep = "{\"settings\": " + QByteArray(100000, '[') + QByteArray(100000, ']') + "}";
    Write(Path("deep.json"), deep);
    // 200 MB of holes: refused after reading the first megabyte.
    {
        QFile big(Path("big.json"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // resize makes a 200 MB file full of holes without writing its bytes.
        ASSERT_TRUE(big.resize(200ll * 1024 * 1024));
    }
    const std::pair<const char*, const char*> cases[] = {{"deep.json", "вложенность"},
                                                         {"big.json", "допустимо не более 1048576 байт"}};
    for (const auto& [file, reason] : cases) {
        const CliRun run = Cli({"build", Path(file), "-o", Path("out.cfg")});
        EXPECT_EQ(run.status, 1) << file;
        EXPECT_TRUE(QString::fromUtf8(run.err).contains(QString::fromUtf8(reason))) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(Path("out.cfg"))) << file;
    }
}

// A dumped value goes back as it came, out of the editing range too; a typed
// one is taken as the window takes it, and the build says what it changed.
TEST_F(CliConfig, BuildTakesDumpedAndTypedValues)
{
    Write(Path("s.json"), R"({"settings": {"TimeAvaregingEditText": "0", "ValueSpeedUpEdit1": "0",
        "SendMessageDistanceTravelEdit": "155", "AdressSensorHexEdit3": "0A"}})");
    const CliRun run = Cli({"build", Path("s.json"), "-o", Path("o.cfg")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // The typed 155 is taken as 150, and that is the only change reported on stderr.
    EXPECT_EQ(QString::fromUtf8(run.err).trimmed(),
              QStringLiteral("Значение параметра «SendMessageDistanceTravelEdit» \"155\" принято как \"150\""));
    const QByteArray image = Read(Path("o.cfg"));
    EXPECT_EQ(image.mid(3921, 2), QByteArray("\0\0", 2));
    EXPECT_EQ(image.mid(130, 1), QByteArray("\0", 1));
    EXPECT_EQ(image.mid(48, 2), QByteArray("\x0F\0", 2));
    EXPECT_EQ(image.mid(3248, 1), QByteArray("\x0A", 1));

    const CliRun dump = Cli({"dump", Path("o.cfg")});
    ASSERT_EQ(dump.status, 0) << dump.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(dump.out).object().value("settings").toObject().value("TimeAvaregingEditText"),
              QJsonValue("0"));
    Write(Path("d.json"), dump.out);
    const CliRun again = Cli({"build", Path("d.json"), "-o", Path("again.cfg")});
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    // Rebuilding from the dump changes nothing, so stderr stays empty.
    EXPECT_TRUE(again.err.isEmpty()) << again.err.toStdString();
    // As in the defaults round trip, only bytes before 3290 are compared.
    EXPECT_EQ(Read(Path("again.cfg")).left(3290), image.left(3290));
}

// Values the pages derive from other settings come from the same document,
// whatever the order of its keys.
TEST_F(CliConfig, BuildDerivesWhatThePagesDerive)
{
    struct Case {
        const char* json;
        int offset;
        QByteArray bytes;
    };
    // Each case gives the bytes a derived value must have. Keys appear in either order because
    // derivation must not depend on it. DGVEdit reaches byte 3253 only while the checkbox is on;
    // on without the edit gives 1, and off gives 0.
    const Case cases[] = {
        {R"({"settings": {"BaudRateCOM1ComboBox": "460800 бит/с", "InterfaceCOM1ComboBox": "GNSS NMEA LOG + SD"}})",
         3190, QByteArray("\x12\x09", 2)},
        // FMS rows: the PGN identifiers, the FMS byte masks and the mode's ID mask.
        {R"({"settings": {"CANFilterComboBox": "FMS"}})", 2922, QByteArray("\x01\x00\xE9\xFE\x00\xF0\x00\xFF\xFF\x00", 10)},
        {R"({"settings": {"DGVEdit": "7", "DGVCheckBox": true}})", 3253, QByteArray("\x07", 1)},
        {R"({"settings": {"DGVCheckBox": true}})", 3253, QByteArray("\x01", 1)},
        {R"({"settings": {"DGVCheckBox": false, "DGVEdit": "7"}})", 3253, QByteArray("\x00", 1)},
        {R"({"settings": {"SelectDIgOutControlComboBox": "Выход 3"}})", 3170, QByteArray("\x05", 1)},
        {R"({"settings": {"WireGroupBox": true, "UseWireSensorGroupBox2": true}})", 3290, QByteArray("\x0B", 1)},
        {R"({"model": "2612", "settings": {"UseUINCheckBox1": true, "TypeInLabel1": "Count1",
            "TimeActiveUInEdit1": "0,25", "UsePCheckBox": true}})", 3121, QByteArray("\x80", 1)},
        {R"({"model": "2612", "settings": {"TimeActiveUInEdit1": "0,25", "TypeInLabel1": "Count1",
            "UseUINCheckBox1": true}})", 3125, QByteArray("\x19", 1)},
    };
    for (const Case& c : cases) {
        Write(Path("s.json"), c.json);
        const CliRun run = Cli({"build", Path("s.json"), "-o", Path("o.cfg")});
        ASSERT_EQ(run.status, 0) << c.json << run.err.toStdString();
        // The bytes are compared as spaced hex so that a failure prints readable values.
        EXPECT_EQ(Read(Path("o.cfg")).mid(c.offset, c.bytes.size()).toHex(' '), c.bytes.toHex(' ')) << c.json;
    }
}

// A 2611 image decodes with that model's lists: the counting entries of DIN4
// and DIN5 and their delays in hundredths come back unchanged.
TEST_F(CliConfig, DumpUsesTheModelView)
{
    Write(Path("s.json"), R"({"settings": {"UseDigInComboBox4": "счетный вход 1", "TimeActiveSignalDigInEdit4": "0,25",
        "UseDigInComboBox5": "вход счисления 1", "TimeActiveSignalDigInEdit5": "0,5"}})");
    // The 2611 model is given on both the build and the dump.
    ASSERT_EQ(Cli({"build", Path("s.json"), "--model", "2611", "-o", Path("a.cfg")}).status, 0);
    const CliRun dump = Cli({"dump", Path("a.cfg"), "--model", "2611"});
    ASSERT_EQ(dump.status, 0) << dump.err.toStdString();
    const QJsonObject settings = QJsonDocument::fromJson(dump.out).object().value("settings").toObject();
    EXPECT_EQ(settings.value("UseDigInComboBox4").toString(), QStringLiteral("счетный вход 1"));
    EXPECT_EQ(settings.value("UseDigInComboBox5").toString(), QStringLiteral("вход счисления 1"));
    EXPECT_EQ(settings.value("TimeActiveSignalDigInEdit4").toString(), QStringLiteral("0,25"));
    Write(Path("d.json"), dump.out);
    ASSERT_EQ(Cli({"build", Path("d.json"), "--model", "2611", "-o", Path("b.cfg")}).status, 0);
    // Rebuilding from the dump keeps the four bytes at 3131 that the first build wrote.
    EXPECT_EQ(Read(Path("b.cfg")).mid(3131, 4).toHex(' '), Read(Path("a.cfg")).mid(3131, 4).toHex(' '));
    EXPECT_EQ(Read(Path("a.cfg")).mid(3131, 4), QByteArray("\x19\x07\x05\x09", 4));
}

TEST_F(CliConfig, DiffListsTheSettingsThatDiffer)
{
    // One image has the defaults, and the other changes two settings.
    ASSERT_EQ(Cli({"defaults", "-o", Path("a.cfg")}).status, 0);
    Write(Path("s.json"), R"({"settings": {"CourseEdit": "45", "SBASCheckBox": true}})");
    ASSERT_EQ(Cli({"build", Path("s.json"), "-o", Path("b.cfg")}).status, 0);
    // As diff does: exit 1 when they differ, 0 when they do not.
    const CliRun run = Cli({"diff", Path("a.cfg"), Path("b.cfg")});
    ASSERT_EQ(run.status, 1) << run.err.toStdString();
    // Each differing setting gets one line in the form name: old -> new.
    EXPECT_EQ(QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{"CourseEdit: \"10\" -> \"45\"", "SBASCheckBox: false -> true"}));
    const CliRun same = Cli({"diff", Path("a.cfg"), Path("a.cfg")});
    EXPECT_EQ(same.status, 0) << same.err.toStdString();
    EXPECT_TRUE(same.out.isEmpty());
}

TEST_F(CliConfig, DamagedFilesAndUsageErrors)
{
    // A file of only the six header bytes fails dump with a CRC error and exit code 1.
    Write(Path("short.cfg"), "GFC$\x03\x02");
    const CliRun dump = Cli({"dump", Path("short.cfg")});
    EXPECT_EQ(dump.status, 1);
    EXPECT_TRUE(QString::fromUtf8(dump.err).contains("Ошибка CRC файла конфигурации!"));
    // A missing file argument, an unknown subcommand and an unknown model are usage errors with
    // exit code 2.
    EXPECT_EQ(Cli({"dump"}).status, 2);
    EXPECT_EQ(Cli({"explode"}).status, 2);
    EXPECT_EQ(Cli({"defaults", "--model", "9999", "-o", Path("x.cfg")}).status, 2);
}

TEST_F(CliConfig, WriteSendsOnlyAFileOfExactlyOneImage)
{
    ASSERT_EQ(Cli({"defaults", "-o", Path("d.cfg")}).status, 0);
    const QByteArray image = Read(Path("d.cfg"));
    // The files are too short, one byte short, one byte over, and two whole images.
    for (const QByteArray& bytes : {image.left(10), image.left(4095), image + '\0', image + image}) {
        SCOPED_TRACE(bytes.size());
        Write(Path("w.cfg"), bytes);
        // Refused before the port is opened.
        const CliRun run = Cli({"write", "--port", "/dev/ttyNOTHERE7", Path("w.cfg")});
        EXPECT_EQ(run.status, 1);
        // A longer file is refused by the stated limit, naming the file.
        const QString expected =
            bytes.size() > 4096
                ? QStringLiteral("Файл слишком велик! %1: %2 байт, допустимо не более 4096 байт")
                      .arg(Path("w.cfg"))
                      .arg(bytes.size())
                : QStringLiteral("Неправильный размер файла конфигурации: %1 байт, нужно ровно 4096").arg(bytes.size());
        EXPECT_TRUE(QString::fromUtf8(run.err).contains(expected)) << run.err.toStdString();
    }
}
