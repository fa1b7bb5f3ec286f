// The tool windows' common frame (ToolWindow).
#include "analyzer/tools/tool_window.h"

#include "analyzer/main/panel_stack.h"
#include "platform/gui/form_controls.h"
#include "platform/gui/twips.h"
#include "platform/gui/window_drag.h"

#include <QCloseEvent>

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
    hide();
    deleteLater();
}

bool ToolWindow::closeHeld() {
    // The held close asks again when it may run: no other close slips in.
    return calls_.holdClose([this] {
        if (!closeHeld())
            runOwnClose();
    });
}

void ToolWindow::closeWhenStopped() {
    if (stoppingForClose_ || calls_.closing())
        return;
    stoppingForClose_ = true;
    stopForClose();
    stoppingForClose_ = false;
    if (!closeHeld())
        runOwnClose();
}

void ToolWindow::hideWhileClosing() {
    hide();
    panels_.hidePrintPages();
}

// The close goes the window's own way, which ends in closeWindow.
void ToolWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    closeWhenStopped();
}
