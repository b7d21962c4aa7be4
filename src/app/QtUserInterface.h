#pragma once

#include "app/DialogFolders.h"
#include "core/Clipboard.h"
#include "core/FileChooser.h"
#include "core/Prompts.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace orbel::app {

// Message boxes over the given window.
class QtPrompts : public Prompts {
public:
    void setParentWindow(QWidget* window) { m_parent = window; }
    void warning(const QString& title, const QString& text) override;
    void information(const QString& title, const QString& text) override;
    bool question(const QString& title, const QString& text) override;
    bool warningQuestion(const QString& title, const QString& text) override;
    SaveAnswer saveQuestion(const QString& title, const QString& text) override;
    // A box that does not block: no event loop of its own runs while it is open.
    void notify(const Notice& notice) override;

private:
    struct Answer {
        QString text;
        QMessageBox::ButtonRole role;
    };
    int choose(QMessageBox::Icon icon, const QString& title, const QString& text, const QList<Answer>& answers);
    bool ask(QMessageBox::Icon icon, const QString& title, const QString& text);
    QPointer<QWidget> m_parent;
};

// Qt's dialogs, each opening in the folder it was last used in.
class QtFileChooser : public FileChooser {
public:
    void setParentWindow(QWidget* window) { m_parent = window; }
    void setFoldersFile(const QString& iniPath) { m_folders.setIniPath(iniPath); }
    QString openFile(const QString& title, const QString& filter, const QString& proposedPath) override;
    QString saveFile(const QString& title, const QString& filter, const QString& proposedPath) override;
    QString fileToAddTo(const QString& title, const QString& filter, const QString& proposedPath) override;
    QString chooseFolder(const QString& title, const QString& proposedPath) override;

private:
    QPointer<QWidget> m_parent;
    DialogFolders m_folders;
};

class QtClipboard : public Clipboard {
public:
    void setText(const QString& text) override;
};

} // namespace orbel::app
