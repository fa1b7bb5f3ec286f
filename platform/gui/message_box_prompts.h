#pragma once
// The prompt sink of the programs: every message box and question of the
// ported code becomes a modal QMessageBox.
#include "platform/prompt.h"

namespace platform::gui {

class MessageBoxPrompts final : public PromptSink {
public:
    // Installs itself for its lifetime.
    MessageBoxPrompts();
    ~MessageBoxPrompts() override;
    MessageBoxPrompts(const MessageBoxPrompts&) = delete;
    MessageBoxPrompts& operator=(const MessageBoxPrompts&) = delete;

    int ask(const Prompt& prompt) override;
};

} // namespace platform::gui
