// The forms' controls, made at their designed places.
#include "platform/gui/form_controls.h"

#include <QLabel>
#include <QPushButton>

namespace platform::gui {

// The palette is read as a copy, changed in one role and set back whole, so every other role keeps
// the colour it had.
void setPaletteColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// Both steps are needed: a child widget paints its Window colour only when it fills its background
// itself.
void fillBackground(QWidget* widget, const QColor& colour) {
    widget->setAutoFillBackground(true);
    setPaletteColour(widget, QPalette::Window, colour);
}

// Font, colour, background and style sheet are applied only when the style sets them; alignment
// and word wrap are always set, by default left, centred vertically, without wrapping.
QLabel* formLabel(QWidget* parent, const QString& name, const QString& text, const QRect& twips,
                  const LabelStyle& style) {
    auto* label = formControl<QLabel>(parent, name, twips, text);
    if (style.font)
        label->setFont(*style.font);
    label->setAlignment(style.alignment);
    label->setWordWrap(style.wordWrap);
    if (style.colour)
        setPaletteColour(label, QPalette::WindowText, *style.colour);
    if (style.background)
        fillBackground(label, *style.background);
    if (!style.styleSheet.isEmpty())
        label->setStyleSheet(style.styleSheet);
    return label;
}

QPushButton* formButton(QWidget* parent, const QString& name, const QString& text, const QRect& twips,
                        const ButtonStyle& style) {
    auto* button = formControl<QPushButton>(parent, name, twips, text);
    if (style.font)
        button->setFont(*style.font);
    // A focus policy left unset keeps the one QPushButton starts with.
    if (style.focusPolicy)
        button->setFocusPolicy(*style.focusPolicy);
    if (!style.styleSheet.isEmpty())
        button->setStyleSheet(style.styleSheet);
    return button;
}

QWidget* formPanel(QWidget* parent, const QString& name, const QRect& twips, const QColor& colour) {
    // The panel is an empty QWidget; controls made with it as their parent take their twips from
    // its corner.
    auto* panel = formControl<QWidget>(parent, name, twips);
    fillBackground(panel, colour);
    return panel;
}

} // namespace platform::gui
