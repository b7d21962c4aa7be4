#pragma once

#include <QMetaType>
#include <QString>

namespace orbel {

inline const QString kWarningTitle = QStringLiteral("Внимание!");

// A report for the user that needs no answer. Engines emit notices as
// signals and never wait for one to be read, so a box left open stops no
// timer and holds up no received byte.
struct Notice {
    enum class Kind { Warning, Information };
    Kind kind = Kind::Warning;
    QString title;
    QString text;

    static Notice warning(const QString& text, const QString& title = kWarningTitle)
    {
        return {Kind::Warning, title, text};
    }
    static Notice information(const QString& title, const QString& text) { return {Kind::Information, title, text}; }
    friend bool operator==(const Notice&, const Notice&) = default;
};

// How the user is told and asked. The GUI shows message boxes; tests and the
// CLI answer from a script. warning(), information() and question() wait for
// the user, so they are for answers to the user's own actions; notify()
// returns at once.
class Prompts {
public:
    virtual ~Prompts() = default;
    virtual void warning(const QString& title, const QString& text) = 0;
    virtual void information(const QString& title, const QString& text) = 0;
    virtual bool question(const QString& title, const QString& text) = 0; // true = yes
    // A question before something that cannot be undone, shown with the warning icon.
    virtual bool warningQuestion(const QString& title, const QString& text) { return question(title, text); }
    // A question over unsaved work that also offers to save it first: "Да"
    // goes on without it, "Нет" (the default) stays. Where nothing can save
    // (scripts, the command line), question() answers it.
    enum class SaveAnswer { Save, GoOn, Stay };
    virtual SaveAnswer saveQuestion(const QString& title, const QString& text)
    {
        return question(title, text) ? SaveAnswer::GoOn : SaveAnswer::Stay;
    }
    // Shows a notice without waiting for it to be closed. Where nothing
    // waits (scripts, the command line) it is a warning or information.
    virtual void notify(const Notice& notice)
    {
        if (notice.kind == Notice::Kind::Warning)
            warning(notice.title, notice.text);
        else
            information(notice.title, notice.text);
    }
};

} // namespace orbel

Q_DECLARE_METATYPE(orbel::Notice)
