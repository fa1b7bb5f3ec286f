#pragma once
// Keeps a window above the others, or returns it to the normal order,
// without moving or resizing it.
class QWidget;

void SetTopMost(QWidget& window, bool topMost);
