// The modulation bandwidth graph's print page (FormD1aP).
#include "analyzer/main/modulation_print_page.h"

#include "platform/gui/picture_box.h"
#include "platform/gui/twips.h"

namespace {

// The page's design, one for every FormD1aP the program builds, handed to PrintPage in the
// constructor.
const PrintPageDesign Design{"FormD1aP",
                             {10815, 8415},
                             "Label7",
                             "      Modulation Bandwidth Graph",
                             {720, 240},
                             13.5,
                             "   FM    Modulation Bandwidth Graph",
                             {720, 1080, 6000, 330},
                             {6840, 120},
                             6800,
                             {8280, 7840, 975, 375},
                             {9600, 7840, 975, 375},
                             {1080, 7740, 7095, 525},
                             true};

} // namespace

FormD1aP::FormD1aP() : PrintPage(Design) {
    // Picture1 is placed inside SSPanel1, whose panel comes from PrintPage, at 180, 1560 twips and
    // 10485 by 6135 twips in size.
    Picture1 = new platform::gui::PictureBox(SSPanel1, "Picture1");
    Picture1->setGeometry(platform::gui::twipsRect(180, 1560, 10485, 6135));
    Picture1->setBackColor(Qt::white);
    Picture1->setForeColor(Qt::black);
    // Cleared once the colours are set, so the page is blank white until showGraph gives it an
    // image.
    Picture1->clear();
}

void FormD1aP::showGraph(const QString& header, const QImage& graph) {
    // The image goes in before showPage, so the page appears with its graph already in place.
    Picture1->setImage(graph);
    showPage(header);
}
