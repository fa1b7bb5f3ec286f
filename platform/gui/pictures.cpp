// The forms' pictures, drawn in code.
#include "platform/gui/pictures.h"

#include <QGuiApplication>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>

namespace platform::gui {
namespace {

// drawn stays null until the first pixmap() request for the name.
struct Entry {
    QSize size;
    PictureArtist artist;
    QPixmap drawn;
};

QHash<QString, Entry>& registry() {
    // A function-local static, so it is built on first use, even when the first add() comes from
    // another static's initializer.
    static QHash<QString, Entry> r;
    return r;
}

} // namespace

void Pictures::add(const QString& name, QSize size, PictureArtist artist) {
    // Inserting under an existing name replaces the whole entry, including any pixmap already
    // drawn, so the new artist draws on the next request.
    registry().insert(name, Entry{size, std::move(artist), {}});
}

bool Pictures::contains(const QString& name) {
    return registry().contains(name);
}

QSize Pictures::size(const QString& name) {
    const auto it = registry().constFind(name);
    return it == registry().constEnd() ? QSize() : it->size;
}

QPixmap Pictures::pixmap(const QString& name) {
    const auto it = registry().find(name);
    if (it == registry().end())
        return {};
    if (it->drawn.isNull()) {
        // Drawn at the application's device pixel ratio, or at 1 before a QGuiApplication exists.
        // For example, a 40x20 picture at ratio 2 gets an 80x40 canvas that paints as 40x20. The
        // ratio of the first request is kept for later calls.
        const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
        QPixmap canvas(it->size * ratio);
        canvas.setDevicePixelRatio(ratio);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        it->artist(painter, it->size);
        // The painter is ended before the pixmap is kept, so the cached copy holds the finished
        // drawing.
        painter.end();
        it->drawn = canvas;
    }
    return it->drawn;
}

QRectF paintKeyFace(QPainter& painter, QSize size, const QColor& top, const QColor& bottom,
                    const QColor& edge) {
    // The half-pixel inset puts the one-pixel edge on pixel centres, so antialiasing draws it
    // sharp. For example, a size of 40x20 gives a rectangle from (0.5, 0.5) to (39.5, 19.5).
    const QRectF r(0.5, 0.5, size.width() - 1, size.height() - 1);
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    face.setColorAt(0.0, top);
    face.setColorAt(1.0, bottom);
    painter.setPen(edge);
    painter.setBrush(face);
    painter.drawRoundedRect(r, 3, 3);
    return r;
}

} // namespace platform::gui
