#pragma once
// The main screen: the four panels Form1, Form_B, Form_C and Form_D, and the
// wait notice Form3, as children of one frameless top-level window. Each
// panel keeps its own visible state and its top in twips; the window takes
// the size of the panels, shows while any of them is visible and hides when
// none is. Minimising and restoring the window are resizes of Form1.
#include "platform/pumped_calls.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <vector>

class Form1;
class Form_B;
class Form_C;
class Form_D;
class Form3;
class Form6;
class Form7;
class FormD1aP;
class Form_Dd3;
class PanelStack;

class StackedPanel : public QWidget {
public:
    StackedPanel(PanelStack& stack, const char* name, QRect designTwips);

    int twipsTop() const { return top_; }
    void setTwipsTop(int twips);
    int twipsHeight() const { return design_.height(); }

    // Show: visible, and in front of the panels it overlaps; nothing while
    // a window has the main screen.
    void showPanel();
    // The wait pointer over the panel while a window works on it, and the
    // panel's own pointer again.
    void showBusyPointer();
    void restorePointer();

protected:
    PanelStack& stack() const { return stack_; }

private:
    PanelStack& stack_;
    QRect design_;
    int top_;
};

class PanelStack : public QWidget {
public:
    PanelStack();
    ~PanelStack() override;

    Form1& form1() const { return *form1_; }
    Form_B& formB() const { return *formB_; }
    Form_C& formC() const { return *formC_; }
    Form_D& formD() const { return *formD_; }
    Form3& form3() const { return *form3_; }
    // The frequency-response chart window, made hidden on first use.
    Form_Dd3& formDd3();
    // The print pages, top-level windows made hidden (and loaded) on first
    // use. Printing unloads a page; the next use makes it anew.
    Form6& form6();
    Form7& form7();
    FormD1aP& formD1aP();

    // Form1.Show: loads Form1 the first time (which may end the program),
    // shows it, and runs the resize of its showing.
    void showForm1();

    // The system asks the program to end (an exit signal): once the main
    // screen stands, the tools shown are closed (a run ends after the
    // driver call it is in) and the power button's switch-off follows.
    // During start-up the driver's wait that runs (its search for the unit)
    // is aborted and a question open meanwhile is closed unanswered, since
    // no one may be there to answer it; the start-up then ends the program
    // before the main screen loads, or switches off once it stands.
    void requestClose();
    bool closeAsked() const { return closeAsked_; }

    // The driver calls of the four panels' handlers.
    PumpedCalls& calls() { return calls_; }

    // Form1, Form_B, Form_C and Form_D hidden, or visible again, in that
    // order: what a window opened over the main screen does. From the hide
    // to the show that window has the main screen. The panels shown again
    // hide the print pages left open over them, as their Cancel does.
    void hideMainPanels();
    void showMainPanels();
    bool mainScreenTaken() const { return mainScreenTaken_; }
    // The print pages shown over the main screen go, as their Cancel does:
    // with the window that showed them.
    void hidePrintPages();

    // Opens a window over the main screen (a tool, the chart, the keypad,
    // the presets editor) once the driver's turn is free: the panels
    // hidden, then `open`. One window at a time: nothing while a window has
    // the main screen, and of the openings that wait for the turn only the
    // last one asked for is made.
    void openOverPanels(std::function<void()> open);

    // A window that works on the panels (a tool): the stack deletes those
    // still there, shown or hidden, before it goes, so that none outlives
    // the panels it refers to.
    void adoptWindow(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The window manager's close switches the program off as the power
    // button does.
    void closeEvent(QCloseEvent* event) override;

private:
    void followPanels();
    void closeTools();

    Form1* form1_;
    Form_B* formB_;
    Form_C* formC_;
    Form_D* formD_;
    Form3* form3_;
    QPointer<Form_Dd3> formDd3_;
    QPointer<Form6> form6_;
    QPointer<Form7> form7_;
    QPointer<FormD1aP> formD1aP_;
    std::vector<QPointer<QWidget>> adopted_;
    PumpedCalls calls_;
    bool mainScreenTaken_ = false;
    bool form1Loaded_ = false;
    bool mainScreenUp_ = false;
    bool closeAsked_ = false;
};
