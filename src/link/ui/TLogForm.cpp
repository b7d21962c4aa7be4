/*
 * Runs the "LOG" window over an ExchangeLog. The log is built from the session's flags and a
 * callback that sends payloads through the session, and it is attached to the session's dispatch.
 * Each changed signal from the log runs refresh(), which appends only the entries the memo does
 * not hold yet and updates the start/stop button and the status line. Show and close events are
 * passed on to the log. If the session disconnects while the window is visible and the log is
 * streaming, the stream is stopped. onSave writes the log to a file the user picks, proposed in
 * the session's working directory.
 */
#include "link/ui/TLogForm.h"

#include "core/FileChooser.h"
#include "core/Prompts.h"
#include "link/TerminalSession.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace orbel {

TLogForm::TLogForm(TerminalSession& session, Prompts& prompts, FileChooser& files, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_session(session)
    , m_prompts(prompts)
    , m_files(files)
    , m_log(session.flags(), [&session](const QByteArray& payload) { session.sendPacket(payload); })
    , m_memo(new QPlainTextEdit(this))
    , m_logButton(new QPushButton(this))
    , m_saveButton(new QPushButton(this))
    , m_clearButton(new QPushButton(QStringLiteral("Очистить LOG"), this))
    , m_status(new QLabel(this))
{
    setObjectName(QStringLiteral("TLogForm"));
    setWindowTitle(QStringLiteral("LOG"));
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    m_memo->setAccessibleName(QStringLiteral("LOG"));
    m_logButton->setObjectName(QStringLiteral("LOGButton"));
    m_logButton->setToolTip(QStringLiteral("Запустить/остановить лог"));
    m_saveButton->setObjectName(QStringLiteral("SaveLOGButton"));
    m_saveButton->setToolTip(QStringLiteral("Сохранить лог в файл"));
    m_saveButton->setAccessibleName(m_saveButton->toolTip());
    m_saveButton->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_clearButton->setObjectName(QStringLiteral("ClearButton"));
    m_clearButton->setToolTip(QStringLiteral("Очистить окно лог"));
    m_status->setObjectName(QStringLiteral("StatusPane"));
    m_status->setAccessibleName(QStringLiteral("Получено"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_logButton);
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_clearButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_memo);
    layout->addWidget(m_status);
    resize(560, 420);

    m_log.attach(session.dispatch());
    connect(&m_log, &ExchangeLog::changed, this, &TLogForm::refresh);
    connect(m_logButton, &QPushButton::clicked, &m_log, &ExchangeLog::toggle);
    connect(m_clearButton, &QPushButton::clicked, &m_log, &ExchangeLog::clear);
    connect(m_saveButton, &QPushButton::clicked, this, &TLogForm::onSave);
    // The stream is stopped only when the window is visible and the log is streaming; in any other
    // state a disconnect leaves the log as it is.
    connect(&m_session, &TerminalSession::disconnecting, this, [this] {
        if (isVisible() && m_log.streaming())
            m_log.stopLog();
    });
    // The first refresh fills the button text, icon and status before the log reports any change.
    refresh();
}

void TLogForm::refresh()
{
    const QStringList& entries = m_log.entries();
    // Fewer entries than already shown means the log shrank, for example through a clear. The memo
    // is emptied and rebuilt from index 0; going from 12 shown entries to 0 clears the memo and
    // appends nothing.
    if (entries.size() < m_shownEntries) {
        m_memo->clear();
        m_shownEntries = 0;
    }
    // Only the tail is appended. With 3 entries shown and 5 held, indexes 3 and 4 are added and
    // the counter ends at 5; entries before the counter are taken as unchanged.
    for (; m_shownEntries < entries.size(); ++m_shownEntries)
        m_memo->appendPlainText(entries.at(m_shownEntries));
    m_logButton->setText(m_log.buttonText());
    // A stop icon shows while the log streams, and a play icon shows otherwise.
    m_logButton->setIcon(style()->standardIcon(m_log.streaming() ? QStyle::SP_MediaStop : QStyle::SP_MediaPlay));
    m_status->setText(m_log.statusText());
}

void TLogForm::onSave()
{
    // The base name comes from ExchangeLog::proposedFileName for the current time, with ".txt"
    // added, in the session's working directory.
    const QString proposed = QDir(m_session.workingDirectory())
                                 .filePath(ExchangeLog::proposedFileName(QDateTime::currentDateTime()) + QStringLiteral(".txt"));
    QString path = m_files.saveFile(QStringLiteral("Сохранить лог"), QStringLiteral("Текстовый файл (*.txt)"), proposed);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    QString error;
    // The error text filled in by save() goes into the warning next to the path.
    if (!m_log.save(path, &error))
        m_prompts.warning(kWarningTitle, QStringLiteral("Не удалось сохранить лог в файл %1: %2").arg(path, error));
}

void TLogForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_log.windowShown();
}

void TLogForm::closeEvent(QCloseEvent* event)
{
    // The log hears about the close before the base class handles the event.
    m_log.windowClosed();
    QWidget::closeEvent(event);
}

} // namespace orbel
