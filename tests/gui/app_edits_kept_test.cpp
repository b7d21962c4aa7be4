#include "app_gui_fixture.h"

#include "app/ConfigurationDesk.h"
#include "config/io/ConfigImage.h"
#include "config/ui/ConfigPages.h"
#include "config/ui/ModifiedMarks.h"
#include "sim/TerminalDevice.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>

#include <optional>

namespace orbel::guitest {
namespace {

const QString kRead = QStringLiteral("файл конфигурации считан");
const QString kUnsaved = QStringLiteral("Внимание!|Изменённые параметры не сохранены. Продолжить?");
constexpr int kCourseOffset = 50; // where the image keeps CourseEdit

QByteArray StoredImage(std::uint8_t course)
{
    config::ConfigImage stored{};
    config::WriteConfigHeader(stored);
    stored[kCourseOffset] = course;
    config::SealConfigImage(stored);
    return QByteArray(reinterpret_cast<const char*>(stored.data()), 4096);
}

sim::TerminalOptions Refusing()
{
    sim::TerminalOptions options = MainWindowFixture::defaultTerminalOptions();
    options.faults.refuseWriteChunk = 3;
    options.faults.refuseResult = 1;
    return options;
}

// The window with its configuration pages over the simulated terminal, whose
// stored course threshold is 45.
class EditsFixture : public MainWindowFixture {
protected:
    explicit EditsFixture(sim::TerminalOptions options = defaultTerminalOptions())
        : MainWindowFixture(options)
    {
        m_sim->device().setConfigImage(StoredImage(45));
        m_desk = std::make_unique<app::ConfigurationDesk>(*m_session, *m_main, m_prompts, m_files);
    }
    ~EditsFixture() override { m_desk.reset(); }

    QString course() const { return m_desk->model().text(QStringLiteral("CourseEdit")); }
    void edit(const char* value) { m_desk->form().type(QStringLiteral("CourseEdit"), QLatin1String(value)); }
    int marked() { return m_desk->pages().marks().count(); }
    int reads() const { return int(m_main->messages().count(kRead)); }
    std::uint8_t storedCourse() const { return std::uint8_t(m_sim->device().configImage().at(kCourseOffset)); }

    void readNow()
    {
        const int before = reads();
        action("ReadConfigItem")->trigger();
        ASSERT_TRUE(until([&] { return reads() > before; }));
    }
    void expectTransferMenusFree(const char* after)
    {
        EXPECT_TRUE(action("ReadDataMenu")->isEnabled()) << after;
        EXPECT_TRUE(action("FuelLimitsMenu")->isEnabled()) << after;
    }
    // The terminal restarts after a write and answers nothing for a while.
    void waitOutRestart() { m_clock.advanceMs(m_sim->device().options().restartSilenceMs + 100); }
    void reconnect()
    {
        waitOutRestart();
        m_session->disconnectTerminal();
        ASSERT_TRUE(m_session->connectToPort(m_sim->slavePath()));
        ASSERT_TRUE(until([&] { return label("labelIMEI") != QStringLiteral("---"); }));
    }

    std::unique_ptr<app::ConfigurationDesk> m_desk;
};

// Closing over an edit asks first: "Нет" keeps the window, "Сохранить в
// файл..." saves the pages and then closes.
TEST_F(EditsFixture, ClosingOverAnEditOffersToSaveIt)
{
    const QString question =
        QStringLiteral("Внимание!|Изменённые параметры не сохранены. Закрыть программу без сохранения?");
    m_main->show();
    edit("60");
    ASSERT_EQ(marked(), 1);
    m_prompts.saveAnswers = {Prompts::SaveAnswer::Stay};
    EXPECT_FALSE(m_main->close());
    EXPECT_TRUE(m_main->isVisible());
    EXPECT_EQ(m_prompts.shown().count(question), 1);

    m_files.path = m_dir.filePath(QStringLiteral("kept.cfg"));
    m_prompts.saveAnswers = {Prompts::SaveAnswer::Save};
    EXPECT_TRUE(m_main->close());
    EXPECT_FALSE(m_main->isVisible());
    EXPECT_EQ(m_prompts.shown().count(question), 2);
    EXPECT_EQ(QFileInfo(m_files.path).size(), 4096);
    EXPECT_EQ(marked(), 0);
}

class RefusedWriteTest : public EditsFixture {
protected:
    RefusedWriteTest()
        : EditsFixture(Refusing())
    {
    }
};

// A refused write keeps the edits marked, frees the menus, and a read then asks first.
TEST_F(RefusedWriteTest, EditsStayMarkedAndTheNextReadAsks)
{
    connectTerminal();
    readNow();
    edit("90");
    action("WriteConfigItem")->trigger();
    ASSERT_TRUE(until([&] { return m_main->messages().contains(QStringLiteral("некорректные входящие данные")); }));
    EXPECT_EQ(marked(), 1);
    expectTransferMenusFree("a refused write");

    m_prompts.answers = {false};
    action("ReadConfigItem")->trigger();
    EXPECT_EQ(m_prompts.shown().count(kUnsaved), 1) << m_prompts.shown().join('\n').toStdString();
    settle();
    EXPECT_EQ(course(), QStringLiteral("90")) << "\"Нет\" keeps the edit";
    EXPECT_EQ(reads(), 1);
}

using EditsKeptTest = EditsFixture;

// Edits are saved only when the terminal has accepted the whole write; the
// data menus are free again after every operation, across reconnects.
TEST_F(EditsKeptTest, AcceptedWriteSavesTheEditsAndFreesTheMenus)
{
    connectTerminal();
    EXPECT_EQ(marked(), 0) << "the model's view after connecting is no edit"
                           << m_desk->pages().marks().modifiedNames().join(u',').toStdString();
    readNow();
    expectTransferMenusFree("a read");
    edit("90");
    action("WriteConfigItem")->trigger();
    EXPECT_EQ(marked(), 1) << "not saved before the terminal accepted it";
    ASSERT_TRUE(until([&] { return m_main->messages().contains(QStringLiteral("файл конфигурации записан")); }));
    EXPECT_EQ(storedCourse(), 90);
    EXPECT_EQ(marked(), 0);
    expectTransferMenusFree("a write");
    reconnect();
    expectTransferMenusFree("a reconnect after a write");
}

// After a write the terminal restarts: the window follows it back instead of
// dropping the link, then offers to read the configuration back and reports
// every setting the terminal holds differently.
TEST_F(EditsKeptTest, WriteFollowsTheRestartAndVerifiesTheImage)
{
    struct Case {
        const char* name;
        std::optional<std::uint8_t> storedInstead; // what the terminal keeps instead of the write
        const char* reported;
    };
    const Case cases[] = {
        {"same", std::nullopt, "конфигурация в устройстве совпадает с записанной"},
        {"differs", std::uint8_t(77), "отличается: CourseEdit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (m_session->connectionState() != ConnectionState::Connected)
            connectTerminal();
        readNow();
        edit(c.storedInstead ? "91" : "90");
        action("WriteConfigItem")->trigger();
        ASSERT_TRUE(until([&] { return !m_session->transfers().running(Transfer::ConfigWrite); }));
        ASSERT_TRUE(m_session->followingWriteRestart());
        if (c.storedInstead)
            m_sim->device().setConfigImage(StoredImage(*c.storedInstead));
        const int connectedBefore = int(m_main->messages().count(QStringLiteral("устройство подключено")));
        for (int tick = 0; tick < 40 && m_session->followingWriteRestart(); ++tick) {
            m_clock.advanceMs(1000);
            tickAndSettle();
        }
        EXPECT_FALSE(m_main->messages().contains(QStringLiteral("устройство отключено")));
        EXPECT_EQ(m_main->messages().count(QStringLiteral("устройство подключено")), connectedBefore + 1);
        ASSERT_TRUE(until([&] { return !m_main->messages().filter(QString::fromUtf8(c.reported)).isEmpty(); }));
        EXPECT_TRUE(m_prompts.shown().contains(
            QStringLiteral("Проверка записи|Считать конфигурацию из устройства и сравнить с записанной?")));
    }
}

// The count of edits stays in the status bar while menu items show their tips.
TEST_F(EditsKeptTest, EditCountStaysBesideStatusTips)
{
    auto* count = m_main->findChild<QLabel*>(QStringLiteral("ModifiedCountLabel"));
    ASSERT_NE(count, nullptr);
    EXPECT_FALSE(count->isVisibleTo(m_main.get()));
    const QByteArray before = course().toLatin1();
    edit("90");
    EXPECT_EQ(count->text(), QStringLiteral("Изменено параметров: 1"));
    m_main->statusBar()->showMessage(QStringLiteral("подсказка пункта меню"));
    EXPECT_TRUE(count->isVisibleTo(m_main.get()));
    edit(before.constData());
    // The window shows the count of an edit once its event loop runs.
    EXPECT_TRUE(until([&] { return !count->isVisibleTo(m_main.get()); })) << "back to the saved value";
}

// Edits saved to a file are not lost by a read: it does not ask.
TEST_F(EditsKeptTest, ReadAfterSavingToAFileDoesNotAsk)
{
    connectTerminal();
    readNow();
    edit("90");
    m_files.path = m_dir.filePath(QStringLiteral("saved.cfg"));
    m_desk->saveFile();
    EXPECT_EQ(marked(), 0);
    m_prompts.boxes.clear();
    readNow();
    EXPECT_EQ(m_prompts.shown().count(kUnsaved), 0) << m_prompts.shown().join('\n').toStdString();
    EXPECT_EQ(course(), QStringLiteral("45"));
}

// The read after connecting never replaces what the window holds without
// asking: unsaved edits, or a configuration opened from a file.
TEST_F(EditsKeptTest, AutomaticReadAsksBeforeReplacingThePages)
{
    struct Case {
        const char* name;
        std::function<void()> prepare;
    };
    const QString file = m_dir.filePath(QStringLiteral("kept.cfg"));
    const Case cases[] = {
        {"unsaved edits", [this] { edit("90"); }},
        {"opened from a file", [this, file] {
             edit("90");
             m_files.path = file;
             m_desk->saveFile();
             edit("30");
             m_desk->openFile();
             EXPECT_EQ(marked(), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_sim->device().setConfigImage(StoredImage(45));
        waitOutRestart();
        if (m_session->connectionState() == ConnectionState::Connected)
            m_session->disconnectTerminal();
        m_desk->resetToDefaults();
        c.prepare();
        ASSERT_EQ(course(), QStringLiteral("90"));

        ASSERT_TRUE(m_session->connectToPort(m_sim->slavePath()));
        ASSERT_TRUE(until([&] { return label("labelIMEI") != QStringLiteral("---"); }));
        m_prompts.boxes.clear();
        m_prompts.answers = {false};
        const int before = reads();
        m_session->delayedConfigRead();
        settle();
        EXPECT_EQ(m_prompts.shown().count(kUnsaved), 1);
        EXPECT_EQ(course(), QStringLiteral("90"));
        EXPECT_EQ(reads(), before);

        // What the window holds is what a write then sends.
        action("WriteConfigItem")->trigger();
        ASSERT_TRUE(until([&] { return storedCourse() == 90; }));
    }
}

struct FailedReadCase {
    const char* name;
    int silenceAfterBytes; // -1: the terminal keeps talking
    bool badCrc;
    const char* reason; // the line that says why
};

sim::TerminalOptions WithFault(const FailedReadCase& c)
{
    sim::TerminalOptions options = MainWindowFixture::defaultTerminalOptions();
    options.faults.silenceAfterBytes = c.silenceAfterBytes;
    return options;
}

class FailedAutomaticRead : public EditsFixture, public ::testing::WithParamInterface<FailedReadCase> {
protected:
    FailedAutomaticRead()
        : EditsFixture(WithFault(GetParam()))
    {
        if (GetParam().badCrc) {
            QByteArray image = StoredImage(45);
            image[4095] = char(image[4095] ^ 0xFF);
            m_sim->device().setConfigImage(image);
        }
    }
};

// A read after connecting that fails, however it fails, says so in the
// message list and leaves the pages and their marks as they were.
TEST_P(FailedAutomaticRead, IsReportedAndKeepsTheEdits)
{
    edit("90");
    connectTerminal();
    m_prompts.answers = {true};
    m_session->delayedConfigRead();
    const QString failed = QStringLiteral("конфигурация не считана: на страницах прежние значения");
    bool reported = false;
    for (int tick = 0; tick < 10 && !reported; ++tick) {
        tickAndSettle();
        reported = m_main->messages().contains(failed);
    }
    EXPECT_TRUE(reported) << m_main->messages().join('\n').toStdString();
    EXPECT_TRUE(m_main->messages().contains(QString::fromUtf8(GetParam().reason)));
    EXPECT_EQ(course(), QStringLiteral("90"));
    EXPECT_EQ(marked(), 1);
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedAutomaticRead,
                         ::testing::Values(FailedReadCase{"BadCrc", -1, true, "ошибка CRC"},
                                           FailedReadCase{"Silent", 200, false, "устройство отключено"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orbel::guitest
