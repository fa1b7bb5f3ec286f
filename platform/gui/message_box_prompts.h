#pragma once
// The prompt sink of the programs: every message box and question of the
// ported code becomes a modal QMessageBox; a failure report becomes a box
// that is not modal, one a kind of failure, above every other window and
// without taking the keyboard, clear of the other report boxes and of the
// windows it is told to keep clear of.
#include "platform/prompt.h"

#include <QPointer>
#include <QRect>

#include <functional>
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

    // The outer rectangles, on the screen, of windows that report boxes keep
    // clear of: windows that come up on top by themselves and would hide a
    // box. Asked again each time a box opens, takes a new text or is laid out
    // to a new size.
    using WindowsToKeepClearOf = std::function<std::vector<QRect>()>;
    void keepReportsClearOf(WindowsToKeepClearOf windows);

private:
    // Places `box`, by its size once laid out, as it opens (at the screen's
    // middle, or a cascade step from the last box open), or as it takes a new
    // text or size: where it stands, or, smaller than it was last placed by
    // and still where that put it, as it was placed then. Moves the other
    // boxes open where they must make way: clear of one another first, then
    // of the windows.
    void arrangeReports(QMessageBox* box, bool opening) const;

    std::map<std::string, QPointer<QMessageBox>> reports_;
    // The boxes open, in the order they opened.
    std::vector<QPointer<QMessageBox>> opened_;
    WindowsToKeepClearOf keepClearOf_;
    // The questions waiting for an answer, the innermost last.
    std::vector<QPointer<QMessageBox>> asking_;
    bool ended_ = false;
};

} // namespace platform::gui
