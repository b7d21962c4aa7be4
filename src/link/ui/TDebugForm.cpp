/*
 * Runs the "Debug" window over a DebugLog it owns. Lines reach the memo in two ways: while the
 * window is visible, each lineAdded entry passes through append(), and on show or on a filter
 * change showAll() rebuilds the whole text from the log's stamped lines. The Clear button empties
 * the log, and the log's cleared signal then empties the memo. save() asks for a path and has the
 * log write its lines under the current filter.
 */
#include "link/ui/TDebugForm.h"

#include "core/FileChooser.h"
#include "core/Prompts.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace orbel {

TDebugForm::TDebugForm(Prompts& prompts, FileChooser& files, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_prompts(prompts)
    , m_files(files)
    , m_filter(new QLineEdit(this))
    , m_memo(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("TDebugForm"));
    setWindowTitle(QStringLiteral("Debug"));
    m_filter->setObjectName(QStringLiteral("DebugFilterEdit"));
    m_filter->setPlaceholderText(QStringLiteral("Фильтр"));
    m_filter->setAccessibleName(QStringLiteral("Фильтр строк"));
    m_filter->setClearButtonEnabled(true);
    m_memo->setObjectName(QStringLiteral("DebugMemo"));
    m_memo->setReadOnly(true);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The memo holds at most kMaxLines blocks, and QPlainTextEdit drops the oldest block once that
    // count is passed.
    m_memo->setMaximumBlockCount(int(DebugLog::kMaxLines));
    m_memo->setAccessibleName(QStringLiteral("Debug"));
    auto* save = new QPushButton(QStringLiteral("Сохранить"), this);
    save->setObjectName(QStringLiteral("SaveDebugButton"));
    auto* clear = new QPushButton(QStringLiteral("Очистить окно"), this);
    clear->setObjectName(QStringLiteral("ClearMemoButton"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_filter);
    layout->addWidget(m_memo);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(clear);
    layout->addLayout(buttons);
    resize(520, 520);

    connect(save, &QPushButton::clicked, this, &TDebugForm::save);
    // Clearing goes through the log rather than the memo, so a later showAll() cannot bring the
    // cleared lines back; the next connection empties the memo in step.
    connect(clear, &QPushButton::clicked, &m_log, &DebugLog::clear);
    connect(&m_log, &DebugLog::cleared, m_memo, &QPlainTextEdit::clear);
    connect(m_filter, &QLineEdit::textChanged, this, &TDebugForm::showAll);
    // Lines go to the widget only while it is shown; showing catches up.
    connect(&m_log, &DebugLog::lineAdded, this, [this](const DebugLog::Entry& entry) {
        if (isVisible())
            append(entry);
    });
}

void TDebugForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    showAll();
}

void TDebugForm::showAll()
{
    // The memo's text is replaced as a whole and the view jumps to the end, whatever the scroll
    // position was before.
    m_memo->setPlainText(m_log.stampedLines(m_filter->text()).join(QLatin1Char('\n')));
    m_memo->verticalScrollBar()->setValue(m_memo->verticalScrollBar()->maximum());
}

void TDebugForm::append(const DebugLog::Entry& entry)
{
    const QString filter = m_filter->text();
    // The match is a case-insensitive substring test on the entry's text. An empty filter lets
    // every line through.
    if (!filter.isEmpty() && !entry.text.contains(filter, Qt::CaseInsensitive))
        return;
    QScrollBar* bar = m_memo->verticalScrollBar();
    // The bottom test is made before the line is added, because appending raises maximum(). For
    // example, with value 100 and maximum 100 the view follows to the new maximum; with value 40
    // it stays at 40.
    const bool atBottom = bar->value() >= bar->maximum();
    const int kept = bar->value();
    m_memo->appendPlainText(entry.stamped());
    bar->setValue(atBottom ? bar->maximum() : kept);
}

void TDebugForm::save()
{
    // The proposed name is "Debug_" plus the current local time in yyyy-MM-dd_hh-mm-ss form plus
    // ".txt", placed in m_saveFolder.
    const QString proposed = QDir(m_saveFolder).filePath(
        QStringLiteral("Debug_%1.txt").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"))));
    QString path = m_files.saveFile(QStringLiteral("Сохранить"), QStringLiteral("Текстовый файл (*.txt)"), proposed);
    // An empty path ends the save with nothing written.
    if (path.isEmpty())
        return;
    // A name without a suffix gets ".txt" added, so "trace" becomes "trace.txt", while "trace.log"
    // is left as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    if (!m_log.save(path, m_filter->text()))
        m_prompts.warning(kWarningTitle, QStringLiteral("Не удалось сохранить строки в файл ") + path);
}

} // namespace orbel
