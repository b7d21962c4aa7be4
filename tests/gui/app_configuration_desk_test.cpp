#include "app_gui_fixture.h"

#include "app/ConfigurationDesk.h"
#include "config/io/ConfigImage.h"
#include "sim/TerminalDevice.h"

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace orbel::guitest {
namespace {

class ConfigurationDeskTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        m_desk = std::make_unique<app::ConfigurationDesk>(*m_session, *m_main, m_prompts, m_files);
    }
    void TearDown() override { m_desk.reset(); }

    QLineEdit* edit(const char* name) const { return m_main->findChild<QLineEdit*>(QLatin1String(name)); }

    std::unique_ptr<app::ConfigurationDesk> m_desk;
};

TEST_F(ConfigurationDeskTest, ReadImageReachesThePagesAndAWriteCarriesTheEdits)
{
    // The terminal's stored course threshold is 45 degrees.
    config::ConfigImage stored{};
    config::WriteConfigHeader(stored);
    stored[50] = 45;
    config::SealConfigImage(stored);
    m_sim->device().setConfigImage(QByteArray(reinterpret_cast<const char*>(stored.data()), 4096));

    connectTerminal();
    m_session->delayedConfigRead();
    ASSERT_TRUE(until([&] { return m_main->messages().contains(QStringLiteral("файл конфигурации считан")); }));
    ASSERT_NE(edit("CourseEdit"), nullptr);
    EXPECT_EQ(edit("CourseEdit")->text(), QStringLiteral("45"));

    m_desk->form().type(QStringLiteral("CourseEdit"), QStringLiteral("90"));
    EXPECT_EQ(edit("CourseEdit")->text(), QStringLiteral("90"));
    action("WriteConfigItem")->trigger();
    ASSERT_TRUE(until([&] { return std::uint8_t(m_sim->device().configImage().at(50)) == 90; }));

    // Written edits are saved; a new edit makes a read ask before dropping it.
    const QString question = QStringLiteral("Внимание!|Изменённые параметры не сохранены. Продолжить?");
    m_prompts.boxes.clear();
    m_desk->form().type(QStringLiteral("CourseEdit"), QStringLiteral("100"));
    action("ReadConfigItem")->trigger();
    EXPECT_EQ(m_prompts.shown().count(question), 1);
}

// An "ID" button asks the terminal for the key it holds; the answer fills that button's edit.
// Disconnecting disables the buttons and brings back the general view of the pages.
TEST_F(ConfigurationDeskTest, KeyIdentifierButtonsAndTheViewFollowTheLink)
{
    auto* button = m_main->findChild<QPushButton*>(QStringLiteral("IDSensorButton2"));
    ASSERT_NE(button, nullptr);
    if (!m_desk->model().checked(config::CheckCtl<"iButtonGroupBox">))
        m_desk->form().click(QStringLiteral("iButtonGroupBox"));
    EXPECT_FALSE(button->isEnabled());

    connectTerminal();
    ASSERT_TRUE(until([&] { return button->isEnabled(); }));
    auto* com2 = m_main->findChild<QWidget*>(QStringLiteral("COM2GroupBox"));
    ASSERT_NE(com2, nullptr);
    EXPECT_FALSE(com2->isEnabled()); // the simulated 2611 has no second port

    button->click();
    ASSERT_TRUE(until([&] { return edit("iButtonIDCodeEdit2")->text() == QStringLiteral("0100001A2B3C4D01"); }));
    EXPECT_EQ(edit("iButtonIDCodeEdit1")->text(), m_desk->model().text(config::TextCtl<"iButtonIDCodeEdit1">));

    m_session->disconnectTerminal();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(com2->isEnabled());
}

// Ticked by the image read or by the user while connected, each group's "ID"
// buttons are enabled and ask the terminal for the identifier of the key or
// sensor presented to it.
TEST_F(ConfigurationDeskTest, IdButtonsTickedWhileConnectedAskTheTerminal)
{
    config::ConfigImage stored{};
    config::WriteConfigHeader(stored);
    stored[3290] = 0x01; // the keys are in use
    config::SealConfigImage(stored);
    m_sim->device().setConfigImage(QByteArray(reinterpret_cast<const char*>(stored.data()), 4096));
    if (!m_desk->model().checked(config::CheckCtl<"WireGroupBox">))
        m_desk->form().click(QStringLiteral("WireGroupBox"));
    connectTerminal();
    m_session->delayedConfigRead();
    ASSERT_TRUE(until([&] { return m_main->messages().contains(QStringLiteral("файл конфигурации считан")); }));
    ASSERT_TRUE(m_desk->model().checked(config::CheckCtl<"iButtonGroupBox">));
    EXPECT_TRUE(m_main->findChild<QPushButton*>(QStringLiteral("IDSensorButton1"))->isEnabled());

    struct Case {
        const char* group;
        const char* button;
        const char* edit;
    };
    const Case cases[] = {
        {"iButtonGroupBox", "IDSensorButton3", "iButtonIDCodeEdit3"},
        {"UseWireSensorGroupBox1", "IDSensorButton5", "IDSensorEdit1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        auto* group = m_main->findChild<QGroupBox*>(QLatin1String(c.group));
        ASSERT_NE(group, nullptr);
        if (QLatin1String(c.group).startsWith(QLatin1String("UseWire")) && !m_desk->model().checked(config::CheckCtl<"WireGroupBox">))
            m_desk->form().click(QStringLiteral("WireGroupBox"));
        if (group->isChecked())
            m_desk->form().click(QLatin1String(c.group));
        m_desk->form().click(QLatin1String(c.group));
        ASSERT_TRUE(group->isChecked());
        auto* button = m_main->findChild<QPushButton*>(QLatin1String(c.button));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isEnabled());
        button->click();
        EXPECT_TRUE(until([&] { return edit(c.edit)->text() == QStringLiteral("0100001A2B3C4D01"); }))
            << edit(c.edit)->text().toStdString();
    }
}

// The bus scan waits for the terminal's configuration; its frames reach the memo and the CAN rows.
TEST_F(ConfigurationDeskTest, BusScanAfterAConfigurationRead)
{
    auto* scan = m_main->findChild<QPushButton*>(QStringLiteral("ScanCANButton"));
    auto* memo = m_main->findChild<QPlainTextEdit*>(QStringLiteral("CANMemo"));
    ASSERT_NE(scan, nullptr);
    ASSERT_NE(memo, nullptr);
    connectTerminal();
    EXPECT_FALSE(scan->isEnabled());
    m_session->delayedConfigRead();
    ASSERT_TRUE(until([&] { return scan->isEnabled(); }));

    m_desk->form().select(QStringLiteral("CANFilterComboBox"), QStringLiteral("Пользовательский"));
    scan->click();
    EXPECT_TRUE(memo->toPlainText().startsWith(QStringLiteral("Запрос...")));
    ASSERT_TRUE(until([&] { return memo->toPlainText().endsWith(QStringLiteral("Сканирование завершено")); }));
    const QStringList lines = memo->toPlainText().split(u'\n');
    ASSERT_GT(lines.size(), 2);
    // Each scanned identifier is offered in the rows' drop-down lists.
    const QString firstId = lines[1].left(8);
    for (int row = 0; row < 10; ++row) {
        auto* box = m_main->findChild<QComboBox*>(QStringLiteral("CANComboBox%1").arg(row));
        ASSERT_NE(box, nullptr) << row;
        EXPECT_GE(box->findText(firstId), 0) << row << ' ' << firstId.toStdString();
        EXPECT_EQ(box->count(), lines.size() - 2) << row;
    }

    // "Сохранить скан" writes the frames the memo lists, one CSV line each.
    auto* save = m_main->findChild<QPushButton*>(QStringLiteral("SaveCANScanButton"));
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->isEnabled());
    m_files.path = m_dir.filePath(QStringLiteral("scan.csv"));
    save->click();
    EXPECT_TRUE(m_files.lastProposed.endsWith(QStringLiteral("_canscan.csv"))) << m_files.lastProposed.toStdString();
    QFile csv(m_files.path);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = csv.readAll().split('\n');
    ASSERT_EQ(rows.size(), lines.size()); // header and frames; the rest after the last line end
    EXPECT_TRUE(rows[1].contains((';' + firstId + ';').toLatin1()));

    // In FMS mode a write gives the rows the scanned identifiers and says how many frames it had.
    QStringList debug;
    QObject::connect(m_session.get(), &TerminalSession::debugLine, [&](const QString& line) { debug << line; });
    m_desk->form().select(QStringLiteral("CANFilterComboBox"), QStringLiteral("FMS"));
    action("WriteConfigItem")->trigger();
    const QString received = QStringLiteral("Полученно %1").arg(lines.size() - 2);
    EXPECT_EQ(debug.count(received), 1);
    // A save to a file builds the same image and says the same.
    m_files.path = m_dir.filePath(QStringLiteral("fms.cfg"));
    action("SaveFileConfigItem")->trigger();
    ASSERT_TRUE(QFileInfo::exists(m_files.path));
    EXPECT_EQ(debug.count(received), 2);

    m_session->disconnectTerminal();
    EXPECT_FALSE(scan->isEnabled());
}

} // namespace
} // namespace orbel::guitest
