#pragma once
// A tool window of the analyzer: a frameless top-level window covered by its
// grey background panel (`SSPanel1`), which drags it. Every close, of its own
// buttons or of the desktop (the window manager, alt+F4, the program's end),
// goes through this base and is never lost: it stops what runs as the
// window's Stop would, waits out of sight for the window's driver calls, then
// runs the window's own close (its Cancel's or Ok's work). Every close path
// shows the four main panels again.
#include "platform/pumped_calls.h"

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

    // The driver calls of the window's handlers, and of a run that draws
    // into the window from another.
    PumpedCalls& calls() { return calls_; }
    const PumpedCalls& calls() const { return calls_; }

protected:
    // Closes the window for good (it deletes itself).
    void closeWindow();

    // Every close, a button's or the desktop's: stopForClose, then
    // runOwnClose now, or, out of sight meanwhile, once the stop has
    // completed and the window's handlers are out of their driver calls. A
    // close asked again meanwhile is the same close. Once the own close has
    // run, a retune it left owed is made, and a window that stays loaded
    // takes the next close afresh.
    void closeWhenStopped();

    // The unit as the window leaves it: stopped by the window (owed), or
    // measuring the tuned station again after a retune of the window's.
    void setRetuneOwed(bool owed) { retuneOwed_ = owed; }
    // The close's retune, which hands the unit back to the main screen,
    // when one is owed. A window's own close makes it where its order
    // matters; when it makes none, the base makes one still owed after it.
    void retuneIfOwed();

private:
    // What runs ended as the window's Stop, Wait or Pause ends it; the
    // stop's rest may follow its driver calls. Each window says what its
    // close stops, or that nothing of its own runs.
    virtual void stopForClose() = 0;
    // The window's own close (its Cancel's or Ok's work), ending in
    // closeWindow or, for a window that stays loaded, in hiding it. Run only
    // by closeWhenStopped, never inside the window's driver calls.
    virtual void runOwnClose() = 0;
    // Every close comes here: the window's own close runs through
    // closeWhenStopped.
    void closeEvent(QCloseEvent* event) final;

    void closeWhenFree();
    // Out of sight, with the print page it showed.
    void hideWhileClosing();

    PanelStack& panels_;
    QWidget* background_;
    PumpedCalls calls_;
    // Inside stopForClose: a close asked again there is the one under way.
    bool stoppingForClose_ = false;
    bool closedForGood_ = false;
    bool retuneOwed_ = false;
    // The window's own close, under way or run, made the close's retune.
    bool retunedByOwnClose_ = false;
};

// A tool window the program holds one of at a time (the form derives from
// LoadedWindow<Form> and befriends it): its first load() makes it hidden and
// runs its Form_Load, where it has one; the window is forgotten when it
// unloads or goes.
template <class Form> class LoadedWindow {
public:
    // The loaded window, loading it (hidden) first when it is not.
    static Form& load(PanelStack& panels) {
        if (!loaded_) {
            Form* form = new Form(panels);
            loaded_ = form;
            if constexpr (requires { form->Form_Load(); })
                form->Form_Load();
        }
        return *loaded();
    }
    // The loaded window, or null.
    static Form* loaded() { return static_cast<Form*>(loaded_); }

protected:
    LoadedWindow() = default;
    ~LoadedWindow() { forget(); }

    // Closes the window for good; a load() from now on makes a new one.
    void unload() {
        forget();
        static_cast<Form*>(this)->closeWindow();
    }

private:
    void forget() {
        if (loaded_ == this)
            loaded_ = nullptr;
    }

    static inline LoadedWindow* loaded_ = nullptr;
};
