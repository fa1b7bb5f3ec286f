#pragma once
// Puts the analysis tools in the list of windows the tool panel opens.
void registerTools();
