#include "analyzer/tools/tool_placeholder.h"

#include "analyzer/main/driver_turn.h"
#include "analyzer/main/panel_art.h"
#include "platform/gui/twips.h"

#include <QLabel>
#include <QPushButton>

using platform::gui::twipsRect;

namespace {

constexpr int Width = 6000;
constexpr int Height = 2400;

} // namespace

ToolPlaceholder::ToolPlaceholder(PanelStack& panels, const char* name, const QString& title,
                                 std::function<void()> onClose)
    : ToolWindow(panels, name, title, QSize(Width, Height)), onClose_(std::move(onClose)) {
    QWidget* back = background();
    QPalette p = back->palette();
    p.setColor(QPalette::Window, QColor(52, 60, 72));
    back->setPalette(p);
    // Both captions span the full width, so centre alignment centres them in the window.
    Title = panel_art::caption(back, "Title", title, QRect(0, 240, Width, 420), 16, Qt::AlignCenter);
    panel_art::caption(back, "Note", "This tool is not available in this version.", QRect(0, 840, Width, 360),
                       12, Qt::AlignCenter);
    Close = new QPushButton("Close", back);
    Close->setObjectName("Close");
    // The button is centred horizontally: (6000 - 1500) / 2 = 2250 twips from the left.
    Close->setGeometry(twipsRect((Width - 1500) / 2, 1560, 1500, 420));
    Close->setFont(panel_art::verdana(11, true));
    Close->setFocusPolicy(Qt::NoFocus);
    Close->setStyleSheet(panel_art::KeyButtonStyle);
    connect(Close, &QPushButton::clicked, this, [this] { closeRequested(); });
}

void ToolPlaceholder::closeRequested() {
    // Further requests made before the deferred close runs are dropped, so onClose_ runs once.
    if (closing_)
        return;
    closing_ = true;
    // onClose_ runs before closeWindow, which hides the window and deletes it later.
    DriverTurn::runWhenFree(this, [this] {
        onClose_();
        closeWindow();
    });
}
