#pragma once

#include "core/Prompts.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace orbel::test {

// Every box the program showed, in order; questions are answered from a
// queue, then with `answer`.
class RecordingPrompts : public Prompts {
public:
    struct Box {
        QString kind; // "warning", "information", "question", "warningQuestion"
        QString title;
        QString text;
    };

    RecordingPrompts() = default;
    explicit RecordingPrompts(bool answerWhenOut)
        : answer(answerWhenOut)
    {
    }

    void warning(const QString& title, const QString& text) override { show(QStringLiteral("warning"), title, text); }
    void information(const QString& title, const QString& text) override
    {
        show(QStringLiteral("information"), title, text);
    }
    bool question(const QString& title, const QString& text) override
    {
        return ask(QStringLiteral("question"), title, text);
    }
    bool warningQuestion(const QString& title, const QString& text) override
    {
        return ask(QStringLiteral("warningQuestion"), title, text);
    }
    SaveAnswer saveQuestion(const QString& title, const QString& text) override
    {
        if (saveAnswers.isEmpty())
            return Prompts::saveQuestion(title, text);
        boxes.push_back({QStringLiteral("question"), title, text});
        return saveAnswers.takeFirst();
    }

    // The texts of the boxes of one kind, or of all.
    QStringList texts(const QString& kind = {}) const
    {
        QStringList out;
        for (const Box& box : boxes)
            if (kind.isEmpty() || box.kind == kind)
                out << box.text;
        return out;
    }
    // "title|text" of the boxes of one kind, or of all.
    QStringList shown(const QString& kind = {}) const
    {
        QStringList out;
        for (const Box& box : boxes)
            if (kind.isEmpty() || box.kind == kind)
                out << box.title + QLatin1Char('|') + box.text;
        return out;
    }
    // "kind|title|text" of every box.
    QStringList lines() const
    {
        QStringList out;
        for (const Box& box : boxes)
            out << box.kind + QLatin1Char('|') + box.title + QLatin1Char('|') + box.text;
        return out;
    }

    QList<Box> boxes;
    QList<bool> answers;
    bool answer = true;
    // Answers to the next questions that offer to save; question() once they run out.
    QList<SaveAnswer> saveAnswers;
    // Runs while a warning or information box is "open", as a modal box's own event loop would.
    std::function<void()> whileShown;

private:
    void show(const QString& kind, const QString& title, const QString& text)
    {
        boxes.push_back({kind, title, text});
        if (whileShown)
            whileShown();
    }
    bool ask(const QString& kind, const QString& title, const QString& text)
    {
        boxes.push_back({kind, title, text});
        return answers.isEmpty() ? answer : answers.takeFirst();
    }
};

} // namespace orbel::test
