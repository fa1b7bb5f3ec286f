// The main screen: the four stacked panels and the wait notice.
#include "analyzer/main/panel_stack.h"

#include "analyzer/main/driver_functions.h"
#include "analyzer/main/modulation_print_page.h"
#include "analyzer/main/response_chart_window.h"
#include "analyzer/main/response_print_page.h"
#include "analyzer/main/spectrum_print_page.h"
#include "analyzer/main/stereo_panel.h"
#include "analyzer/main/tool_panel.h"
#include "analyzer/main/top_panel.h"
#include "analyzer/main/tuning_panel.h"
#include "analyzer/main/tuning_wait_notice.h"
#include "platform/gui/form_controls.h"
#include "platform/gui/twips.h"
#include "platform/pump.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>

#include <string_view>
#include <utility>

using platform::gui::fillBackground;
using platform::gui::twipsToPixels;

namespace {

// Form1's designed place on the screen; the other panels are placed in the
// window relative to it.
constexpr int ScreenLeft = 45;
constexpr int ScreenTop = 90;

// The openings of windows over the main screen wait in one place: the last one asked for is made.
constexpr std::string_view OpeningSlot = "window over the main screen";

} // namespace

StackedPanel::StackedPanel(PanelStack& stack, const char* name, QRect designTwips)
    : QWidget(&stack), stack_(stack), design_(designTwips.translated(-ScreenLeft, -ScreenTop)),
      top_(design_.top()) {
    setObjectName(name);
    setGeometry(platform::gui::twipsRect(design_));
    hide();
}

void StackedPanel::setTwipsTop(int twips) {
    top_ = twips;
    move(x(), twipsToPixels(twips));
}

void StackedPanel::showPanel() {
    // A window that took the main screen meanwhile keeps it: a panel shown
    // after its own driver calls, or by a restore, waits for showMainPanels.
    if (stack_.mainScreenTaken())
        return;
    show();
    raise();
}

void StackedPanel::showBusyPointer() {
    setCursor(Qt::WaitCursor);
}

void StackedPanel::restorePointer() {
    unsetCursor();
}

PanelStack::PanelStack() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName("PanelStack");
    setWindowTitle("Sondrel");
    fillBackground(this, Qt::black);
    form3_ = new Form3(*this);
    formD_ = new Form_D(*this);
    formC_ = new Form_C(*this);
    formB_ = new Form_B(*this);
    form1_ = new Form1(*this);
    for (QWidget* panel : std::initializer_list<QWidget*>{form1_, formB_, formC_, formD_, form3_})
        panel->installEventFilter(this);
    move(twipsToPixels(ScreenLeft), twipsToPixels(ScreenTop));
    // The program ends only by its switch-off, which stops the unit and
    // frees the driver. A tool hides the panels before its own window is up,
    // so another window closing meanwhile may be the last one shown.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

PanelStack::~PanelStack() {
    // A tool deletes the windows it made itself: those are gone by their turn.
    for (const QPointer<QWidget>& window : std::vector(adopted_))
        delete window.data();
    for (QWidget* panel : std::initializer_list<QWidget*>{form1_, formB_, formC_, formD_, form3_})
        panel->removeEventFilter(this);
    delete formDd3_.data();
    delete form6_.data();
    delete form7_.data();
    delete formD1aP_.data();
}

Form_Dd3& PanelStack::formDd3() {
    if (!formDd3_)
        formDd3_ = new Form_Dd3(*this);
    return *formDd3_;
}

Form6& PanelStack::form6() {
    if (!form6_)
        form6_ = new Form6;
    return *form6_;
}

Form7& PanelStack::form7() {
    if (!form7_)
        form7_ = new Form7;
    return *form7_;
}

FormD1aP& PanelStack::formD1aP() {
    if (!formD1aP_)
        formD1aP_ = new FormD1aP;
    return *formD1aP_;
}

void PanelStack::hideMainPanels() {
    mainScreenTaken_ = true;
    for (QWidget* panel : std::initializer_list<QWidget*>{form1_, formB_, formC_, formD_})
        panel->hide();
}

void PanelStack::showMainPanels() {
    mainScreenTaken_ = false;
    hidePrintPages();
    for (StackedPanel* panel : std::initializer_list<StackedPanel*>{form1_, formB_, formC_, formD_})
        panel->showPanel();
}

void PanelStack::hidePrintPages() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* page = qobject_cast<PrintPage*>(window); page && page->isVisible())
            page->SSCommand1_Click();
}

void PanelStack::openOverPanels(std::function<void()> open) {
    if (mainScreenTaken_)
        return;
    calls_.whenFree(
        [this, open = std::move(open)] {
            // A window may have taken the main screen, or the program begun to close, meanwhile.
            if (mainScreenTaken_ || closeAsked_ || platform::quitRequested())
                return;
            hideMainPanels();
            open();
        },
        OpeningSlot);
}

void PanelStack::adoptWindow(QWidget* window) {
    std::erase_if(adopted_, [](const QPointer<QWidget>& w) { return w.isNull(); });
    adopted_.emplace_back(window);
}

void PanelStack::closeTools() {
    // A copy: a window's close may adopt another.
    const std::vector<QPointer<QWidget>> windows = adopted_;
    for (const QPointer<QWidget>& window : windows)
        if (window && window->isVisible())
            window->close();
}

void PanelStack::showForm1() {
    if (!form1Loaded_) {
        form1Loaded_ = true;
        formD_->Form_Load();
        form1_->Form_Load();
        if (platform::quitRequested())
            return;
    }
    form1_->showPanel();
    form1_->Form_Resize();
    mainScreenUp_ = true;
    if (closeAsked_)
        close();
}

void PanelStack::requestClose() {
    closeAsked_ = true;
    if (mainScreenUp_) {
        closeTools();
        close();
        return;
    }
    // The start-up waits neither for the unit nor for an answer any more.
    if (PumpedCalls::turnTaken())
        Declares::QM_Abort();
    if (QWidget* question = QApplication::activeModalWidget())
        question->close();
}

bool PanelStack::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::Move: followPanels(); break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void PanelStack::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && form1Loaded_)
        form1_->Form_Resize();
    QWidget::changeEvent(event);
}

void PanelStack::closeEvent(QCloseEvent* event) {
    if (form1Loaded_ && !platform::quitRequested())
        form1_->Image_Power_MouseUp();
    // A switch-off that waits for a running driver call ends the program
    // itself; until then the window stays.
    if (platform::quitRequested())
        event->accept();
    else
        event->ignore();
}

void PanelStack::followPanels() {
    QRect area(0, 0, 1, 1);
    bool anyShown = false;
    for (const QWidget* panel : std::initializer_list<QWidget*>{form1_, formB_, formC_, formD_}) {
        area |= panel->geometry();
        anyShown = anyShown || !panel->isHidden();
    }
    setFixedSize(area.right() + 1, area.bottom() + 1);
    if (anyShown && isHidden())
        show();
    else if (!anyShown && !isHidden())
        hide();
}
