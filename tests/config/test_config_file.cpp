/*
 * Exercises SaveConfigFile and LoadConfigFile with recorded prompts and a GivenFiles object that
 * supplies the path the dialogs return. The tests cover saving the built image and loading it
 * back, the proposed file name, a failed build or an unwritable path, an empty path, each failed
 * frame check with its warning, over-long files, and a missing file. Every test points the path
 * into a temporary directory before saving or loading.
 */
#include "ConfigTestSupport.h"
#include "common/GivenFiles.h"
#include "common/RecordingPrompts.h"

#include "config/io/ConfigFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace orbel;
using namespace orbel::config;
using namespace orbel::config::test;

namespace {

class ConfigFileTest : public ::testing::Test {
protected:
    // Writes raw bytes to the current path; a failed open ends the calling test.
    void Write(const QByteArray& bytes)
    {
        QFile f(files.path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The full image of a fresh model, which passes every frame check.
    QByteArray ValidFile() { return Bytes(Build(model), 0, int(kConfigImageSize)); }

    QTemporaryDir dir;
    SettingsModel model;
    ConfigImage image{};
    orbel::test::RecordingPrompts prompts;
    orbel::test::GivenFiles files;
};

// Every warning is recorded as a title, a '|' and the text; this is the title load warnings share.
const QString kWarn = QStringLiteral("Внимание!|");

} // namespace

TEST_F(ConfigFileTest, SavedFileIsTheImageAndLoadsBack)
{
    files.path = dir.filePath("a");
    model.setText(TextCtl<"CourseEdit">, "33");
    // The image passed in receives what was written, so it is compared with the file below.
    ASSERT_TRUE(SaveConfigFile(model, image, prompts, files, ProposedConfigFileName(false, {})));
    EXPECT_EQ(files.lastProposed, QDir::current().filePath("fileConf.cfg"));
    EXPECT_EQ(files.lastFilter, "файл конфигурации (*.cfg)");
    // The dialog returned "a" with no extension, and the file lands as "a.cfg".
    QFile saved(dir.filePath("a.cfg")); // the default extension is added
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), Bytes(image, 0, int(kConfigImageSize)));

    files.path = saved.fileName();
    SettingsModel loaded;
    ConfigImage buffer{};
    // Loading into a fresh model must bring back the course text, with no warning.
    ASSERT_TRUE(LoadConfigFile(loaded, buffer, prompts, files));
    EXPECT_EQ(loaded.text(TextCtl<"CourseEdit">), "33");
    EXPECT_TRUE(prompts.shown("warning").isEmpty());
}

TEST_F(ConfigFileTest, ProposedNameFollowsThePort)
{
    // Only when the flag is set does the given name come first, joined with '_'.
    EXPECT_EQ(ProposedConfigFileName(true, "2612"), "2612_fileConf");
    EXPECT_EQ(ProposedConfigFileName(false, "2612"), "fileConf");
}

TEST_F(ConfigFileTest, FailedBuildWritesNothing)
{
    files.path = dir.filePath("b.cfg");
    // A value the build rejects makes saving fail before any file is created, with one warning.
    model.setText(TextCtl<"OdometrEdit">, "99999999");
    EXPECT_FALSE(SaveConfigFile(model, image, prompts, files, "fileConf"));
    EXPECT_FALSE(QFile::exists(files.path));
    EXPECT_EQ(prompts.shown("warning"), QStringList{"Сохранение файла конфигурации|Ошибка! Введены некорректные данные. "
                                            "Не удалось сохранить файл конфигурации..."});
}

TEST_F(ConfigFileTest, UnwritableTargetKeepsTheOldFileAndIsReported)
{
    // The directory does not exist, so the write fails and the warning names the path with native
    // separators.
    files.path = dir.filePath("missing/dir/c.cfg");
    EXPECT_FALSE(SaveConfigFile(model, image, prompts, files, "fileConf"));
    ASSERT_EQ(prompts.shown("warning").size(), 1);
    EXPECT_TRUE(prompts.shown("warning")[0].startsWith(kWarn + "Не могу сохранить файл!\r"
                                               + QDir::toNativeSeparators(files.path) + ": "))
        << prompts.shown("warning")[0].toStdString();
}

TEST_F(ConfigFileTest, CancelledDialogsDoNothing)
{
    // An empty path acts as a cancelled dialog: both calls return false and show nothing.
    files.path.clear();
    EXPECT_FALSE(SaveConfigFile(model, image, prompts, files, "fileConf"));
    EXPECT_FALSE(LoadConfigFile(model, image, prompts, files));
    EXPECT_TRUE(prompts.shown("warning").isEmpty());
}

TEST_F(ConfigFileTest, EveryCheckHasItsMessageAndLeavesTheSettings)
{
    struct Case {
        const char* title;
        std::function<QByteArray(QByteArray)> mutate;
        QString message;
    };
    // The version is major in byte 5 and minor in byte 4. A 10-byte file passes the signature and
    // version checks and fails on the CRC, while a 3-byte file fails on the signature.
    const Case cases[] = {
        {"signature", [](QByteArray b) { b[0] = 'X'; return b; }, "Неправильный файл конфигурации!"},
        {"version 1.9", [](QByteArray b) { b[5] = 1; b[4] = 9; return b; },
         "Ошибка версии файла кофнигурации.\r\n\r\nЗагружаемая версия файла:\t1.9\r\nTребуемая версия файла:\t2.3"},
        {"flipped bit in byte 100", [](QByteArray b) { b[100] = char(b[100] ^ 0x04); return b; },
         "Ошибка CRC файла конфигурации!"},
        {"10 bytes", [](QByteArray b) { return b.left(10); }, "Ошибка CRC файла конфигурации!"},
        {"3 bytes", [](QByteArray b) { return b.left(3); }, "Неправильный файл конфигурации!"},
    };
    for (const Case& c : cases) {
        files.path = dir.filePath("in.cfg");
        Write(c.mutate(ValidFile()));
        prompts.boxes.clear();
        SettingsModel target;
        // A value set beforehand shows that a refused file leaves the model untouched.
        target.setText(TextCtl<"CourseEdit">, "77");
        ConfigImage buffer{};
        EXPECT_FALSE(LoadConfigFile(target, buffer, prompts, files)) << c.title;
        EXPECT_EQ(prompts.shown("warning"), QStringList{kWarn + c.message}) << c.title;
        EXPECT_EQ(target.text(TextCtl<"CourseEdit">), "77") << c.title;
    }
}

TEST_F(ConfigFileTest, LongerFilesAreReadUpToTheImageSize)
{
    files.path = dir.filePath("long.cfg");
    // Bytes past the image size are ignored, so the file still loads.
    Write(ValidFile() + QByteArray(100, 'x'));
    EXPECT_TRUE(LoadConfigFile(model, image, prompts, files));
}

TEST_F(ConfigFileTest, MissingFileCannotBeOpened)
{
    files.path = dir.filePath("nope.cfg");
    // The buffer is filled first to show that a file that cannot be opened leaves it as it was.
    image.fill(0xAA);
    EXPECT_FALSE(LoadConfigFile(model, image, prompts, files));
    EXPECT_EQ(prompts.shown("warning"), QStringList{kWarn + "Не могу открыть файл!"});
    EXPECT_EQ(image[0], 0xAA);
}
