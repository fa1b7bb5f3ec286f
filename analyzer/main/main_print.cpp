// The main screen's print button: the brand logo of Form6 and an image of
// the four stacked panels on one landscape page. The panels are taken from
// the window itself, so the user's clipboard is left alone, and the whole
// of their rectangle is printed.
#include "analyzer/main/spectrum_print_page.h"
#include "analyzer/main/stereo_panel.h"
#include "analyzer/main/tool_openers.h"
#include "analyzer/main/tool_panel.h"
#include "analyzer/main/top_panel.h"
#include "analyzer/main/tuning_panel.h"
#include "platform/gui/print_target.h"
#include "platform/gui/twips.h"
#include "platform/prompt.h"

#include <QLabel>
#include <QPainter>

namespace {

constexpr QPoint LogoAt(500, 100);
constexpr QPoint PanelsAt(500, 1800);
// The panels are imaged at twice the screen's pixels for the printer.
constexpr int ImageScale = 2;

} // namespace

void Form1::Image9_MouseUp() {
    PanelStack& panels = stack();
    // The log print preview, whose screen image the print once asked for,
    // exists (hidden) from the first print on.
    tool_openers::open("Form4", panels);
    QRect area;
    for (const QWidget* panel :
         std::initializer_list<const QWidget*>{this, &panels.formB(), &panels.formC(), &panels.formD()})
        area |= panel->geometry();
    QImage shot(area.size() * ImageScale, QImage::Format_RGB32);
    shot.setDevicePixelRatio(ImageScale);
    shot.fill(Qt::black);
    panels.render(&shot, QPoint(), QRegion(area));

    const QPixmap logo = panels.form6().Picture2->pixmap();
    platform::gui::PrintTarget target("Sondrel panels", QPageLayout::Landscape);
    QString error;
    if (QPainter* painter = target.begin()) {
        const double k = target.pixelsPerTwip();
        const double twipsPerPixel = platform::gui::TwipsPerPixel;
        painter->drawPixmap(QRectF(LogoAt.x() * k, LogoAt.y() * k, logo.width() * twipsPerPixel * k,
                                   logo.height() * twipsPerPixel * k),
                            logo, logo.rect());
        // At the panels' own size, or smaller where the page is too small.
        const QSizeF own(area.width() * twipsPerPixel * k, area.height() * twipsPerPixel * k);
        const QRectF page(target.pageRect());
        const QSizeF room(page.width() - PanelsAt.x() * k, page.height() - PanelsAt.y() * k);
        const QSizeF size = own.width() <= room.width() && own.height() <= room.height()
                                ? own
                                : own.scaled(room, Qt::KeepAspectRatio);
        painter->drawImage(QRectF(QPointF(PanelsAt.x() * k, PanelsAt.y() * k), size), shot);
        if (!target.end())
            error = target.error();
    } else {
        error = target.error();
    }
    if (!error.isEmpty())
        platform::MessageBox(error.toStdString(), "Print", platform::Buttons::Ok, platform::IDOK,
                             platform::Icon::Exclamation);
}
