/*
 * Tests the accelerometer profile viewer against profile files written into a temporary folder,
 * and the analysis-menu item that opens the viewer after a simulated terminal read. Each fixture
 * test builds a profile header and writes it through write() with a generated sample pattern. It
 * then opens the file by the form's button, openFile, the last-download list or a drop, and checks
 * the header fields, the three coloured axis graphs, zoom, PNG export and the refusal of a
 * truncated file. The form takes the fixture's recording prompts and given file chooser, so the
 * tests can read its dialogs and set its file choices.
 */
#include "app_gui_fixture.h"

#include "app/DeviceFilesDesk.h"
#include "common/ProfileBytes.h"
#include "device_files/ui/TAccelProfForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <qcustomplot.h>

namespace orbel::guitest {
namespace {

using devicefiles::ui::TAccelProfForm;

// Members are built in declaration order, so the temporary folder, prompts and chooser exist
// before the form that holds references to them, and the form is destroyed first.
class ProfileFormTest : public ::testing::Test {
protected:
    // A failed open is reported by EXPECT but the path is still returned, so the test goes on and
    // fails later at the open.
    QString write(const char* name, const test::ProfileHeader& header)
    {
        const QString path = dir.filePath(QLatin1String(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // Sample i on axis a is (i % 50) - 25 + 10 * a, so the first sample is -25, -15 and -5 on
        // the three axes.
        f.write(test::ProfileBytes(header, [](int i, int axis) { return std::int8_t((i % 50) - 25 + 10 * axis); }));
        return path;
    }
    // Fields such as Label4 are labels, not edits, so the line edit is looked up first and the
    // label second.
    QString text(const char* name) const
    {
        if (auto* edit = form.findChild<QLineEdit*>(QLatin1String(name)))
            return edit->text();
        return form.findChild<QLabel*>(QLatin1String(name))->text();
    }
    QCPRange xRange() const { return form.chart()->xAxis->range(); }

    QTemporaryDir dir;
    test::RecordingPrompts prompts;
    test::GivenFiles files;
    // The form shares the fixture's prompts and chooser, so a test sets files.path before a click
    // and reads prompts.shown() afterwards.
    TAccelProfForm form{prompts, files};
};

TEST_F(ProfileFormTest, ShowsTheHeaderAndTheThreeAxes)
{
    test::ProfileHeader header;
    // Only a valid position turns the Edit5 background green; the second half of the test clears
    // this flag to check the opposite.
    header.positionValid = 1;
    files.path = write("1__a.apr", header);
    form.show();
    // BitBtn1 opens whatever path the given chooser returns, here the file just written.
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);

    EXPECT_EQ(form.windowTitle(), QStringLiteral("Чтение файла \"профиль акселерометра\""));
    // Coordinates use degrees, minutes with a comma decimal and a hemisphere letter, and numbers
    // use a decimal comma.
    const std::pair<const char*, const char*> texts[] = {
        {"Edit1", "11.12.2025 14:05:33"}, {"Edit2", "7"}, {"Label4", "ON"}, {"Edit3", "55° 33,333 ' N"},
        {"Edit4", "37° 33,333 ' E"}, {"Edit5", "150,25"}, {"Edit6", "60"}, {"Edit7", "180,5"},
    };
    for (const auto& [name, expected] : texts)
        EXPECT_EQ(text(name), QString::fromUtf8(expected)) << name;
    // The ignition state is shown by colour as well as text: green for ON here, red for OFF
    // further down.
    EXPECT_TRUE(form.findChild<QLabel*>(QStringLiteral("Label4"))->styleSheet().contains(QStringLiteral("green")));
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("Edit5"))->palette().color(QPalette::Base), QColor(0xCC, 0xFF, 0xCC));

    QCustomPlot* chart = form.chart();
    ASSERT_EQ(chart->graphCount(), 3);
    const QColor colors[] = {Qt::red, Qt::green, Qt::blue};
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(chart->graph(axis)->data()->size(), 600);
        EXPECT_EQ(chart->graph(axis)->pen().color(), colors[axis]);
        // The stored byte is halved: axis 0 starts at -25 * 0.5 = -12.5, axis 1 at -7.5, axis 2 at
        // -2.5.
        EXPECT_DOUBLE_EQ(chart->graph(axis)->data()->at(0)->value, (-25 + 10 * axis) * 0.5);
    }
    EXPECT_EQ(chart->xAxis->label(), QStringLiteral("мc"));
    EXPECT_EQ(chart->yAxis->label(), QStringLiteral("м/с²"));
    // The vertical range is fixed at ±80 and does not follow the data.
    EXPECT_EQ(chart->yAxis->range(), QCPRange(-80, 80));
    // The first chart item is the event marker, a vertical line at sample 300 that reaches well
    // past the ±80 range.
    auto* marker = qobject_cast<QCPItemLine*>(chart->item(0));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->start->coords(), QPointF(300, -600));
    EXPECT_EQ(marker->end->coords(), QPointF(300, 600));
    EXPECT_EQ(marker->pen().width(), 2);
    // Every tick is labelled in milliseconds from the event, between samples too.
    QVector<double> ticks;
    QVector<QString> labels;
    // A range of 299 to 301 covers only two samples, so most ticks fall between samples, and
    // labels must still come from the ticker and not from sample indices.
    chart->xAxis->ticker()->generate(QCPRange(299, 301), QLocale::c(), QLatin1Char('g'), 6, ticks, nullptr, &labels);
    ASSERT_EQ(ticks.size(), labels.size());
    ASSERT_GT(ticks.size(), 2);
    for (int i = 0; i < ticks.size(); ++i)
        EXPECT_DOUBLE_EQ(labels[i].toDouble(), ticks[i] * header.intervalMs - 3000) << ticks[i];

    // A file without a valid position and with the ignition off.
    header.positionValid = 0;
    header.ignition = 0;
    // The same form opens a second file directly, so the header fields must be rewritten and not
    // kept from the first file.
    ASSERT_TRUE(form.openFile(write("2__b.apr", header)));
    EXPECT_EQ(text("Label4"), QStringLiteral("OFF"));
    EXPECT_TRUE(form.findChild<QLabel*>(QStringLiteral("Label4"))->styleSheet().contains(QStringLiteral("red")));
    // Without a valid position the green background must go, not just stay unset.
    EXPECT_NE(form.findChild<QLineEdit*>(QStringLiteral("Edit5"))->palette().color(QPalette::Base), QColor(0xCC, 0xFF, 0xCC));
}

TEST_F(ProfileFormTest, AxisBoxesAndZoom)
{
    form.show();
    ASSERT_TRUE(form.openFile(write("1.apr", {})));
    // Unticking the second axis box hides only the middle graph.
    form.findChild<QCheckBox*>(QStringLiteral("CheckBox2"))->click();
    EXPECT_TRUE(form.chart()->graph(0)->visible());
    EXPECT_FALSE(form.chart()->graph(1)->visible());
    EXPECT_TRUE(form.chart()->graph(2)->visible());

    // Each step zooms once and gives the expected width of the x range after it, starting from the
    // full 600 samples.
    struct Step {
        std::function<void()> act;
        double size;
    };
    // Button1 divides the width by 1.15 (600 becomes about 521.7) and Button2 by 0.85. Wheel up
    // divides by 1.05 and wheel down by 0.95.
    const Step steps[] = {
        {[&] { form.findChild<QPushButton*>(QStringLiteral("Button1"))->click(); }, 600 / 1.15},
        {[&] { form.findChild<QPushButton*>(QStringLiteral("Button2"))->click(); }, 600 / 1.15 / 0.85},
        {[&] {
             // One notch up, sent to the chart itself.
             QWheelEvent up(QPointF(50, 50), form.chart()->mapToGlobal(QPointF(50, 50)), {}, {0, 120}, Qt::NoButton,
                            Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(form.chart(), &up);
         },
         600 / 1.15 / 0.85 / 1.05},
        {[&] {
             // One notch down, sent to the form away from the chart; it still zooms the chart.
             QWheelEvent down(QPointF(5, 5), form.mapToGlobal(QPointF(5, 5)), {}, {0, -120}, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(&form, &down);
         },
         600 / 1.15 / 0.85 / 1.05 / 0.95},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_NEAR(xRange().size(), step.size, 1e-9);
        // The zoom keeps the range centred on the event marker at 300, whatever the mouse
        // position.
        EXPECT_NEAR(xRange().center(), 300, 1e-9);
    }
}

TEST_F(ProfileFormTest, OpensFromDropsAndTheLastDownloadRefusesShortFiles)
{
    test::ProfileHeader first;
    first.record = 1;
    test::ProfileHeader second;
    second.record = 2;
    const QString one = write("1__a.apr", first);
    const QString two = write("2__b.apr", second);
    // setLastDownload fills the list and at once shows the profile selected first.
    form.setLastDownload({one, two});
    auto* list = form.findChild<QComboBox*>(QStringLiteral("LastDownloadBox"));
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(text("Edit2"), QStringLiteral("1")) << "the selected profile is shown";
    EXPECT_EQ(list->itemText(1), QStringLiteral("2__b.apr"));
    // Only activated, the signal a user's choice emits, loads the chosen file.
    emit list->activated(1);
    EXPECT_EQ(text("Edit2"), QStringLiteral("2"));

    // The window's own handlers, as a drag from a file manager reaches them.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(one)});
    // Calling event() through a QObject reference uses QObject's public virtual, so it reaches the
    // form's own protected drag and drop handlers without a real drag.
    QObject& target = form;
    // The drop is only delivered if the enter event is accepted.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    target.event(&enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    target.event(&drop);
    EXPECT_EQ(text("Edit2"), QStringLiteral("1"));

    QFile cut(dir.filePath(QStringLiteral("short.apr")));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // A profile cut to 1832 bytes is too short to read.
    cut.write(test::ProfileBytes(second).left(1832));
    cut.close();
    EXPECT_FALSE(form.openFile(cut.fileName()));
    // The recorded prompt is expected as caption and text joined by a bar.
    EXPECT_EQ(prompts.shown(), QStringList{QStringLiteral("Внимание!|Ошибка при открытии файла!")});
    // A failed open leaves the previous profile on screen.
    EXPECT_EQ(text("Edit2"), QStringLiteral("1")) << "the shown profile stays";
}

TEST_F(ProfileFormTest, ExportsTheChartAsPng)
{
    // A shown, sized form gives the chart a real size to render at.
    form.resize(800, 600);
    form.show();
    ASSERT_TRUE(form.openFile(write("1.apr", {})));
    const QString png = dir.filePath(QStringLiteral("chart.png"));
    ASSERT_TRUE(form.exportChart(png));
    const QImage image(png);
    EXPECT_FALSE(image.isNull());
    // The PNG is rendered at the chart's widget size, not a fixed size.
    EXPECT_EQ(image.size(), form.chart()->size());
    // A folder that does not exist makes the export return false.
    EXPECT_FALSE(form.exportChart(dir.filePath(QStringLiteral("no/such/folder/chart.png"))));
}

class ProfileMenuTest : public MainWindowFixture {
protected:
    // The desk joins the fixture's session and main window to the viewer and adds its menu items.
    app::DeviceFilesDesk m_desk{*m_session, *m_main, m_prompts, m_files};
};

TEST_F(ProfileMenuTest, AnalysisMenuShowsTheViewerWithTheLastDownload)
{
    connectTerminal();
    action("AccelProfileItem")->trigger();
    // The simulated terminal sends three profiles; each gives one message.
    ASSERT_TRUE(until([&] { return m_main->messages().filter(QStringLiteral("считан проф.ускор.")).size() == 3; }));
    // The terminal does not say how many profiles follow: the time-out ends the read.
    for (int tick = 0; tick < 8; ++tick)
        tickAndSettle();

    QAction* item = action("AccelProfViewerItem");
    ASSERT_TRUE(item->isVisible());
    item->trigger();
    // The desk owns the viewer and keeps the same instance between triggers.
    TAccelProfForm* form = m_desk.profileForm();
    ASSERT_TRUE(form->isVisible());
    auto* list = form->findChild<QComboBox*>(QStringLiteral("LastDownloadBox"));
    ASSERT_EQ(list->count(), 3);
    EXPECT_TRUE(list->itemText(2).startsWith(QStringLiteral("3__")));
    // The viewer opens showing the profile its list has selected.
    ASSERT_TRUE(form->profile().has_value());
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("Edit2"))->text(), QStringLiteral("1"));
    // Item 2 is the third profile, whose record number is 3 and whose ignition is on.
    emit list->activated(2);
    ASSERT_TRUE(form->profile().has_value());
    EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("Edit2"))->text(), QStringLiteral("3"));
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("Label4"))->text(), QStringLiteral("ON"));

    // The same menu item toggles the viewer, so a second trigger hides it.
    item->trigger();
    EXPECT_FALSE(form->isVisible());
}

} // namespace
} // namespace orbel::guitest
