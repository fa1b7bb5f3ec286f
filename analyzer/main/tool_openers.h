#pragma once
// The tool windows the tool panel opens, by their form names ("FormD1a",
// "Form_BandSCanner", "frmSpectrumAnalizer", "Form_D4A"). The program fills
// the list at start from the analysis tools; tests may put their own.
#include <functional>
#include <string>

class PanelStack;

namespace tool_openers {

// Creates the window, shows it not modal, and leaves it to show the four
// panels again when it closes; "Form_NewSpectro" (made by the tool panel's
// load) and "Form4" (made by the main screen's print) are only loaded, hidden.
using Opener = std::function<void(PanelStack&)>;

// A second opener under a name replaces the first; an empty one removes it.
void set(const std::string& name, Opener opener);
bool contains(const std::string& name);
// False, and nothing opened, for a name without an opener.
bool open(const std::string& name, PanelStack& panels);

} // namespace tool_openers
