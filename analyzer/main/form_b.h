#pragma once
// The tuning panel, second of the four. Its displays, the retune and the
// preset recall fill it in; at start-up the top panel hands the first tune
// to InicioForm.
#include "analyzer/main/digit_renderer.h"
#include "analyzer/main/panel_stack.h"
#include "analyzer/main/readout_rules.h"

#include <QObject>

#include <cstdint>
#include <optional>

class PowerMeter;
class QWidget;
namespace platform::gui {
class LineShape;
} // namespace platform::gui

class Form_B : public StackedPanel {
    Q_OBJECT
public:
    explicit Form_B(PanelStack& stack);

    // The start-up recall: tunes the stored preset. Called by the top
    // panel's resizes until its own minimise button is first used.
    void InicioForm();

    // Restarts measuring on the tuned frequency with the settings of
    // "qm-40.dat".
    void cambfre();

    // The power readout, `power` in tenths: held, then drawn.
    void RefrescoPotencia(std::int16_t& power);

    PowerMeter* Picture13;
    platform::gui::LineShape* LinePo;
    readouts::PowerHold Power;
    // The power readout's renderer: set its DigitPosition and DigitValue,
    // then call it.
    std::optional<DigitRenderer> Command_DibujoLCD_Potencia;

signals:
    // The start-up recall was asked for; the recall of the stored preset
    // follows from here.
    void startupRecallRequested();
    // A retune was asked for.
    void retuneRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
};
