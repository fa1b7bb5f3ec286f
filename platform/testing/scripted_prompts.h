#pragma once
// A prompt sink for tests: records every box and answers from a script,
// or with the box's default answer when the script is empty. A report box
// (ReportFailure) is recorded the same way; it closes at once, as if OK
// were pressed, unless the test keeps report boxes open.
#include "platform/prompt.h"

#include <deque>
#include <set>
#include <string>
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

    void showReport(const std::string& kind, const Prompt& p) override {
        seen.push_back(p);
        if (keepReportsOpen)
            openReports.insert(kind);
    }
    bool reportShown(const std::string& kind) const override { return openReports.count(kind) != 0; }
    // The reader presses OK.
    void closeReport(const std::string& kind) { openReports.erase(kind); }

    std::vector<Prompt> seen;
    std::deque<int> answers;
    bool keepReportsOpen = false;
    std::set<std::string> openReports;
};

} // namespace platform::testing
