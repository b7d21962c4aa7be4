/*
 * Runs the error log window. Decoded logs arrive from the reader's logDecoded signal into an
 * ErrorLogModel, and an ErrorLogFilter wraps that model for the list view. The filter field drives
 * the proxy through a single-shot timer, and the count label is refreshed after every change to
 * the model or the pattern. The "Запрос" action is enabled from the session's state and asks the
 * reader for a new log. Closing the window empties it.
 */
#include "device_files/ui/TErrorLogForm.h"

#include "core/FileChooser.h"
#include "core/Prompts.h"
#include "device_files/ErrorLogReader.h"
#include "device_files/ui/ErrorLogModel.h"
#include "link/TerminalSession.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace orbel::devicefiles::ui {

namespace {

constexpr int kFilterPauseMs = 200;

} // namespace

TErrorLogForm::TErrorLogForm(ErrorLogReader& reader, TerminalSession& session, Prompts& prompts,
                             FileChooser& files, QWidget* parent)
    : QMainWindow(parent)
    , m_reader(reader)
    , m_session(session)
    , m_prompts(prompts)
    , m_files(files)
{
    setObjectName(QStringLiteral("TErrorLogForm"));
    setWindowTitle(QStringLiteral("Error LOG"));
    resize(720, 520);

    // Adds one menu bar action wired to a member slot and named so it can be found by object name.
    const auto command = [this](const char* name, const QString& caption, void (TErrorLogForm::*slot)()) {
        QAction* action = menuBar()->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    command("SaveToFile", QStringLiteral("Сохранить в файл"), &TErrorLogForm::SaveToFile)
        ->setShortcut(QKeySequence::Save);
    command("ClearWindow", QStringLiteral("Очистить окно"), &TErrorLogForm::ClearWindow);
    m_request = command("RequestButton", QStringLiteral("Запрос"), &TErrorLogForm::RequestButton);

    auto* central = new QWidget(this);
    auto* filterRow = new QHBoxLayout;
    auto* filterCaption = new QLabel(QStringLiteral("Фильтр:"), central);
    m_filterEdit = new QLineEdit(central);
    m_filterEdit->setObjectName(QStringLiteral("FilterEdit"));
    m_filterEdit->setPlaceholderText(QStringLiteral("код ошибки или текст"));
    m_filterEdit->setClearButtonEnabled(true);
    filterCaption->setBuddy(m_filterEdit);
    m_count = new QLabel(central);
    m_count->setObjectName(QStringLiteral("CountLabel"));
    filterRow->addWidget(filterCaption);
    filterRow->addWidget(m_filterEdit, 1);
    filterRow->addWidget(m_count);

    m_model = new ErrorLogModel(this);
    m_filter = new ErrorLogFilter(this);
    m_filter->setSourceModel(m_model);
    m_memo = new QListView(central);
    m_memo->setObjectName(QStringLiteral("LogErrMemo"));
    m_memo->setAccessibleName(QStringLiteral("Журнал ошибок терминала"));
    m_memo->setModel(m_filter);
    m_memo->setUniformItemSizes(true); // megabytes of log scroll without measuring every line
    m_memo->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_memo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* copy = new QAction(m_memo);
    copy->setShortcut(QKeySequence::Copy);
    // The copy shortcut works only while the list has focus.
    copy->setShortcutContext(Qt::WidgetShortcut);
    m_memo->addAction(copy);
    connect(copy, &QAction::triggered, this, [this] {
        QModelIndexList rows = m_memo->selectionModel()->selectedRows();
        // selectedRows returns rows in selection order; sorting copies them in the order the list
        // shows them.
        std::sort(rows.begin(), rows.end());
        QStringList text;
        for (const QModelIndex& index : std::as_const(rows))
            text.append(index.data().toString());
        QApplication::clipboard()->setText(text.join(u'\n'));
    });

    auto* layout = new QVBoxLayout(central);
    layout->addLayout(filterRow);
    layout->addWidget(m_memo, 1);
    setCentralWidget(central);

    m_filterDelay = new QTimer(this);
    m_filterDelay->setSingleShot(true);
    m_filterDelay->setInterval(kFilterPauseMs);
    // Every text change restarts the 200 ms timer, so the pattern is applied only once typing
    // pauses that long.
    connect(m_filterEdit, &QLineEdit::textChanged, m_filterDelay, qOverload<>(&QTimer::start));
    connect(m_filterDelay, &QTimer::timeout, this, [this] { applyFilter(m_filterEdit->text()); });

    connect(&m_reader, &ErrorLogReader::logDecoded, this, &TErrorLogForm::addEntries);
    connect(&m_session, &TerminalSession::menuStateChanged, this, &TErrorLogForm::updateRequestState);
    connect(&m_session, &TerminalSession::connectionStateChanged, this, &TErrorLogForm::updateRequestState);
    // Sets the initial state before any session signal arrives.
    updateRequestState();
    updateCount();
}

TErrorLogForm::~TErrorLogForm() = default;

void TErrorLogForm::addEntries(const QList<ErrorLogEntry>& entries)
{
    m_model->append(entries);
    updateCount();
    // Each new log also brings the window forward, even after it was closed.
    show();
    raise();
    activateWindow();
}

QStringList TErrorLogForm::lines() const
{
    // The saved text covers every entry, regardless of the filter.
    return ErrorLogWindowLines(m_model->entries());
}

QStringList TErrorLogForm::shownLines() const
{
    QStringList out;
    // Reads through the proxy, so rows the filter hides are left out.
    out.reserve(m_filter->rowCount());
    for (int row = 0; row < m_filter->rowCount(); ++row)
        out.append(m_filter->index(row, 0).data().toString());
    return out;
}

void TErrorLogForm::SaveToFile()
{
    // Proposes a name derived from the terminal's IMEI, placed in the session's working directory.
    const QString proposed =
        QDir(m_session.workingDirectory()).filePath(SuggestedErrorLogName(m_session.imeiRaw()));
    // The dialog asks before it replaces an existing file.
    const QString path = m_files.saveFile(QStringLiteral("Сохранить в файл"),
                                          QStringLiteral("Текстовый файл (*.txt);;Все файлы (*)"), proposed);
    if (path.isEmpty())
        return;
    QString error;
    // The warning names the path and the writer's error text.
    if (!WriteErrorLogFile(path, lines(), &error))
        m_prompts.warning(kWarningTitle, QStringLiteral("Не удалось сохранить файл ") + path + QStringLiteral("\n") + error);
}

void TErrorLogForm::ClearWindow()
{
    m_model->clear();
    updateCount();
}

void TErrorLogForm::RequestButton()
{
    m_reader.request();
    // Starting a request may change the session state, so the action is rechecked at once.
    updateRequestState();
}

void TErrorLogForm::applyFilter(const QString& pattern)
{
    // The signal blocker keeps textChanged from restarting the timer; stopping the timer drops any
    // pending delayed run of an older pattern.
    if (m_filterEdit->text() != pattern) {
        const QSignalBlocker quiet(m_filterEdit);
        m_filterEdit->setText(pattern);
    }
    m_filterDelay->stop();
    m_filter->setPattern(pattern);
    updateCount();
}

void TErrorLogForm::closeEvent(QCloseEvent* event)
{
    // Clearing here means the window comes back empty when the next log arrives.
    ClearWindow();
    QMainWindow::closeEvent(event);
}

void TErrorLogForm::updateRequestState()
{
    // As the main menu "Считывание данных": a terminal on the line and no transfer running.
    m_request->setEnabled(m_session.connectionState() == ConnectionState::Connected
                          && m_session.dataReadMenuEnabled());
}

void TErrorLogForm::updateCount()
{
    // total counts entries rather than list rows with their separators. With a filter, the label
    // reads, for example, "строк: 3 из 40".
    const qsizetype total = m_model->entries().size();
    const int shown = m_filter->rowCount();
    const bool filtered = !m_filterEdit->text().trimmed().isEmpty();
    m_count->setText(filtered ? QStringLiteral("строк: %1 из %2").arg(shown).arg(total)
                              : QStringLiteral("строк: %1").arg(total));
    // The accessible name mirrors the label text so assistive tools report the count.
    m_count->setAccessibleName(m_count->text());
}

} // namespace orbel::devicefiles::ui
