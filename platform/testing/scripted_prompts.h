#pragma once
// A prompt sink for tests: records every box and answers from a script,
// or with the box's default answer when the script is empty.
#include "platform/prompt.h"

#include <deque>
#include <vector>

namespace platform::testing {

class ScriptedPrompts final : public PromptSink {
public:
    ScriptedPrompts() { setPromptSink(this); }
    ~ScriptedPrompts() override { setPromptSink(nullptr); }

    int ask(const Prompt& p) override {
        seen.push_back(p);
        if (answers.empty())
            return p.defaultAnswer;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }

    std::vector<Prompt> seen;
    std::deque<int> answers;
};

} // namespace platform::testing
