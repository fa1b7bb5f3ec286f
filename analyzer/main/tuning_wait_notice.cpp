// The wait notice (Form3) in the tuning panel's place until the first tune.
#include "analyzer/main/tuning_wait_notice.h"

#include "analyzer/main/panel_art.h"
#include "platform/gui/form_controls.h"

#include <QLabel>
#include <QPainter>

using platform::gui::setPaletteColour;

// The label is sized to the panel's rect as it stands at construction and centres its text in it.
// The painted face shows around the text.
Form3::Form3(PanelStack& stack) : StackedPanel(stack, "Form3", QRect(45, 1785, 15360, 2295)) {
    Label1 = new QLabel("Please, Wait Loading...", this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(rect());
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(panel_art::verdana(26, true));
    setPaletteColour(Label1, QPalette::WindowText, panel_art::Cyan);
}

// Each repaint draws the panel face over the whole panel. The child label then draws on top of it.
void Form3::paintEvent(QPaintEvent*) {
    QPainter p(this);
    panel_art::paintFace(p, rect());
}
