/*
 * Tests the event-log download panel. Opening the panel for a kind sets its two group captions,
 * chooses between the second progress bar and the resume button, and marks one transfer as running
 * in the session. Closing the panel emits closed once, hides it and clears both transfer flags.
 * The fixture members take the earlier members by reference, and members are built in declaration
 * order, so prompts, files and session must stay declared before download, and download before
 * panel.
 */
#include "common/GivenFiles.h"
#include "common/NoticeSession.h"
#include "common/RecordingPrompts.h"
#include "eventlog/RequestFile.h"
#include "eventlog/ui/EventLogDownloadPanel.h"
#include "link/TerminalSession.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace orbel::eventlog {
namespace {

class DownloadPanel : public ::testing::Test {
protected:
    test::RecordingPrompts prompts{false};
    test::GivenFiles files;
    test::NoticeSession session{prompts};
    RequestFile download{session, prompts, files};
    EventLogDownloadPanel panel{download};
};

TEST_F(DownloadPanel, CaptionsAndBarsFollowTheKind)
{
    // secondBar is the expected visibility of the second progress bar, and the resume button is
    // expected to show exactly when that bar is hidden. logFlag says which of the two transfers
    // should be running: EventLog when true, Images when false.
    struct Case { DownloadKind kind; const char* request; const char* receive; bool secondBar; bool logFlag; };
    const Case cases[] = {
        {DownloadKind::EventLog, " Запрос файла \"журнала событий\" ", " Прием файлов \"журнала событий\" ", false, true},
        {DownloadKind::Images, " Запрос изображений ", " Прием изображений ", true, false},
    };
    // Both cases run on the same panel one after the other. Each case ends by closing the panel,
    // so the next case opens it from the closed state.
    for (const Case& c : cases) {
        panel.openFor(c.kind);
        EXPECT_TRUE(panel.isVisible());
        EXPECT_EQ(panel.requestGroup()->title(), QString::fromUtf8(c.request));
        EXPECT_EQ(panel.receiveGroup()->title(), QString::fromUtf8(c.receive));
        EXPECT_EQ(panel.progressBar2()->isVisible(), c.secondBar);
        EXPECT_EQ(panel.resumeButton()->isVisible(), !c.secondBar);
        EXPECT_EQ(session.transfers().running(Transfer::EventLog), c.logFlag);
        EXPECT_EQ(session.transfers().running(Transfer::Images), !c.logFlag);

        // The spy is created just before the click, so it counts only the closed signal from this
        // close.
        QSignalSpy closed(&panel, &EventLogDownloadPanel::closed);
        QTest::mouseClick(panel.closeButton(), Qt::LeftButton);
        EXPECT_EQ(closed.size(), 1);
        EXPECT_FALSE(panel.isVisible());
        EXPECT_FALSE(session.transfers().running(Transfer::EventLog) || session.transfers().running(Transfer::Images));
    }
}

TEST_F(DownloadPanel, EqualPickersWarnAndCancelledDialogSendsNothing)
{
    // Both time pickers are left as they open, so their values are equal and the interval button
    // refuses with exactly one warning.
    panel.openFor(DownloadKind::EventLog);
    QTest::mouseClick(panel.intervalButton(), Qt::LeftButton);
    EXPECT_EQ(prompts.texts("warning"), QStringList{QStringLiteral("Конечное время должно быть больше чем начальное!")});
    // No file name is set on files, so the dialog behind the all button gives nothing back. No
    // download starts and the counter stays at 0/0.
    QTest::mouseClick(panel.allButton(), Qt::LeftButton);
    EXPECT_FALSE(download.inProgress());
    EXPECT_EQ(panel.receivedLabel()->text(), QStringLiteral("0/0"));
}

// "Продолжить загрузку" asks for the stopped download's file; one without a
// kept part and its interval cannot be continued and nothing is requested.
TEST_F(DownloadPanel, ResumeAsksForTheFileAndNeedsItsPart)
{
    // The temporary directory gives a path where log.bbx.part does not exist yet.
    QTemporaryDir dir;
    panel.openFor(DownloadKind::EventLog);
    struct Case { QString chosen; QStringList warnings; };
    // An empty choice means the dialog was cancelled and no warning appears. A chosen part file
    // that has no log.bbx.part.json beside it gives one warning naming the file and the missing
    // interval file.
    const Case cases[] = {
        {QString(), {}},
        {dir.filePath("log.bbx.part"),
         {QStringLiteral("Невозможно продолжить загрузку!\r%1: нет сведений о запрошенном интервале (log.bbx.part.json)")
              .arg(dir.filePath("log.bbx.part"))}},
    };
    for (const Case& c : cases) {
        files.open = c.chosen;
        // The recorded boxes are cleared so that each case compares only its own warnings.
        prompts.boxes.clear();
        QTest::mouseClick(panel.resumeButton(), Qt::LeftButton);
        EXPECT_EQ(prompts.texts("warning"), c.warnings);
        EXPECT_FALSE(download.inProgress());
        // The resume attempt must not create the part file in either case.
        EXPECT_FALSE(QFile::exists(dir.filePath("log.bbx.part")));
    }
}

} // namespace
} // namespace orbel::eventlog
