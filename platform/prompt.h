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
};

// Installs a sink (not owned); nullptr restores the stderr sink.
void setPromptSink(PromptSink* sink);

int MessageBox(const std::string& text, const std::string& caption, Buttons buttons = Buttons::Ok,
               int defaultAnswer = IDOK, Icon icon = Icon::None);

} // namespace platform
