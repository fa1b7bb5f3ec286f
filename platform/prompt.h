#pragma once
// Message boxes and questions. Programs install a sink that shows a real
// box; tests install a scripted one. With none installed the text goes to
// stderr and the default answer is taken, so nothing ever blocks unseen.
#include "platform/win_types.h"

#include <string>

namespace platform {

// The symbol a box shows beside its text.
enum class Icon { None, Critical, Question, Exclamation, Information };

struct Prompt {
    std::string text;
    std::string caption;
    Buttons buttons = Buttons::Ok;
    int defaultAnswer = IDOK;
    Icon icon = Icon::None;
};

class PromptSink {
public:
    virtual ~PromptSink() = default;
    virtual int ask(const Prompt& prompt) = 0;
    // Shows the report box of `kind` without waiting for its reader: opens
    // it, or, while it is open, gives it the new text. Without boxes of its
    // own a sink tells it as any other prompt.
    virtual void showReport([[maybe_unused]] const std::string& kind, const Prompt& prompt) { ask(prompt); }
    // Whether the report box of `kind` is still open.
    virtual bool reportShown([[maybe_unused]] const std::string& kind) const { return false; }
    // No one is there to answer any more (the program was asked to end by a
    // signal): the questions open now end unanswered, as a box closed
    // without a button, and later ones are told without waiting. A sink
    // that never waits has nothing to do.
    virtual void endPrompts() {}
};

// Installs a sink (not owned); nullptr restores the stderr sink.
void setPromptSink(PromptSink* sink);

// Ends the installed sink's questions (PromptSink::endPrompts).
void endPrompts();

int MessageBox(const std::string& text, const std::string& caption, Buttons buttons = Buttons::Ok,
               int defaultAnswer = IDOK, Icon icon = Icon::None);

// Reports a failure in a box that does not wait for OK, so that what comes
// after the failure goes on while the box is up, as on an unattended
// machine it must. Failures of one `kind` share one box while it is open:
// it keeps its first text and counts the later ones, showing the last.
void ReportFailure(const std::string& kind, const std::string& text, const std::string& caption);

// The text of a report box: the first failure, then, when more came while it
// was open, how many and the last of them.
std::string reportText(const std::string& first, int more, const std::string& last);

} // namespace platform
