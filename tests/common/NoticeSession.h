#pragma once

#include "core/Prompts.h"
#include "link/TerminalSession.h"

namespace orbel::test {

// A session driven by the test (no real timers) whose notices go straight to
// the scripted prompts, as the command line shows them.
class NoticeSession : public TerminalSession {
public:
    explicit NoticeSession(Prompts& prompts)
        : TerminalSession(prompts, false)
    {
        ShowNoticesThrough(*this, prompts);
    }
};

} // namespace orbel::test
