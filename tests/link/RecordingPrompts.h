#pragma once

#include "core/Prompts.h"

#include <QStringList>

namespace orbel {

// Records every box as "kind|title|text" and answers questions from a queue
// (yes when it runs out).
class RecordingPrompts : public Prompts {
public:
    void warning(const QString& title, const QString& text) override { shown << "warning|" + title + "|" + text; }
    void information(const QString& title, const QString& text) override
    {
        shown << "information|" + title + "|" + text;
    }
    bool question(const QString& title, const QString& text) override
    {
        shown << "question|" + title + "|" + text;
        return answers.isEmpty() ? true : answers.takeFirst();
    }

    QStringList shown;
    QList<bool> answers;
};

} // namespace orbel
