/*
 * Tests the event-log viewer form end to end. Log files are written into a temporary directory and
 * opened through the form's dialog stub. The tests then check the record panel's lines and
 * colours, the layout at small screen sizes, how a second file replaces the parameter columns, and
 * how bad files are refused. They also cover the chart page, the CSV and track exports, and the
 * cleanup done when the window closes. The fixture shows one form at 1000×700. The write and open
 * helpers give every test the same path from bytes on disk to a loaded form.
 */
#include "common/GivenFiles.h"
#include "common/RecordingPrompts.h"
#include "common/WaitFor.h"
#include "eventlog/EventRecordWriter.h"
#include "eventlog/QtPrinters.h"
#include "eventlog/TrackExport.h"
#include "eventlog/ui/EventChartPage.h"
#include "eventlog/ui/EventRecordPanel.h"
#include "eventlog/ui/TEventLogReaderForm.h"
#include "shown_whole.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <qcustomplot.h>

#include <gtest/gtest.h>

namespace orbel::eventlog {
namespace {

// Converts UTF-8 literals, such as the Cyrillic expected texts, into QString.
QString U(const char* s) { return QString::fromUtf8(s); }

// Sets only the record number and the time. Every other field keeps the default of
// EventRecordValues.
EventRecordValues Record(std::uint32_t number, std::uint32_t time)
{
    EventRecordValues v;
    v.fixed.number = number;
    v.fixed.time = time;
    return v;
}

// Record 1: inputs 1 (on) and 2 (off), supply voltage, signal -85 dBm, analog input 3.
// Record 2: no supply voltage, id 22 in groups 2 and 8.
// Record 3: unknown id 17 only.
QByteArray FirstFile()
{
    EventRecordValues a = Record(1, 1700000000);
    a.fixed.latitude = -337525000;
    // Each group entry is an id and value pair. The signal is stored as the byte std::uint8_t(-85)
    // and must read back as -85 dBm.
    a.groups[0] = {{1, 1}, {2, 0}, {21, std::uint8_t(-85)}};
    a.groups[1] = {{11, 4512}, {66, 12500}};
    EventRecordValues b = Record(2, 1700000060);
    // Id 22 appears in two groups with different values. The panel shows the later group's value,
    // while the chart's X acceleration entry reads the group 2 value, 0xFF9C.
    b.groups[1] = {{22, 0xFF9C}};
    b.groups[3] = {{22, 100}};
    EventRecordValues c = Record(3, 1700000120);
    c.groups[0] = {{17, 5}};
    return EncodeEventRecord(a) + EncodeEventRecord(b) + EncodeEventRecord(c);
}

QByteArray SecondFile()
{
    EventRecordValues a = Record(10, 1800000000);
    a.groups[2] = {{199, 42}};
    return EncodeEventRecord(a);
}

class EventLogViewer : public ::testing::Test {
protected:
    QTemporaryDir dir;
    test::RecordingPrompts prompts;
    test::GivenFiles files;
    TEventLogReaderForm form{prompts, files};

    void SetUp() override
    {
        form.resize(1000, 700);
        form.show();
    }

    // Returns the path of the written file. The QFile is closed when it is destroyed on return, so
    // the bytes are on disk before open reads them.
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }

    // Returns the first argument of loadFinished, which is false when the file was refused.
    bool open(const QString& path)
    {
        files.open = path;
        QSignalSpy finished(&form, &TEventLogReaderForm::loadFinished);
        QTest::mouseClick(form.openButton(), Qt::LeftButton);
        EXPECT_TRUE(finished.wait(10000));
        return finished.value(0).value(0).toBool();
    }

    QLabel* line(int id) const { return form.recordPanel()->parameterLine(std::uint8_t(id)); }
    QString fixed(EventRecordPanel::FixedLine l) const { return form.recordPanel()->fixedLine(l)->text(); }
};

// With no file loaded, every line shows its placeholder and the scroll, save and plot controls are
// disabled.
TEST_F(EventLogViewer, StartsEmptyWithEveryLineAtZero)
{
    EXPECT_EQ(form.positionLabel()->text(), "0/0");
    EXPECT_FALSE(form.scrollBar()->isEnabled());
    EXPECT_FALSE(form.saveButton()->isEnabled());
    EXPECT_FALSE(form.plotButton()->isEnabled());
    EXPECT_EQ(form.recordPanel()->signalBar()->value(), 0);
    EXPECT_EQ(line(66)->text(), "0");
    EXPECT_EQ(line(11)->text(), U("№ мВ"));
    EXPECT_EQ(line(1)->text(), "1");
    EXPECT_EQ(TextColour(line(66)), EventRecordPanel::kNormalColour);
    EXPECT_EQ(fixed(EventRecordPanel::FixedLine::Time), "0");
}

// Maximised on a 1366 px screen the record panels show every value whole, and
// a screen reader hears each value as the label's text.
TEST_F(EventLogViewer, PanelsShowEveryValueWholeAt1366)
{
    ASSERT_TRUE(open(write("a.bbx", FirstFile())));
    // The height is 768 minus 30.
    form.resize(1366, 768 - 30);
    QApplication::processEvents();
    int checked = 0;
    // Only labels that are visible and have text are measured. Each must be at least as wide as
    // its text's advance, and more than 50 such labels must pass.
    for (QLabel* label : form.recordPanel()->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()))
            << label->text().toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 50);
    EXPECT_LE(form.minimumSizeHint().width(), 1366);
    // The accessible name of the time label must equal its shown text.
    QAccessibleInterface* time = QAccessible::queryAccessibleInterface(form.recordPanel()->fixedLine(EventRecordPanel::FixedLine::Time));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->text(QAccessible::Name), fixed(EventRecordPanel::FixedLine::Time));
}

// At 1.5× scaling (the logical size of 1366 × 768 with a panel and a title bar)
// the window still fits the screen; every label of the record page shows its
// value whole, scrolled to sideways and down when the page is wider or taller
// than the window.
TEST_F(EventLogViewer, PanelsShowEveryValueWholeAtOneAndAHalfScale)
{
    ASSERT_TRUE(open(write("a.bbx", FirstFile())));
    // 1366 × 2 / 3 = 910 wide and 768 × 2 / 3 − 40 − 30 = 442 high. The second size tried is 910 ×
    // 3 / 4 = 682 wide.
    const QSize screen(1366 * 2 / 3, 768 * 2 / 3 - 40 - 30);
    EXPECT_LE(form.minimumSizeHint().width(), screen.width());
    EXPECT_LE(form.minimumSizeHint().height(), screen.height());
    for (const QSize& size : {screen, QSize(screen.width() * 3 / 4, screen.height())}) {
        // expandedTo keeps the requested size from going below the form's minimum size hint.
        form.resize(size.expandedTo(form.minimumSizeHint()));
        // The boxes' layouts pass their new sizes up one posted request at a time.
        int checked = 0;
        QStringList cut;
        EXPECT_TRUE(test::WaitFor([&] {
            // checked is reset on every retry, because CutLabels counts into it on each pass.
            checked = 0;
            cut = guitest::CutLabels(&form, &checked);
            return cut.isEmpty();
        })) << size.width() << " px: " << cut.join(u'\n').toStdString();
        EXPECT_GT(checked, 50);
    }
}

TEST_F(EventLogViewer, OpensAndStepsThroughRecords)
{
    ASSERT_TRUE(open(write("a.bbx", FirstFile())));
    // Three records give a 1-based scroll range of 1 to 3.
    EXPECT_EQ(form.scrollBar()->minimum(), 1);
    EXPECT_EQ(form.scrollBar()->maximum(), 3);
    EXPECT_TRUE(form.scrollBar()->isEnabled());
    EXPECT_TRUE(form.saveButton()->isEnabled());
    EXPECT_EQ(form.positionLabel()->text(), "1/3");

    using F = EventRecordPanel::FixedLine;
    EXPECT_EQ(fixed(F::Time), "14.11.2023 22:13:20");
    EXPECT_EQ(fixed(F::Latitude), U("33°45.1500S"));
    EXPECT_EQ(fixed(F::Height), U("0 м"));
    EXPECT_EQ(line(66)->text(), U("12,5 В"));
    EXPECT_EQ(TextColour(line(66)), EventRecordPanel::kNormalColour);
    // Id 11 shows its input number ahead of the millivolt value.
    EXPECT_EQ(line(11)->text(), U("№3  4512 мВ"));
    EXPECT_EQ(TextColour(line(1)), EventRecordPanel::kNormalColour);
    // The switched-off input 2 is greyed. Input 3 is absent from the record and is shown pale.
    EXPECT_EQ(TextColour(line(2)), EventRecordPanel::kGreyColour);
    EXPECT_EQ(line(2)->text(), "2");
    EXPECT_EQ(TextColour(line(3)), EventRecordPanel::kPaleColour);
    EXPECT_EQ(line(29)->text(), "0");
    EXPECT_EQ(TextColour(line(29)), EventRecordPanel::kNormalColour);
    EXPECT_EQ(line(21)->text(), "-85 dBm");
    // A signal of -85 dBm gives 45 on the signal bar.
    EXPECT_EQ(form.recordPanel()->signalBar()->value(), 45);

    form.scrollBar()->setValue(2);
    EXPECT_EQ(form.positionLabel()->text(), "2/3");
    // No id 66 here: "0" in the pale colour; the later group's id 22 wins on the panel.
    EXPECT_EQ(line(66)->text(), "0");
    EXPECT_EQ(TextColour(line(66)), EventRecordPanel::kPaleColour);
    EXPECT_EQ(line(22)->text(), U("98 м/с2"));
    EXPECT_EQ(line(11)->text(), U("№ мВ"));
    // Record 2 carries no signal value, so the bar drops back to 0.
    EXPECT_EQ(form.recordPanel()->signalBar()->value(), 0);
}

TEST_F(EventLogViewer, SecondFileReplacesColumnsAndChartEntries)
{
    ASSERT_TRUE(open(write("a.bbx", FirstFile())));
    // Ids are listed in order of first appearance across the records. Id 22 appears twice but is
    // listed once.
    EXPECT_EQ(form.parameterIds(), (std::vector<std::uint8_t>{1, 2, 21, 11, 66, 22, 17}));
    // The chart entries are sorted by name. Unknown id 17 has no entry, which leaves six entries
    // for seven ids.
    EXPECT_EQ(form.chartList(), (QStringList{U("Акселерометр(ускорение по оси X)"), U("Аналоговый вход №3"),
                                             U("Дискретный вход №1"), U("Дискретный вход №2"),
                                             U("Мощность сигнала GSM"), U("Напряжение питания")}));
    ASSERT_TRUE(open(write("b.bbx", SecondFile())));
    // The second file replaces the ids, the chart entries and the scroll range rather than adding
    // to them.
    EXPECT_EQ(form.parameterIds(), std::vector<std::uint8_t>{199});
    EXPECT_EQ(form.chartList(), QStringList{U("Виртуальный одометр")});
    EXPECT_EQ(form.chartPage()->parameterList()->count(), 1);
    EXPECT_EQ(form.scrollBar()->maximum(), 1);
}

// Files that cannot be read, or are not event logs, leave the records shown.
TEST_F(EventLogViewer, UnreadableOrForeignFileKeepsThePreviousRecords)
{
    ASSERT_TRUE(open(write("a.bbx", FirstFile())));
    QByteArray overrun(1024, '\0');
    overrun[31] = char(250); // the first record's counts run past its 512 bytes
    struct Case { QString path; QString warning; };
    // A missing file fails to open. Files of 5 bytes and 511 bytes are shorter than one 512-byte
    // record. The overrun file has a whole record whose counts do not fit. The last three all get
    // the not-an-event-log warning.
    const Case cases[] = {
        {dir.filePath("absent.bbx"), U("Не удалось открыть файл!")},
        {write("five.bbx", "12345"), U("Файл не является журналом событий")},
        {write("short.bbx", QByteArray(511, '\x01')), U("Файл не является журналом событий")},
        {write("overrun.bbx", overrun), U("Файл не является журналом событий")},
    };
    for (const Case& c : cases) {
        prompts.boxes.clear();
        EXPECT_FALSE(open(c.path)) << c.path.toStdString();
        EXPECT_EQ(prompts.texts("warning"), QStringList{c.warning}) << c.path.toStdString();
        // After each refusal the three records from a.bbx are still loaded, with the same position
        // and chart list.
        EXPECT_EQ(form.recordCount(), 3u);
        EXPECT_EQ(form.positionLabel()->text(), "1/3");
        EXPECT_EQ(form.chartList().size(), 6);
    }
}

TEST_F(EventLogViewer, OverrunRecordIsNamedAndNothingAfterItIsDropped)
{
    // broken is the first record of FirstFile with its count byte changed, so it overruns. It
    // becomes record 4 of the combined file.
    QByteArray broken = FirstFile().left(512);
    broken[31] = char(250);
    ASSERT_TRUE(open(write("b.bbx", FirstFile() + broken + SecondFile())));
    // The overrun record is kept as a record, and every record after it still loads. That gives 3
    // + 1 + the records of SecondFile, with one warning naming record 4.
    EXPECT_EQ(form.recordCount(), 3u + 1u + SecondFile().size() / 512);
    EXPECT_EQ(prompts.texts("warning").size(), 1);
    EXPECT_TRUE(prompts.texts("warning").value(0).startsWith(U("Параметры записей 4 выходят за пределы записи")))
        << prompts.texts("warning").value(0).toStdString();
}

TEST_F(EventLogViewer, ExportsTheSameCsvAsTheEngine)
{
    ASSERT_TRUE(open(write("a.bbx", FirstFile())));
    files.save = dir.filePath("out");
    QSignalSpy finished(&form, &TEventLogReaderForm::exportFinished);
    QTest::mouseClick(form.saveButton(), Qt::LeftButton);
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(finished.value(0).value(0).value<ExportResult>(), ExportResult::Written);

    // The expected CSV is built by decoding the same 3 × 512 bytes directly and writing them with
    // WriteEventCsv. The save to out must produce out.csv with exactly those bytes.
    const auto log = DecodeEventLog(reinterpret_cast<const std::uint8_t*>(FirstFile().constData()), 3 * 512);
    QBuffer expected;
    expected.open(QIODevice::WriteOnly);
    WriteEventCsv(log, expected);
    QFile written(dir.filePath("out.csv"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), expected.data());

    // The directory missing does not exist, so the save fails. The warning gives the message, the
    // native path, a colon and the reason.
    files.save = dir.filePath("missing/out.csv");
    QTest::mouseClick(form.saveButton(), Qt::LeftButton);
    ASSERT_TRUE(finished.wait(10000));
    ASSERT_EQ(prompts.texts("warning").size(), 1);
    EXPECT_TRUE(
        prompts.texts("warning")[0].startsWith(U("Не удалось сохранить файл!\r") + QDir::toNativeSeparators(*files.save) + ": "))
        << prompts.texts("warning")[0].toStdString();
}

TEST_F(EventLogViewer, PlotsZoomsAndCloses)
{
    ASSERT_TRUE(open(write("a.bbx", FirstFile())));
    // While the chart page is shown the record panel is disabled. The first chart entry is
    // selected.
    QTest::mouseClick(form.plotButton(), Qt::LeftButton);
    EventChartPage* page = form.chartPage();
    EXPECT_FALSE(form.recordPanel()->isEnabled());
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->parameterList()->currentIndex(), 0);

    // The first entry is the X acceleration: the second record's group 2 value, 0 elsewhere.
    auto data = page->chart()->graph(0)->data();
    // The chart has one point per record.
    ASSERT_EQ(data->size(), 3);
    EXPECT_EQ(data->at(0)->value, 0);
    EXPECT_NEAR(data->at(1)->value, -9.8, 1e-9);
    EXPECT_EQ(page->timeRange()->text(), U("14.11.2023 22:13:20 - 14.11.2023 22:15:20 (3 записей)"));

    // Choosing another entry by its text replaces the graph data. Analog input 3 is 4512 in record
    // 1 and 0 in record 2.
    page->parameterList()->setCurrentText(U("Аналоговый вход №3"));
    data = page->chart()->graph(0)->data();
    EXPECT_EQ(data->at(0)->value, 4512);
    EXPECT_EQ(data->at(1)->value, 0);

    const double before = page->chart()->xAxis->range().size();
    // The zoom-in button divides the time range by 1.02. A backward wheel notch then divides it by
    // 0.98, which widens it again.
    QTest::mouseClick(page->zoomInButton(), Qt::LeftButton);
    EXPECT_NEAR(page->chart()->xAxis->range().size(), before / 1.02, 1e-9);
    const QPointF centre = page->chart()->rect().center();
    QWheelEvent backwards(centre, page->chart()->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(page->chart(), &backwards);
    EXPECT_NEAR(page->chart()->xAxis->range().size(), before / 1.02 / 0.98, 1e-9);

    // Closing the chart re-enables the record panel and empties the graph.
    QTest::mouseClick(page->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(form.recordPanel()->isEnabled());
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(page->chart()->graph(0)->data()->size(), 0);
}

// A constant parameter draws a flat line: the chart starts on the first one
// that changes. Under the cursor the chart reads out the record's time and
// value; Ctrl with the wheel zooms the time axis alone.
TEST_F(EventLogViewer, ChartStartsOnAChangingParameterReadsValuesAndZoomsTimeWithCtrl)
{
    QByteArray file;
    // Id 11 stays at 4512 in all four records, while id 66 rises from 12000 to 12300 in steps of
    // 100.
    for (std::uint32_t i = 0; i < 4; ++i) {
        EventRecordValues r = Record(i + 1, 1700000000 + 60 * i);
        r.groups[1] = {{11, 4512}, {66, std::uint16_t(12000 + 100 * i)}};
        file += EncodeEventRecord(r);
    }
    ASSERT_TRUE(open(write("steady.bbx", file)));
    QTest::mouseClick(form.plotButton(), Qt::LeftButton);
    EventChartPage* page = form.chartPage();
    QComboBox* list = page->parameterList();
    ASSERT_GE(list->count(), 2);
    // Analog input 3 sorts first but is constant, so the chart opens on a later entry that
    // changes.
    EXPECT_EQ(list->itemText(0), U("Аналоговый вход №3")) << "the constant one sorts first";
    EXPECT_GT(list->currentIndex(), 0);
    auto data = page->chart()->graph(0)->data();
    ASSERT_EQ(data->size(), 4);
    EXPECT_NE(data->at(0)->value, data->at(3)->value);

    QCustomPlot* chart = page->chart();
    // An x of 2.1 in axis coordinates is nearest record index 2, which is record 3 at the start
    // time plus 120 s. The readout ends with that value in the current locale, to 10 significant
    // digits.
    const QPointF at(chart->xAxis->coordToPixel(2.1), chart->rect().center().y());
    QMouseEvent move(QEvent::MouseMove, at, chart->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(chart, &move);
    const QString readout = page->valueReadout()->text();
    EXPECT_TRUE(readout.startsWith(U("Запись 3: 14.11.2023 22:15:20, ") + list->currentText())) << readout.toStdString();
    EXPECT_TRUE(readout.endsWith(QLocale().toString(data->at(2)->value, 'g', 10))) << readout.toStdString();

    const QCPRange xBefore = chart->xAxis->range();
    const QCPRange yBefore = chart->yAxis->range();
    // Ctrl with an upward notch narrows only the time range, by 1.02. The value range must stay
    // exactly the same.
    QWheelEvent ctrlWheel(at, chart->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
    QApplication::sendEvent(chart, &ctrlWheel);
    EXPECT_NEAR(chart->xAxis->range().size(), xBefore.size() / 1.02, 1e-9);
    EXPECT_EQ(chart->yAxis->range(), yBefore);
    EXPECT_EQ(page->zoomInButton()->text(), "zoom+");
    EXPECT_EQ(page->zoomOutButton()->text(), "zoom-");
}

TEST_F(EventLogViewer, ClosingReleasesTheRecords)
{
    ASSERT_TRUE(open(write("a.bbx", FirstFile())));
    // Closing the form drops the records. Showing it again gives the empty state.
    form.close();
    EXPECT_EQ(form.recordCount(), 0u);
    form.show();
    EXPECT_EQ(form.positionLabel()->text(), "0/0");
    EXPECT_FALSE(form.plotButton()->isEnabled());
}

// "Экспорт трека" writes what the command writes, in the format its name
// asks for; a log without a single point says so and writes nothing.
TEST_F(EventLogViewer, TrackExportFollowsTheName)
{
    // a has a fix and coordinates, and b has neither. c copies a's coordinates with fix status 4.
    EventRecordValues a = Record(1, 1700000000);
    a.fixed.latitude = 557512345;
    a.fixed.longitude = 376123456;
    a.fixed.fixStatus = 1;
    EventRecordValues b = Record(2, 1700000060);
    EventRecordValues c = a;
    c.fixed.number = 3;
    c.fixed.time = 1700000120;
    c.fixed.fixStatus = 4;
    const QByteArray bytes = EncodeEventRecord(a) + EncodeEventRecord(b) + EncodeEventRecord(c);
    const EventLog log = DecodeEventLog(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
    // Builds the expected output through LogTrackRecords and WriteTrack on the same decoded log.
    // The form's export must match it byte for byte.
    const auto expected = [&](TrackFormat format) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        TrackCounts counts;
        EXPECT_EQ(WriteTrack(LogTrackRecords(log), format, out, counts), TrackResult::Written);
        return out.data();
    };
    struct Case {
        const char* name;
        QByteArray file;
        const char* chosen;
        const char* written; // empty: nothing is written
        QByteArray contents;
        ExportResult result;
    };
    // A name without a suffix is written as GPX with .gpx appended, and .json selects GeoJSON.
    // FirstFile sets no fix status, so there is no point, the export fails with one warning and no
    // file is written.
    const Case cases[] = {
        {"no suffix is GPX", bytes, "track", "track.gpx", expected(TrackFormat::Gpx), ExportResult::Written},
        {"GeoJSON", bytes, "track.json", "track.json", expected(TrackFormat::GeoJson), ExportResult::Written},
        {"no fix at all", FirstFile(), "empty.gpx", "", {}, ExportResult::Failed},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        ASSERT_TRUE(open(write("log.bbx", t.file)));
        prompts.boxes.clear();
        files.save = dir.filePath(t.chosen);
        QSignalSpy finished(&form, &TEventLogReaderForm::exportFinished);
        QTest::mouseClick(form.trackButton(), Qt::LeftButton);
        ASSERT_TRUE(finished.wait(10000));
        EXPECT_EQ(finished.value(0).value(0).value<ExportResult>(), t.result);
        // The first character of written tells the cases apart: an empty name means no file should
        // exist.
        if (*t.written) {
            QFile f(dir.filePath(t.written));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), t.contents);
            EXPECT_TRUE(prompts.texts("warning").isEmpty());
        } else {
            EXPECT_FALSE(QFile::exists(*files.save));
            ASSERT_EQ(prompts.texts("warning").size(), 1);
            EXPECT_TRUE(prompts.texts("warning")[0].startsWith(U("Трек пуст"))) << prompts.texts("warning")[0].toStdString();
        }
    }
}

} // namespace
} // namespace orbel::eventlog
