/*
 * Drives a TDebugForm on its own, reaching its memo, filter edit and save button by object name,
 * and checks that lines get a time stamp, that the filter hides and restores lines, that the view
 * follows new lines only from the bottom, and that saving writes only the filtered lines. The
 * fixture shows the form at 400×200 before each test. That small size lets 200 lines overflow the
 * memo. The form reports to the recording prompts and asks the given files for a path, so each
 * test controls the dialog answer and reads back every message box.
 */
#include "app_gui_fixture.h"

#include "link/ui/TDebugForm.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace orbel::guitest {
namespace {

class DebugFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept small on purpose so a few hundred lines need a vertical scroll range.
        m_form.resize(400, 200);
        m_form.show();
    }
    QPlainTextEdit* memo() const { return m_form.findChild<QPlainTextEdit*>(QStringLiteral("DebugMemo")); }
    QLineEdit* filter() const { return m_form.findChild<QLineEdit*>(QStringLiteral("DebugFilterEdit")); }
    // Empty pieces are skipped, so a trailing newline in the memo is not counted as a line.
    QStringList shown() const { return memo()->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

    QTemporaryDir m_dir;
    test::RecordingPrompts m_prompts;
    test::GivenFiles m_files;
    // Declared after m_prompts and m_files because the form is built from them, and members are
    // constructed in declaration order and destroyed in reverse.
    TDebugForm m_form{m_prompts, m_files};
};

TEST_F(DebugFormTest, LinesCarryTheirTimeAndTheFilterNarrowsThem)
{
    for (const char* line : {"Send (id 0x1  request 0x81  cmd 0x1)", "packet id 0x82", "Send (id 0x2  request 0x84  cmd 0x1)"})
        m_form.addDebugLine(QLatin1String(line));
    // Matches a stamp such as "12:03:45.017" followed by two spaces and then the start of the text
    // itself.
    const QRegularExpression stamped(QStringLiteral(R"(^\d\d:\d\d:\d\d\.\d\d\d  \S)"));
    ASSERT_EQ(shown().size(), 3);
    for (const QString& line : shown())
        EXPECT_TRUE(stamped.match(line).hasMatch()) << line.toStdString();

    // The filter ignores case: "SEND" keeps the two "Send" lines and hides the packet line, so 3
    // becomes 2.
    filter()->setText(QStringLiteral("SEND"));
    EXPECT_EQ(shown().size(), 2);
    m_form.addDebugLine(QStringLiteral("packet id 0x83"));
    m_form.addDebugLine(QStringLiteral("Send (id 0x3  request 0x81  cmd 0x1)"));
    // Of the two new lines only the "Send" one passes, so 2 becomes 3.
    EXPECT_EQ(shown().size(), 3) << "new lines pass the same filter";
    filter()->clear();
    // All five lines come back, so filtered-out lines are kept by the form, not dropped.
    EXPECT_EQ(shown().size(), 5);
}

TEST_F(DebugFormTest, NewLinesFollowOnlyWhileTheViewIsAtTheBottom)
{
    for (int i = 0; i < 200; ++i)
        m_form.addDebugLine(QStringLiteral("line %1").arg(i));
    QScrollBar* bar = memo()->verticalScrollBar();
    // Precondition for the scroll checks below; without a range, value and maximum are both 0 and
    // prove nothing.
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    m_form.addDebugLine(QStringLiteral("at the bottom"));
    EXPECT_EQ(bar->value(), bar->maximum());

    bar->setValue(10); // the user scrolled up to read
    m_form.addDebugLine(QStringLiteral("while reading"));
    EXPECT_EQ(bar->value(), 10);
    EXPECT_LT(bar->value(), bar->maximum());

    bar->setValue(bar->maximum());
    m_form.addDebugLine(QStringLiteral("back at the bottom"));
    EXPECT_EQ(bar->value(), bar->maximum());
}

// "Сохранить" writes the lines shown; a file that cannot be written is reported, never half made.
TEST_F(DebugFormTest, SaveWritesTheShownLinesOrSaysItFailed)
{
    m_form.addDebugLine(QStringLiteral("packet id 0x82"));
    m_form.addDebugLine(QStringLiteral("Send (id 0x1  request 0x81  cmd 0x1)"));
    // Lower case still matches, and only the "Send" line is left, so the file must not contain the
    // packet line with 0x82.
    filter()->setText(QStringLiteral("send"));
    struct Case {
        const char* what;
        QString path;
        bool written;
    };
    const Case cases[] = {{"writable", m_dir.filePath(QStringLiteral("debug.txt")), true},
                          {"no such folder", m_dir.filePath(QStringLiteral("missing/debug.txt")), false}};
    auto* save = m_form.findChild<QPushButton*>(QStringLiteral("SaveDebugButton"));
    ASSERT_NE(save, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared per case so the second case counts only its own failure message.
        m_prompts.boxes.clear();
        // This path is what the save dialog answers for this case.
        m_files.path = c.path;
        QTest::mouseClick(save, Qt::LeftButton);
        QFile file(c.path);
        EXPECT_EQ(file.exists(), c.written);
        EXPECT_EQ(m_prompts.shown().isEmpty(), c.written) << m_prompts.shown().join(QLatin1Char('\n')).toStdString();
        if (c.written && file.open(QIODevice::ReadOnly)) {
            const QString text = QString::fromUtf8(file.readAll());
            // The file holds the shown lines joined by '\n' plus one final '\n'. With one filtered
            // line that is that stamped line followed by a single newline.
            EXPECT_EQ(text, shown().join(QLatin1Char('\n')) + QLatin1Char('\n'));
            EXPECT_FALSE(text.contains(QStringLiteral("0x82")));
        }
    }
}

} // namespace
} // namespace orbel::guitest
