#include "analyzer/main/form_b.h"

#include "analyzer/main/panel_art.h"
#include "analyzer/main/startup_log.h"
#include "platform/gui/twips.h"

#include <QPainter>

using platform::gui::twipsRect;

Form_B::Form_B(PanelStack& stack) : StackedPanel(stack, "Form_B", QRect(45, 1785, 15360, 2280)) {}

void Form_B::InicioForm() {
    qCInfo(lcStartup) << "first tune handed to the tuning panel";
    emit startupRecallRequested();
}

void Form_B::paintEvent(QPaintEvent*) {
    QPainter p(this);
    panel_art::paintFace(p, rect());
    // The level bars, the phase area, the power meter and the tuning display.
    panel_art::paintWell(p, twipsRect(1110, 600, 2535, 255));
    panel_art::paintWell(p, twipsRect(1110, 1200, 2535, 255));
    panel_art::paintWell(p, twipsRect(4560, 600, 2580, 1470));
    panel_art::paintWell(p, twipsRect(7680, 600, 2535, 1425));
    panel_art::paintWell(p, twipsRect(11100, 480, 3960, 1560));
}
