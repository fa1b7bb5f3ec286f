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
    closing_ = true;
    if (!inCloseEvent_)
        close();
}

bool ToolWindow::closeHeld() {
    return closing_ || calls_.holdClose([this] { closeRequested(); });
}

void ToolWindow::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        inCloseEvent_ = true;
        closeRequested();
        inCloseEvent_ = false;
    }
    if (closing_)
        event->accept();
    else
        event->ignore();
}
