#pragma once
// The seven-segment displays of the forms as data: each renderer with its
// panels, line names, positions, blank codes, colours and marks, and the
// factory that makes a panel widget with its lines.
#include "analyzer/main/digit_renderer.h"

#include <QString>
#include <QStringView>

#include <vector>

class DigitPanel;
class QWidget;

namespace digit_displays {

// Form_C: Command3, Command5, Command10, Command12, Command2; Form_B:
// Command_DibujoLCD_Potencia, Command4, RefrescoFase (its phase digits);
// Form_bSetMemories: Command3.
const std::vector<DigitDisplaySpec>& all();

// A display by its form and renderer name ("Form_C", "Command3"); null when unknown.
const DigitDisplaySpec* find(QStringView form, QStringView renderer);

// The display that owns a panel of a form ("Form_C", "SSPanel5"); null when unknown.
const DigitDisplaySpec* findByPanel(QStringView form, QStringView panel);

// Makes the widget of a panel at its design place in `parent`, with every
// line of the panel in its design colour; null for an unknown panel. The
// panels of a form: Form_C SSPanel5, SSPanel2, SSPanel30, SSPanel31,
// SSPanel37, SSPanel18, SSPanel3; Form_B SSPanel26 (in Picture13), SSPanel10,
// Picture12 (in Picture14); Form_bSetMemories MemoryNumber.
DigitPanel* makePanel(QWidget* parent, QStringView form, QStringView panel);

// The renderer of a display, drawing on the panels under `formWidget`;
// throws std::out_of_range for a display the family does not have.
DigitRenderer makeRenderer(QStringView form, QStringView renderer, const QWidget* formWidget);

} // namespace digit_displays
