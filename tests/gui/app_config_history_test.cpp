#include "app_gui_fixture.h"

#include "app/ConfigurationDesk.h"
#include "config/io/ConfigImage.h"
#include "history/ConfigHistory.h"
#include "history/ui/TConfigHistoryForm.h"
#include "sim/TerminalDevice.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace orbel::guitest {
namespace {

QByteArray ImageWithCourse(int course)
{
    config::ConfigImage image{};
    config::WriteConfigHeader(image);
    image[50] = std::uint8_t(course);
    config::SealConfigImage(image);
    return QByteArray(reinterpret_cast<const char*>(image.data()), 4096);
}

class ConfigHistoryWindowTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        m_desk = std::make_unique<app::ConfigurationDesk>(*m_session, *m_main, m_prompts, m_files);
        m_desk->setHistory(ConfigHistory(m_dir.filePath(QStringLiteral("history"))));
    }
    void TearDown() override { m_desk.reset(); }

    void readFromTerminal(int course)
    {
        m_sim->device().setConfigImage(ImageWithCourse(course));
        const int before = int(m_main->messages().count(QStringLiteral("файл конфигурации считан")));
        action("ReadConfigItem")->trigger();
        ASSERT_TRUE(until([&] {
            return m_main->messages().count(QStringLiteral("файл конфигурации считан")) > before;
        }));
    }

    QString courseShown() const { return m_main->findChild<QLineEdit*>(QStringLiteral("CourseEdit"))->text(); }

    std::unique_ptr<app::ConfigurationDesk> m_desk;
};

// Reads are listed with what each changed; the selected one is compared with
// the pages, "Открыть" brings it back to them and a write sends it.
TEST_F(ConfigHistoryWindowTest, ListsReadsComparesWithThePagesAndOpensOne)
{
    // Another terminal's history is there too, to be chosen.
    ASSERT_FALSE(ConfigHistory(m_dir.filePath(QStringLiteral("history")))
                     .keep(QStringLiteral("350000000000001"), TerminalModel::M2612, ImageWithCourse(5))
                     .isEmpty());
    connectTerminal();
    readFromTerminal(45);
    readFromTerminal(90);
    ASSERT_EQ(courseShown(), QStringLiteral("90"));

    action("ConfigHistoryItem")->trigger();
    auto& form = m_desk->historyForm();
    ASSERT_TRUE(form.isVisible());
    EXPECT_EQ(form.terminal(), QStringLiteral("861234567890123"));
    auto* table = form.findChild<QTreeWidget*>(QStringLiteral("HistoryTable"));
    ASSERT_EQ(table->topLevelItemCount(), 2);
    EXPECT_EQ(table->topLevelItem(0)->text(2), QStringLiteral("—"));
    EXPECT_EQ(table->topLevelItem(1)->text(2), QStringLiteral("1"));
    // Settings are named as the pages show them.
    const QString course = QStringLiteral("Изменение курса на — Общие > Выдача данных: ");
    EXPECT_EQ(table->topLevelItem(1)->toolTip(2), course + QStringLiteral("\"45\" -> \"90\""));
    EXPECT_TRUE(form.differences().isEmpty()); // the newest is what the pages show

    form.selectRow(0);
    EXPECT_EQ(form.differences(), QStringList{course + QStringLiteral("\"90\" -> \"45\"")});
    // An edit of the pages is compared too.
    m_desk->form().type(QStringLiteral("CourseEdit"), QStringLiteral("100"));
    ASSERT_TRUE(until([&] { return form.differences().value(0).contains(QStringLiteral("\"100\" -> \"45\"")); }));

    m_prompts.boxes.clear();
    form.findChild<QPushButton*>(QStringLiteral("OpenHistoryButton"))->click();
    EXPECT_EQ(m_prompts.shown().size(), 1); // the unsaved edit is asked about first
    EXPECT_EQ(courseShown(), QStringLiteral("45"));
    ASSERT_TRUE(until([&] { return form.differences().isEmpty(); }));

    action("WriteConfigItem")->trigger();
    ASSERT_TRUE(until([&] { return m_sim->device().configImage().at(50) == 45; }));

    // The other terminal's history, by its IMEI.
    auto* terminals = form.findChild<QComboBox*>(QStringLiteral("TerminalComboBox"));
    ASSERT_EQ(terminals->count(), 2);
    terminals->setCurrentText(QStringLiteral("350000000000001"));
    ASSERT_EQ(form.rows().size(), 1);
    EXPECT_EQ(form.rows().front().entry.model, TerminalModel::M2612);
    EXPECT_EQ(table->topLevelItem(0)->text(1), QStringLiteral("2612"));
}

// A read while the window is open is added to its list.
TEST_F(ConfigHistoryWindowTest, ANewReadIsAddedWhileTheWindowIsOpen)
{
    connectTerminal();
    action("ConfigHistoryItem")->trigger();
    auto& form = m_desk->historyForm();
    EXPECT_TRUE(form.rows().isEmpty());
    EXPECT_FALSE(form.findChild<QPushButton*>(QStringLiteral("OpenHistoryButton"))->isEnabled());
    readFromTerminal(30);
    ASSERT_EQ(form.rows().size(), 1);
    EXPECT_TRUE(form.findChild<QPushButton*>(QStringLiteral("OpenHistoryButton"))->isEnabled());
}

} // namespace
} // namespace orbel::guitest
