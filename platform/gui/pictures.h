#pragma once
// The pictures of the forms, drawn in code and kept under the names the
// forms use for their picture holders ("msA", "PowerN", ...). A picture is
// drawn the first time it is asked for and kept.
#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;

namespace platform::gui {

// Paints the picture on a transparent canvas of the registered size.
using PictureArtist = std::function<void(QPainter&, const QSize&)>;

class Pictures {
public:
    // A second registration of a name replaces the first.
    static void add(const QString& name, QSize size, PictureArtist artist);
    static bool contains(const QString& name);
    // Empty for an unknown name.
    static QSize size(const QString& name);
    // A null pixmap for an unknown name.
    static QPixmap pixmap(const QString& name);
};

// A key's face over a canvas of `size`: a rounded rectangle half a pixel in,
// shaded from `top` to `bottom` and edged in `edge`. Returns the rectangle.
QRectF paintKeyFace(QPainter& painter, QSize size, const QColor& top, const QColor& bottom,
                    const QColor& edge);

} // namespace platform::gui
