#pragma once

#include "link/DebugLog.h"

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

namespace orbel {

class FileChooser;
class Prompts;

// "Debug": a view over the debug lines, which are kept whether or not the
// window is shown. Each line carries its time; the filter field narrows the
// lines; new lines scroll the view only while it is at the bottom, so a user
// reading further up is not pulled away; "Сохранить" writes what is shown.
class TDebugForm : public QWidget {
    Q_OBJECT
public:
    TDebugForm(Prompts& prompts, FileChooser& files, QWidget* parent = nullptr);

    DebugLog& log() { return m_log; }
    void addDebugLine(const QString& line) { m_log.addLine(line); }
    // Where "Сохранить" proposes to save.
    void setSaveFolder(const QString& folder) { m_saveFolder = folder; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showAll();
    void append(const DebugLog::Entry& entry);
    void save();

    Prompts& m_prompts;
    FileChooser& m_files;
    DebugLog m_log;
    QLineEdit* m_filter;
    QPlainTextEdit* m_memo;
    QString m_saveFolder;
};

} // namespace orbel
