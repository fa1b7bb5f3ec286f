#pragma once
// A tool window of the analyzer: a frameless top-level window covered by its
// grey background panel (`SSPanel1`), which drags it. A window-manager close runs
// the window's own close (its Cancel or Ok), and every close path shows the
// four main panels again.
#include "analyzer/main/pumped_calls.h"

#include <QColor>
#include <QSize>
#include <QWidget>

class PanelStack;

// The greys of the tool windows: their background panel, and the frames that
// hold their views.
inline const QColor ToolBackGrey{192, 192, 192};
inline const QColor ToolFrameGrey{160, 160, 160};

class ToolWindow : public QWidget {
public:
    ToolWindow(PanelStack& panels, const char* name, const QString& caption, QSize sizeTwips);

    // The background panel; the window's controls are its children.
    QWidget* background() const { return background_; }
    PanelStack& panels() const { return panels_; }

    // Form1, Form_B, Form_C and Form_D visible again, in that order.
    void showMainPanels();
    // Form1, Form_B, Form_C and Form_D hidden, in that order.
    void hideMainPanels();

    // Closes the window for good (it deletes itself).
    void closeWindow();

protected:
    // The window's own close, run by a window-manager close too.
    virtual void closeRequested() = 0;
    void closeEvent(QCloseEvent* event) override;

    // The driver calls of the window's handlers.
    PumpedCalls& calls() { return calls_; }
    const PumpedCalls& calls() const { return calls_; }
    // First in the window's close: true when the close is not to run now,
    // because the window is closing already or one of its handlers is
    // inside driver calls (closeRequested then runs once they return).
    bool closeHeld();

private:
    PanelStack& panels_;
    QWidget* background_;
    PumpedCalls calls_;
    bool closing_ = false;
    bool inCloseEvent_ = false;
};
