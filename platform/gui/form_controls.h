#pragma once
// Controls of the forms: made at their designed box in twips with their
// names as object names, and the palette colours the forms give them.
#include "platform/gui/twips.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QString>

#include <optional>
#include <utility>

class QLabel;
class QPushButton;
class QWidget;

namespace platform::gui {

// One colour of a widget's palette.
void setPaletteColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour);
// A widget that paints its own background in `colour`.
void fillBackground(QWidget* widget, const QColor& colour);

// A `Control` made from `args` and `parent` (Qt's order: the parent last),
// named `name`, at `twips`.
template <class Control, class... Args>
Control* formControl(QWidget* parent, const QString& name, const QRect& twips, Args&&... args) {
    auto* control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(name);
    control->setGeometry(twipsRect(twips));
    return control;
}

// How a label of a form looks; what is left unset comes from its parent.
struct LabelStyle {
    std::optional<QFont> font = std::nullopt;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    std::optional<QColor> colour = std::nullopt;
    bool wordWrap = false;
    // The label's box filled in this colour (see fillBackground).
    std::optional<QColor> background = std::nullopt;
    QString styleSheet = {};
};

// How a push button of a form looks; what is left unset stays as Qt makes it.
struct ButtonStyle {
    std::optional<QFont> font = std::nullopt;
    std::optional<Qt::FocusPolicy> focusPolicy = std::nullopt;
    QString styleSheet = {};
};

QLabel* formLabel(QWidget* parent, const QString& name, const QString& text, const QRect& twips,
                  const LabelStyle& style = {});
QPushButton* formButton(QWidget* parent, const QString& name, const QString& text, const QRect& twips,
                        const ButtonStyle& style = {});
// A plain panel in `colour`, a frame for the controls on it.
QWidget* formPanel(QWidget* parent, const QString& name, const QRect& twips, const QColor& colour);

} // namespace platform::gui
