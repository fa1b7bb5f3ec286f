// The tools' Spanish design texts and their English ones.
#include "analyzer/tools/tool_language.h"

#include "platform/gui/language.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

// Reads the user's default language id from the platform and tests it, with no caching, so each
// call asks again.
bool keepsSpanishTexts() {
    return platform::gui::spanishOrPortuguese(platform::gui::userDefaultLangId());
}

void setEnglishCaptions(QWidget& window, std::span<const EnglishCaption> captions) {
    for (const EnglishCaption& c : captions) {
        // findChild searches all descendants by object name; a name with no match, or a child of
        // another kind, is left unchanged.
        QWidget* w = window.findChild<QWidget*>(c.name);
        // Labels are tested first, then group boxes, then any abstract button.
        if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(c.english);
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            group->setTitle(c.english);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            button->setText(c.english);
    }
}
