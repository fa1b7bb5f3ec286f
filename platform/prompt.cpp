// Message boxes and questions, through the installed sink.
#include "platform/prompt.h"

#include <cstdio>
#include <map>

namespace platform {
namespace {

// It never blocks: it prints caption and text and takes the default answer.
class StderrSink final : public PromptSink {
public:
    int ask(const Prompt& p) override {
        std::fprintf(stderr, "[%s] %s\n", p.caption.c_str(), p.text.c_str());
        return p.defaultAnswer;
    }
};

StderrSink stderrSink;
// setPromptSink turns null into the stderr sink, so current is never null.
PromptSink* current = &stderrSink;

// What an open report box holds, by kind.
struct OpenReport {
    std::string first;
    std::string caption;
    int more = 0;
};
// One entry per kind ever reported; none are erased.
std::map<std::string, OpenReport> reports;

} // namespace

void setPromptSink(PromptSink* sink) {
    current = sink ? sink : &stderrSink;
}

void endPrompts() {
    current->endPrompts();
}

int MessageBox(const std::string& text, const std::string& caption, Buttons buttons, int defaultAnswer,
               Icon icon) {
    return current->ask(Prompt{text, caption, buttons, defaultAnswer, icon});
}

void ReportFailure(const std::string& kind, const std::string& text, const std::string& caption) {
    // While the box is open, the count grows and the first text and caption are kept; otherwise
    // this failure starts afresh. A, then B and C while open, gives first A, more 2, last C.
    OpenReport& report = reports[kind];
    if (current->reportShown(kind))
        ++report.more;
    else
        report = {text, caption, 0};
    current->showReport(kind, Prompt{reportText(report.first, report.more, text), report.caption});
}

// Zero or a negative count shows the first text alone.
std::string reportText(const std::string& first, int more, const std::string& last) {
    if (more <= 0)
        return first;
    const std::string count =
        more == 1 ? "One more failure followed" : std::to_string(more) + " more failures followed";
    return first + "\n\n" + count + " while this box was open; the last:\n" + last;
}

} // namespace platform
