/*
 * Declares the "LOG" window. It keeps references to the session, prompts and file chooser, owns
 * the ExchangeLog and the child widgets that show it, and counts in m_shownEntries how many log
 * entries the memo already holds.
 */
#pragma once

#include "link/ExchangeLog.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace orbel {

class FileChooser;
class Prompts;
class TerminalSession;

// "LOG": a view over the exchange log, streamed while the window is shown.
class TLogForm : public QWidget {
    Q_OBJECT
public:
    TLogForm(TerminalSession& session, Prompts& prompts, FileChooser& files, QWidget* parent = nullptr);

    ExchangeLog& log() { return m_log; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void refresh();
    void onSave();

    TerminalSession& m_session;
    Prompts& m_prompts;
    FileChooser& m_files;
    ExchangeLog m_log;
    QPlainTextEdit* m_memo;
    QPushButton* m_logButton;
    QPushButton* m_saveButton;
    QPushButton* m_clearButton;
    QLabel* m_status;
    // The number of log entries already appended to the memo. refresh() advances it and sets it
    // back to 0 when the log holds fewer entries.
    qsizetype m_shownEntries = 0;
};

} // namespace orbel
