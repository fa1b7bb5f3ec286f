#pragma once
// The receiver's icon (resource 1001), drawn in code.
#include <QIcon>

// A bell on the dialog's yellow, at 16, 32 and 64 pixels.
QIcon kordelIcon();
