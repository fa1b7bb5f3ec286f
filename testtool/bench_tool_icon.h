#pragma once
// Icon 1001 of the test tool, drawn in code at 32 and 16 pixels.
#include <QIcon>

QIcon qm40testIcon();
