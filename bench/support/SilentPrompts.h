#pragma once

#include "core/Prompts.h"

// Messages nobody reads during a bench; every question gets the one answer given.
class SilentPrompts : public orbel::Prompts {
public:
    explicit SilentPrompts(bool answer = false)
        : m_answer(answer)
    {
    }
    void warning(const QString&, const QString&) override {}
    void information(const QString&, const QString&) override {}
    bool question(const QString&, const QString&) override { return m_answer; }

private:
    bool m_answer;
};
