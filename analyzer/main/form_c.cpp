/*
 * Places the stereo readouts panel in the panel stack and paints its face with vertical grooves
 * between the readout groups.
 */
#include "analyzer/main/form_c.h"

#include "analyzer/main/panel_art.h"
#include "platform/gui/twips.h"

#include <QPainter>

using platform::gui::twipsToPixels;

Form_C::Form_C(PanelStack& stack) : StackedPanel(stack, "Form_C", QRect(45, 4080, 15360, 1275)) {}

void Form_C::Command4() {}
void Form_C::Command6() {}
void Form_C::Command11() {}
void Form_C::Command13() {}
void Form_C::Command1() {}

void Form_C::paintEvent(QPaintEvent*) {
    QPainter p(this);
    panel_art::paintFace(p, rect());
    // Between the groups: RDS, pilot, noise, distortion, separation.
    for (const int x : {3300, 6900, 9960, 12360})
        panel_art::paintGroove(p, QPoint(twipsToPixels(x), 6), QPoint(twipsToPixels(x), height() - 7));
}
