/*
 * Tests the track page of the event-log reader. A file opened through the form becomes a list of
 * points. Records without a fix and records whose coordinates lie off the globe are skipped and
 * counted. The canvas selection is tied to the form's scroll bar. The page also covers wheel zoom
 * about the cursor, drag panning, the fit button and the database export. The fixture shows the
 * form at a fixed size with the track tab current, so the canvas has real geometry before any
 * point is mapped to the screen.
 */
#include "common/GivenFiles.h"
#include "common/RecordingPrompts.h"
#include "eventlog/EventRecordWriter.h"
#include "eventlog/ui/TEventLogReaderForm.h"
#include "eventlog/ui/TrackPage.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace orbel::eventlog {
namespace {

// Builds one encoded record. The record number also sets the time offset, the event and the speed,
// which is number × 20. For records 0 to 4 the speeds are 0, 20, 40, 60 and 80. The fix status
// defaults to 1.
QByteArray At(std::uint32_t number, std::int32_t latitude, std::int32_t longitude, std::uint8_t fix = 1)
{
    EventRecordValues v;
    v.fixed = {.number = number, .time = 1796947200u + number, .longitude = longitude, .latitude = latitude,
               .speed = std::uint16_t(number * 20), .event = std::uint8_t(number), .fixStatus = fix};
    return EncodeEventRecord(v);
}

// Records 0, 2 and 3 are points; 1 has no fix and 4 lies off the globe.
QByteArray Route()
{
    return At(0, 557500000, 376000000) + At(1, 557600000, 376100000, 0) + At(2, 557600000, 376200000)
        + At(3, 557700000, 376100000) + At(4, 957700000, 376100000);
}

class TrackView : public ::testing::Test {
protected:
    QTemporaryDir dir;
    test::RecordingPrompts prompts;
    test::GivenFiles files;
    TEventLogReaderForm form{prompts, files};
    // The pointer is taken while the fixture is being built. This works because form is declared
    // first and so is constructed before canvas.
    TrackCanvas* canvas = form.trackPage()->canvas();

    void SetUp() override
    {
        form.resize(1000, 700);
        form.show();
        form.tabs()->setCurrentWidget(form.trackPage());
    }

    // Writes the bytes to log.bbx and gives that path to files, so the form's open dialog returns
    // it. The spy is created before the click so it cannot miss loadFinished. The helper waits up
    // to 10 s and requires the first signal argument, the success flag, to be true.
    void open(const QByteArray& bytes)
    {
        QFile f(dir.filePath("log.bbx"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        files.open = f.fileName();
        QSignalSpy finished(&form, &TEventLogReaderForm::loadFinished);
        QTest::mouseClick(form.openButton(), Qt::LeftButton);
        ASSERT_TRUE(finished.wait(10000));
        ASSERT_TRUE(finished.value(0).value(0).toBool());
    }

    // point is an index into the canvas point list, not a record number. The helper maps that
    // point through the current viewport into canvas widget coordinates.
    QPointF pointOnScreen(std::size_t point) const
    {
        return canvas->viewport().toScreen(canvas->points().x[point], canvas->points().y[point]);
    }

    // The event is sent straight to the canvas. The changing button is always given as left, while
    // buttons carries the held state, so a release passes NoButton.
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, canvas->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(canvas, &event);
    }
};

TEST_F(TrackView, ClickOnTheTrackSelectsTheNearestRecord)
{
    open(Route());
    // The point list keeps the record number of each point. Point index 2 is therefore record 3.
    EXPECT_EQ(canvas->points().record, (std::vector<std::uint32_t>{0, 2, 3}));
    EXPECT_EQ(form.trackPage()->summary()->text(),
              QStringLiteral("Точек трека: 3. Пропущено записей: без решения навигации 1, с координатами вне земного шара 1"));
    EXPECT_EQ(canvas->selectedPoint(), 0u); // the first record is shown

    // The click lands 4 px right of and 3 px above point 2, which is record 3. The scroll bar is
    // 1-based, so record 3 gives the value 4 and the label 4/5 out of 5 records.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, (pointOnScreen(2) + QPointF(4, -3)).toPoint());
    EXPECT_EQ(form.scrollBar()->value(), 4);
    EXPECT_EQ(form.positionLabel()->text(), "4/5");
    EXPECT_EQ(canvas->selectedPoint(), 2u);

    // Far from every point: nothing changes.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(form.scrollBar()->value(), 4);

    // Records chosen elsewhere are ringed when they are points.
    form.scrollBar()->setValue(3);
    EXPECT_EQ(canvas->selectedPoint(), 1u);
    form.scrollBar()->setValue(2);
    EXPECT_EQ(canvas->selectedPoint(), std::nullopt);
}

TEST_F(TrackView, WheelZoomsAtTheCursorAndADragPans)
{
    open(Route());
    const double fitted = canvas->viewport().scale;
    const QPointF at = pointOnScreen(1);
    // One wheel notch of +120 zooms in. The point under the cursor must stay at the same screen
    // position to within 1e-6.
    QWheelEvent wheel(at, canvas->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &wheel);
    EXPECT_GT(canvas->viewport().scale, fitted);
    EXPECT_NEAR(pointOnScreen(1).x(), at.x(), 1e-6);
    EXPECT_NEAR(pointOnScreen(1).y(), at.y(), 1e-6);

    const QPointF before = pointOnScreen(0);
    // The drag goes from (300,300) to (360,320) over two moves. Every point therefore shifts by
    // (60,20).
    mouse(QEvent::MouseButtonPress, QPointF(300, 300), Qt::LeftButton);
    mouse(QEvent::MouseMove, QPointF(330, 310), Qt::LeftButton);
    mouse(QEvent::MouseMove, QPointF(360, 320), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, QPointF(360, 320), Qt::NoButton);
    EXPECT_NEAR(pointOnScreen(0).x(), before.x() + 60, 1e-6);
    EXPECT_NEAR(pointOnScreen(0).y(), before.y() + 20, 1e-6);
    EXPECT_EQ(form.scrollBar()->value(), 1); // a drag is not a click

    QTest::mouseClick(form.trackPage()->fitButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(canvas->viewport().scale, fitted);
}

TEST_F(TrackView, ALogWithoutAFixIsAnEmptyTrack)
{
    // Both records lack a fix, so the track is empty. A click on the empty canvas must leave the
    // scroll bar on the first record, and painting the canvas must still produce an image.
    open(At(0, 557500000, 376000000, 0) + At(1, 0, 0, 0));
    EXPECT_TRUE(canvas->points().empty());
    EXPECT_EQ(form.trackPage()->summary()->text(),
              QStringLiteral("Точек трека: 0. Пропущено записей: без решения навигации 2, с координатами вне земного шара 0"));
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(form.scrollBar()->value(), 1);
    EXPECT_FALSE(canvas->grab().isNull());
}

// The viewer's database export: the records it holds, added once however
// often; a file that is not a database is refused with the reason.
TEST_F(TrackView, ExportsTheRecordsIntoADatabase)
{
    open(Route());
    // Sets the database path that files returns, presses the database button, then waits for
    // exportFinished and returns its ExportResult argument.
    const auto exportTo = [&](const QString& path) {
        files.addTo = path;
        QSignalSpy finished(&form, &TEventLogReaderForm::exportFinished);
        QTest::mouseClick(form.databaseButton(), Qt::LeftButton);
        EXPECT_TRUE(finished.wait(10000));
        return finished.value(0).value(0).value<ExportResult>();
    };
    // The first path has no suffix. The second export, to fleet.sqlite, reports all 5 records as
    // already present, so both exports write to the same file. The second export adds nothing.
    EXPECT_EQ(exportTo(dir.filePath("fleet")), ExportResult::Written);
    EXPECT_EQ(exportTo(dir.filePath("fleet.sqlite")), ExportResult::Written);
    EXPECT_EQ(prompts.texts("information").size(), 2);
    EXPECT_TRUE(prompts.texts("information").value(1).endsWith(QStringLiteral("добавлено записей 0, уже были в базе 5")))
        << prompts.texts("information").value(1).toStdString();
    {
        // The check uses a separately named connection. The block ends the QSqlDatabase and the
        // query before removeDatabase, because Qt warns when a connection is removed while it is
        // still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("viewer"));
        db.setDatabaseName(dir.filePath("fleet.sqlite"));
        ASSERT_TRUE(db.open());
        QSqlQuery count(QStringLiteral("SELECT count(*), sum(speed) FROM records"), db);
        ASSERT_TRUE(count.next());
        EXPECT_EQ(count.value(0).toInt(), 5);
        // 0 + 20 + 40 + 60 + 80 = 200. The database holds all five records, including the two that
        // are not track points.
        EXPECT_EQ(count.value(1).toInt(), 200);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("viewer"));

    // 4096 bytes of one repeated byte is not a database file. The export fails and raises exactly
    // one warning, which gives the reason.
    QFile noise(dir.filePath("noise.sqlite"));
    ASSERT_TRUE(noise.open(QIODevice::WriteOnly));
    noise.write(QByteArray(4096, '\x5a'));
    noise.close();
    EXPECT_EQ(exportTo(noise.fileName()), ExportResult::Failed);
    ASSERT_EQ(prompts.texts("warning").size(), 1);
    EXPECT_TRUE(prompts.texts("warning")[0].startsWith(QStringLiteral("Файл не является базой данных журналов событий!")));
}

} // namespace
} // namespace orbel::eventlog
