#pragma once
// The tools' design texts are Spanish; users of other languages than
// Spanish and Portuguese get English ones.
#include <QString>

#include <span>

class QWidget;

// Spanish (10) or Portuguese (22) is the user's primary language.
bool keepsSpanishTexts();

struct EnglishCaption {
    const char* name; // object name of a label, frame or button
    const char* english;
};

// Sets the English text of each named child of `window` that is a label,
// a frame or a button.
void setEnglishCaptions(QWidget& window, std::span<const EnglishCaption> captions);
