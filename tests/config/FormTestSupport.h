#pragma once

#include "config/ResetDefaults.h"
#include "config/SettingsForm.h"
#include "config/SettingsModel.h"
#include "core/Prompts.h"

#include <QStringList>

namespace orbel::config::test {

// Answers questions as told and records every message shown.
class ScriptedPrompts : public Prompts {
public:
    void warning(const QString& title, const QString& text) override { shown << title + ": " + text; }
    void information(const QString& title, const QString& text) override { shown << title + ": " + text; }
    bool question(const QString& title, const QString& text) override
    {
        shown << title + ": " + text;
        return answer;
    }
    bool warningQuestion(const QString& title, const QString& text) override
    {
        shown << QStringLiteral("(!) ") + title + ": " + text;
        return answer;
    }
    QStringList shown;
    bool answer = true;
};

// A model with the form that drives it, as a window would hold them.
struct FormFixture {
    SettingsModel model;
    ScriptedPrompts prompts;
    SettingsForm form{model, prompts};
};

inline void ResetToDefaultsForTest(FormFixture& f, TerminalModel terminal = TerminalModel::None)
{
    ResetToDefaults(f.form, terminal, {});
}

} // namespace orbel::config::test
