#include "app_gui_fixture.h"

#include "app/QtUserInterface.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace orbel::guitest {
namespace {

using NoticeTest = MainWindowFixture;

// A box shown for an acknowledged service command or a balance answer stays
// open for several ticks with its own event loop running: the replies must
// still be received and the main timer must keep polling, so the link holds.
TEST_F(NoticeTest, AnOpenBoxKeepsTheLinkAlive)
{
    connectTerminal();
    struct Case {
        const char* item;
        QString shown;
    };
    const Case cases[] = {
        {"ClearEventLogItem", QStringLiteral("Внимание!|Журнал событий очищен!")},
        {"RequestBalanceItem", QStringLiteral("Баланс!|Баланс: 123,45 р.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        bool timerRunning = false;
        m_prompts.whileShown = [&] {
            timerRunning = m_session->mainTimerActive();
            for (int i = 0; i < 6; ++i)
                tickAndSettle();
        };
        action(c.item)->trigger();
        ASSERT_TRUE(until([&] { return m_prompts.shown().contains(c.shown); })) << m_prompts.shown().join('\n').toStdString();
        m_prompts.whileShown = {};
        EXPECT_TRUE(timerRunning);
        EXPECT_EQ(m_session->connectionState(), ConnectionState::Connected);
        EXPECT_FALSE(m_main->messages().contains(QStringLiteral("устройство отключено")));
    }
}

TEST(QtNotice, ShowsABoxWithoutAnEventLoopOfItsOwn)
{
    QWidget parent;
    app::QtPrompts prompts;
    prompts.setParentWindow(&parent);
    prompts.notify(Notice::information(QStringLiteral("Баланс!"), QStringLiteral("Баланс: 1 р.")));
    const auto boxes = parent.findChildren<QMessageBox*>(QStringLiteral("NoticeBox"));
    ASSERT_EQ(boxes.size(), 1) << "notify returned with the box open";
    EXPECT_TRUE(boxes[0]->isVisible());
    EXPECT_EQ(boxes[0]->windowModality(), Qt::NonModal);
    EXPECT_EQ(boxes[0]->text(), QStringLiteral("Баланс: 1 р."));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // A notice without a title of its own names the program, not its executable.
    prompts.notify(Notice::information({}, QStringLiteral("Обновление ПО терминала успешно завершено!")));
    const auto all = parent.findChildren<QMessageBox*>(QStringLiteral("NoticeBox"));
    ASSERT_EQ(all.size(), 2);
    for (const QMessageBox* box : all) {
        EXPECT_FALSE(box->windowTitle().isEmpty());
        EXPECT_NE(box->windowTitle(), QCoreApplication::applicationName());
    }
}

// Every kind of box is at least as wide as its title and the title bar's
// buttons, so that the window manager need not cut the title ("Счи... йла!").
TEST(QtBoxes, AreWideEnoughForTheirTitles)
{
    QWidget parent;
    app::QtPrompts prompts;
    prompts.setParentWindow(&parent);
    const QString title = QStringLiteral("Считывание файла!");
    QFont bold = parent.font();
    bold.setBold(true);
    const int wanted = QFontMetrics(bold).horizontalAdvance(title) + 100;
    const auto widthOfModal = [&](const std::function<void()>& show) {
        int width = 0;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            width = box->width();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        show();
        return width;
    };
    EXPECT_GE(widthOfModal([&] { prompts.information(title, QStringLiteral("записей нет")); }), wanted);
    EXPECT_GE(widthOfModal([&] { prompts.warning(title, QStringLiteral("нет")); }), wanted);
    EXPECT_GE(widthOfModal([&] { prompts.question(title, QStringLiteral("Да?")); }), wanted);
    prompts.notify(Notice::information(title, QStringLiteral("записей нет")));
    const auto boxes = parent.findChildren<QMessageBox*>(QStringLiteral("NoticeBox"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_GE(boxes[0]->width(), wanted);
}

// A question answered with Enter (or Esc) is answered "Нет".
TEST(QtQuestion, EnterAnswersNo)
{
    QWidget parent;
    app::QtPrompts prompts;
    prompts.setParentWindow(&parent);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        QString defaultText;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
            QTest::keyClick(box, key);
        });
        EXPECT_FALSE(prompts.question(QStringLiteral("Внимание!"), QStringLiteral("Форматировать flash память?")));
        EXPECT_EQ(defaultText, QStringLiteral("Нет"));
    }
}

// Closing over unsaved edits: Enter or Esc keeps the window; the box also
// offers to save.
TEST(QtQuestion, SaveQuestionDefaultsToStaying)
{
    QWidget parent;
    app::QtPrompts prompts;
    prompts.setParentWindow(&parent);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        QStringList buttons;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (QAbstractButton* b : box->buttons())
                buttons << b->text();
            EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Нет"));
            QTest::keyClick(box, key);
        });
        EXPECT_EQ(prompts.saveQuestion(QStringLiteral("Внимание!"), QStringLiteral("Закрыть?")),
                  Prompts::SaveAnswer::Stay);
        EXPECT_TRUE(buttons.contains(QStringLiteral("Сохранить в файл...")));
    }
}

} // namespace
} // namespace orbel::guitest
