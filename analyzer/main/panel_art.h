#pragma once
// The look the panels share: a dark instrument front with bevelled edges,
// recessed wells where the readouts stand, and light captions.
#include "platform/gui/form_controls.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <initializer_list>

class QLabel;
class QPainter;
class QPushButton;
class QWidget;

namespace panel_art {

inline const QColor CaptionColor{200, 208, 218};
inline const QColor Cyan{0, 255, 255};

// The push buttons of the panels: light keys with a dark edge.
inline constexpr char KeyButtonStyle[] =
    "QPushButton { color: rgb(30, 34, 40); border: 1px solid rgb(20, 24, 30);"
    " border-radius: 3px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
    " stop:0 rgb(226, 229, 234), stop:1 rgb(170, 176, 185)); }"
    "QPushButton:pressed { background: rgb(160, 166, 175); }";

// The panel's face over `area`, with a light upper and a dark lower edge.
void paintFace(QPainter& painter, const QRect& area);
// A recessed display well.
void paintWell(QPainter& painter, const QRect& area);
// A thin engraved line between groups of controls.
void paintGroove(QPainter& painter, QPoint from, QPoint to);
// The face over `area` with an upright groove at each of `groovesTwips`
// (from its left edge), `insetPixels` short of its top and bottom edges.
void paintGroovedFace(QPainter& painter, const QRect& area, std::initializer_list<int> groovesTwips,
                      int insetPixels);

// Verdana (or the nearest the system has) at a size in pixels.
QFont verdana(int pixelSize, bool bold);

// A caption label of a form, placed by its designed box in twips.
QLabel* caption(QWidget* parent, const char* name, const QString& text, QRect twips, int pixelSize,
                Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

// A readout label of a form, placed by its designed box in twips; it keeps
// its size (see keepSize).
QLabel* readout(QWidget* parent, const char* name, const QString& text, QRect twips,
                const platform::gui::LabelStyle& style);

// A cyan value label of a form, a readout.
QLabel* value(QWidget* parent, const char* name, const QString& text, QRect twips, const QFont& font,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

// A key of the panels (KeyButtonStyle) in bold Verdana, out of the focus
// chain, placed by its designed box in twips.
QPushButton* keyButton(QWidget* parent, const QString& name, const QString& text, QRect twips, int pixelSize);

// Fixes a readout's size where it stands: a label of fixed size repaints
// for a new text without asking its panel to lay out again.
void keepSize(QWidget& readout);

} // namespace panel_art
