// The tool windows' common frame (ToolWindow).
#include "analyzer/tools/tool_window.h"

#include "analyzer/main/panel_stack.h"
#include "analyzer/main/tuning_panel.h"
#include "platform/gui/form_controls.h"
#include "platform/gui/twips.h"
#include "platform/gui/window_drag.h"

#include <QCloseEvent>
#include <QPointer>

#include <utility>

ToolWindow::ToolWindow(PanelStack& panels, const char* name, const QString& caption, QSize sizeTwips)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), panels_(panels) {
    setObjectName(name);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(platform::gui::twipsSize(sizeTwips.width(), sizeTwips.height()));
    background_ = new QWidget(this);
    background_->setObjectName("SSPanel1");
    background_->setGeometry(rect());
    platform::gui::fillBackground(background_, ToolBackGrey);
    platform::gui::WindowDrag::attach(background_);
    panels.adoptWindow(this);
}

void ToolWindow::showMainPanels() {
    panels_.showMainPanels();
}

void ToolWindow::hideMainPanels() {
    panels_.hideMainPanels();
}

void ToolWindow::closeWindow() {
    closedForGood_ = true;
    hide();
    deleteLater();
}

void ToolWindow::retuneIfOwed() {
    if (!std::exchange(retuneOwed_, false))
        return;
    retunedByOwnClose_ = true;
    panels_.formB().cambfre();
}

void ToolWindow::closeWhenStopped() {
    if (stoppingForClose_ || calls_.closing() || closedForGood_)
        return;
    stoppingForClose_ = true;
    stopForClose();
    stoppingForClose_ = false;
    closeWhenFree();
}

void ToolWindow::closeWhenFree() {
    // The held close asks again when it may run: no other close slips in.
    if (calls_.holdClose([this] { closeWhenFree(); })) {
        hideWhileClosing();
        return;
    }
    // A run's end may have closed the window for good while its close was held.
    if (closedForGood_)
        return;
    retunedByOwnClose_ = false;
    runOwnClose();
    const bool staysLoaded = !closedForGood_;
    // An own close that forgot the retune still hands the unit back; one that
    // made it is not followed by another, whatever its waits owed meanwhile.
    // A window closed for good may go inside the retune's waits.
    const QPointer<ToolWindow> alive(this);
    if (!retunedByOwnClose_)
        retuneIfOwed();
    if (staysLoaded && alive)
        calls_.closeEnded();
}

void ToolWindow::hideWhileClosing() {
    hide();
    panels_.hidePrintPages();
}

void ToolWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    closeWhenStopped();
}
