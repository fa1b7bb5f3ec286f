#include "platform/prompt.h"

#include <cstdio>

namespace platform {
namespace {

class StderrSink final : public PromptSink {
public:
    int ask(const Prompt& p) override {
        std::fprintf(stderr, "[%s] %s\n", p.caption.c_str(), p.text.c_str());
        return p.defaultAnswer;
    }
};

StderrSink stderrSink;
PromptSink* current = &stderrSink;

} // namespace

void setPromptSink(PromptSink* sink) {
    current = sink ? sink : &stderrSink;
}

int MessageBox(const std::string& text, const std::string& caption, Buttons buttons, int defaultAnswer,
               Icon icon) {
    return current->ask(Prompt{text, caption, buttons, defaultAnswer, icon});
}

} // namespace platform
