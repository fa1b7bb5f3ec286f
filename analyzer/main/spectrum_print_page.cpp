// The spectrum's print page (Form6).
#include "analyzer/main/spectrum_print_page.h"

#include "platform/gui/form_controls.h"
#include "platform/gui/picture_box.h"
#include "platform/gui/twips.h"

#include <QFrame>
#include <QImage>

using platform::gui::formControl;
using platform::gui::twipsRect;

namespace {

const PrintPageDesign Design{"Form6",
                             {10815, 8295},
                             "Label7",
                             "      FM Spectrum Analyzer",
                             {600, 120},
                             13.5,
                             "   FM    Spectrum Analyzer",
                             {600, 720, 6000, 330},
                             {7080, 120},
                             6800,
                             {8280, 7800, 975, 375},
                             {9600, 7800, 975, 375},
                             {1080, 7560, 7095, 525},
                             true};

// Panel3D1 and its pictures, in twips of the page and of the panel.
constexpr QRect PanelTwips(120, 1200, 10605, 6255);
// The same margin places both pictures inside the panel and, in showView, frames the shown view on
// every side.
constexpr int PictureMargin = 60;
constexpr QRect PictureTwips(PictureMargin, PictureMargin, 9285, 6130);
constexpr QRect ValuesTwips(9600, PictureMargin, 840, 6135);

// The geometry is in twips of the parent panel. The white back colour is set before clear(), so
// each picture starts white.
platform::gui::PictureBox* whitePicture(QWidget* parent, const char* name, QRect twips) {
    auto* picture = new platform::gui::PictureBox(parent, name);
    picture->setGeometry(twipsRect(twips));
    picture->setBackColor(Qt::white);
    picture->clear();
    return picture;
}

} // namespace

Form6::Form6() : PrintPage(Design) {
    // The panel is placed inside SSPanel1 at its design place.
    auto* panel = formControl<QFrame>(SSPanel1, "Panel3D1", PanelTwips);
    // A plain line: on the white printed page a sunken edge keeps only its
    // dark top and left.
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    // A plain frame draws its line in the palette's WindowText colour, so black gives a black
    // outline.
    platform::gui::setPaletteColour(panel, QPalette::WindowText, Qt::black);
    Panel3D1 = panel;
    Picture1 = whitePicture(panel, "Picture1", PictureTwips);
    Picture1B = whitePicture(panel, "Picture1B", ValuesTwips);
}

void Form6::showSpectrum(const QString& header, const platform::gui::PictureBox& spectrum,
                         const platform::gui::PictureBox* values) {
    // The design geometry is set again here, because showView may have shrunk the panel.
    Panel3D1->setGeometry(twipsRect(PanelTwips));
    const QRect design = twipsRect(PictureTwips);
    // Picture1 takes its left and width from the spectrum on screen, so the printed trace lines up
    // as shown there, but keeps the design's top and height.
    Picture1->setGeometry(spectrum.x(), design.y(), spectrum.width(), design.height());
    Picture1->setImage(spectrum.image());
    // Without values, Picture1B keeps whatever image it last held, or its white start.
    if (values)
        Picture1B->setImage(values->image());
    // It is shown again because showView hides it.
    Picture1B->show();
    showPage(header);
}

void Form6::showView(const QString& header, const QImage& view) {
    const int margin = platform::gui::twipsToPixels(PictureMargin);
    const QRect panel = twipsRect(PanelTwips);
    // The room is the panel less a margin on each side. A view that fits keeps its size; a larger
    // one is scaled to fit with its aspect kept. For example, with a room of 699 x 409, a 1000 x
    // 500 view becomes 699 x 349.
    const QSize room = panel.size() - QSize(2 * margin, 2 * margin);
    const QSize shown = view.width() <= room.width() && view.height() <= room.height()
                            ? view.size()
                            : view.size().scaled(room, Qt::KeepAspectRatio);
    // The panel keeps its design top-left but shrinks to frame the shown view plus the margins.
    Panel3D1->setGeometry(QRect(panel.topLeft(), shown + QSize(2 * margin, 2 * margin)));
    Picture1->setGeometry(QRect(QPoint(margin, margin), shown));
    // The image is rescaled only when its size changed. Ignoring the aspect here is harmless
    // because shown already has it.
    Picture1->setImage(
        shown == view.size() ? view : view.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    Picture1B->hide();
    showPage(header);
}
