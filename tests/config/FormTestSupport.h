#pragma once

#include "config/model/ResetDefaults.h"
#include "config/model/SettingsForm.h"
#include "config/model/SettingsModel.h"
#include "common/RecordingPrompts.h"

namespace orbel::config::test {

// A model with the form that drives it, as a window would hold them.
struct FormFixture {
    SettingsModel model;
    orbel::test::RecordingPrompts prompts;
    SettingsForm form{model, prompts};
};

inline void ResetToDefaultsForTest(FormFixture& f, TerminalModel terminal = TerminalModel::None)
{
    ResetToDefaults(f.form, terminal, {});
}

} // namespace orbel::config::test
