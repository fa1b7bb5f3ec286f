#pragma once
// The prompt sink of the programs: every message box and question of the
// ported code becomes a modal QMessageBox; a failure report becomes a box
// that is not modal, one a kind of failure, above every other window and
// without taking the keyboard.
#include "platform/prompt.h"

#include <QPointer>

#include <map>
#include <string>
#include <vector>

class QMessageBox;

namespace platform::gui {

class MessageBoxPrompts final : public PromptSink {
public:
    // Installs itself for its lifetime.
    MessageBoxPrompts();
    ~MessageBoxPrompts() override;
    MessageBoxPrompts(const MessageBoxPrompts&) = delete;
    MessageBoxPrompts& operator=(const MessageBoxPrompts&) = delete;

    int ask(const Prompt& prompt) override;
    void showReport(const std::string& kind, const Prompt& prompt) override;
    bool reportShown(const std::string& kind) const override;
    // The boxes waiting for an answer close unanswered; later questions go
    // to stderr and take the answer of a box closed without a button.
    void endPrompts() override;

    // The open report box of `kind`, or null.
    QMessageBox* reportBox(const std::string& kind) const;

private:
    void placeBesideOpenReports(QMessageBox* box) const;

    std::map<std::string, QPointer<QMessageBox>> reports_;
    // The questions waiting for an answer, the innermost last.
    std::vector<QPointer<QMessageBox>> asking_;
    bool ended_ = false;
};

} // namespace platform::gui
