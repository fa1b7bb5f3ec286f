#pragma once
// The text of a received alert datagram as the events list shows it.
#include <QByteArray>
#include <QString>

// The bytes up to the first zero byte, read as Windows-1252. Control
// characters, which any sender may put in, are shown as their visible
// symbols (U+2400 block; DEL as U+2421) so that no line can fake another or
// hide its end; the five bytes Windows-1252 leaves undefined show as U+FFFD.
QString datagramText(const QByteArray& bytes);
