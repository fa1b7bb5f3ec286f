/*
 * Places the tuning panel in the panel stack with its power meter and power digit renderer. It
 * passes the start-up recall and retune requests on as signals, draws the held power as two
 * digits, and paints its face with wells for the bars, phase area and tuning display.
 */
#include "analyzer/main/form_b.h"

#include "analyzer/main/digit_displays.h"
#include "analyzer/main/panel_art.h"
#include "analyzer/main/power_meter.h"
#include "analyzer/main/startup_log.h"
#include "platform/gui/twips.h"

#include <QPainter>

using platform::gui::twipsRect;

Form_B::Form_B(PanelStack& stack) : StackedPanel(stack, "Form_B", QRect(45, 1785, 15360, 2280)) {
    Picture13 = new PowerMeter(this);
    LinePo = Picture13->LinePo;
    Command_DibujoLCD_Potencia.emplace(
        digit_displays::makeRenderer(u"Form_B", u"Command_DibujoLCD_Potencia", this));
}

void Form_B::InicioForm() {
    qCInfo(lcStartup) << "first tune handed to the tuning panel";
    emit startupRecallRequested();
}

void Form_B::cambfre() {
    emit retuneRequested();
}

void Form_B::RefrescoPotencia(std::int16_t& power) {
    readouts::holdPower(Power, power);
    DigitRenderer& draw = *Command_DibujoLCD_Potencia;
    // Held power 47 draws 4 at position 1 and 7 at position 2; from 100 up the tens value passes 9
    // and the renderer leaves position 1 as it was.
    const int tens = Power.HeldPower / 10;
    draw.DigitPosition = 1;
    draw.DigitValue = tens;
    draw();
    draw.DigitPosition = 2;
    draw.DigitValue = Power.HeldPower - 10 * tens;
    draw();
}

void Form_B::paintEvent(QPaintEvent*) {
    QPainter p(this);
    panel_art::paintFace(p, rect());
    // The level bars, the phase area and the tuning display.
    panel_art::paintWell(p, twipsRect(1110, 600, 2535, 255));
    panel_art::paintWell(p, twipsRect(1110, 1200, 2535, 255));
    panel_art::paintWell(p, twipsRect(4560, 600, 2580, 1470));
    panel_art::paintWell(p, twipsRect(11100, 480, 3960, 1560));
}
