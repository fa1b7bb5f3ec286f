#include "platform/gui/pictures.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>

namespace platform::gui {
namespace {

struct Entry {
    QSize size;
    PictureArtist artist;
    QPixmap drawn;
};

QHash<QString, Entry>& registry() {
    static QHash<QString, Entry> r;
    return r;
}

} // namespace

void Pictures::add(const QString& name, QSize size, PictureArtist artist) {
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
        const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
        QPixmap canvas(it->size * ratio);
        canvas.setDevicePixelRatio(ratio);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        it->artist(painter, it->size);
        painter.end();
        it->drawn = canvas;
    }
    return it->drawn;
}

} // namespace platform::gui
