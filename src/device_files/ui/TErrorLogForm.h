#pragma once

#include "device_files/ErrorLog.h"

#include <QList>
#include <QMainWindow>
#include <QStringList>

class QAction;
class QLabel;
class QLineEdit;
class QListView;
class QTimer;

namespace orbel {
class FileChooser;
class Prompts;
class TerminalSession;
} // namespace orbel

namespace orbel::devicefiles {
class ErrorLogReader;
}

namespace orbel::devicefiles::ui {

class ErrorLogFilter;
class ErrorLogModel;

// "Error LOG": the terminal's error log, annotated, with its menu "Сохранить в
// файл", "Очистить окно" and "Запрос". Every decoded log is added below what the
// window already shows; a filter field narrows the lines by code or text.
class TErrorLogForm : public QMainWindow {
    Q_OBJECT
public:
    TErrorLogForm(ErrorLogReader& reader, TerminalSession& session, Prompts& prompts, FileChooser& files,
                  QWidget* parent = nullptr);
    ~TErrorLogForm() override;

    // A decoded log: added below the window's text, then the window is shown.
    void addEntries(const QList<ErrorLogEntry>& entries);
    void SaveToFile();
    void ClearWindow();
    void RequestButton();
    // The filter at once (typing applies it after a short pause).
    void applyFilter(const QString& pattern);

    // The window's text: every line followed by a line holding one space.
    QStringList lines() const;
    // Lines as the list shows them now, filter applied.
    QStringList shownLines() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void updateRequestState();
    void updateCount();

    ErrorLogReader& m_reader;
    TerminalSession& m_session;
    Prompts& m_prompts;
    FileChooser& m_files;
    ErrorLogModel* m_model = nullptr;
    ErrorLogFilter* m_filter = nullptr;
    QListView* m_memo = nullptr;
    QLineEdit* m_filterEdit = nullptr;
    QLabel* m_count = nullptr;
    QTimer* m_filterDelay = nullptr;
    QAction* m_request = nullptr;
};

} // namespace orbel::devicefiles::ui
