// The spectrum's print page (Form6).
#include "analyzer/main/spectrum_print_page.h"

#include "platform/gui/form_controls.h"
#include "platform/gui/picture_box.h"
#include "platform/gui/twips.h"

#include <QFrame>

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

platform::gui::PictureBox* whitePicture(QWidget* parent, const char* name, QRect twips) {
    auto* picture = new platform::gui::PictureBox(parent, name);
    picture->setGeometry(twipsRect(twips));
    picture->setBackColor(Qt::white);
    picture->clear();
    return picture;
}

} // namespace

Form6::Form6() : PrintPage(Design) {
    auto* panel = formControl<QFrame>(SSPanel1, "Panel3D1", QRect(120, 1200, 10605, 6255));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel3D1 = panel;
    Picture1 = whitePicture(panel, "Picture1", QRect(60, 60, 9285, 6130));
    Picture1B = whitePicture(panel, "Picture1B", QRect(9600, 60, 840, 6135));
}

void Form6::showSpectrum(const QString& header, const platform::gui::PictureBox& spectrum,
                         const platform::gui::PictureBox* values) {
    Picture1->setGeometry(spectrum.x(), Picture1->y(), spectrum.width(), Picture1->height());
    Picture1->setImage(spectrum.image());
    if (values)
        Picture1B->setImage(values->image());
    showPage(header);
}
