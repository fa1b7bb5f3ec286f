// The daily log's print preview window (Form4).
#include "analyzer/tools/daily_log_preview.h"

#include "analyzer/main/program_state.h"
#include "analyzer/main/sondrel_pictures.h"
#include "platform/gui/form_controls.h"
#include "platform/gui/pictures.h"
#include "platform/gui/print_preview.h"
#include "platform/gui/twips.h"
#include "platform/prompt.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

using platform::gui::formButton;
using platform::gui::formControl;
using platform::gui::formLabel;
using platform::gui::Pictures;
using platform::gui::twipsRect;

namespace {
// Builds a centred label at twips point (480, 150) that holds the registered picture of that name,
// scaled to fit `size` with its aspect ratio kept. `size` goes into the QRect as it is, so it is
// in pixels, not twips.
QLabel* logoBox(QWidget* parent, const char* name, const char* picture, QSize size) {
    auto* box = new QLabel(parent);
    box->setObjectName(name);
    box->setGeometry(QRect(platform::gui::twipsPoint(480, 150), size));
    box->setPixmap(Pictures::pixmap(picture).scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    box->setAlignment(Qt::AlignCenter);
    return box;
}
} // namespace

Form4::Form4(PanelStack& panels) : ToolWindow(panels, "Form4", "Print preview", QSize(8775, 8175)) {
    // The pictures are registered before either logoBox call looks up "Logo1" or "Logo2" by name.
    registerSondrelPictures();
    QWidget* back = background();

    Picture1 = logoBox(back, "Picture1", "Logo1", QSize(116, 40));
    Picture4 = logoBox(back, "Picture4", "Logo2", QSize(255, 50));
    // Picture4 is never shown. It only supplies the second logo.
    Picture4->hide();
    // The edition's logo is the one the document shows.
    if (Module1.BrandName == "Quibex") {
        // The box keeps its size; the picture fits into it, whole.
        logo_ = Picture4->pixmap().toImage();
        Picture1->setPixmap(
            Picture4->pixmap().scaled(Picture1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
        // Picture1 already holds Logo1 scaled into its 116 by 40 box, so that box-sized image is
        // the one the header draws.
        logo_ = Picture1->pixmap().toImage();
    }

    // The preview sits 80 twips inside a filled frame on every side, so the frame's background
    // shows around the page.
    auto* frame = formControl<QWidget>(back, "SSPanel2", QRect(480, 960, 6300, 6765));
    frame->setAutoFillBackground(true);
    ViewPro1 = new platform::gui::PrintPreview(frame, "ViewPro1");
    ViewPro1->setGeometry(twipsRect(80, 80, 6135, 6615));

    auto* zoom = formControl<QGroupBox>(back, "Frame1", QRect(6960, 960, 1635, 780), "Zoom");
    hscZoom = formControl<QScrollBar>(zoom, "hscZoom", QRect(120, 390, 1395, 255), Qt::Horizontal);
    // The zoom runs from 40 to 200 and moves 20 for each arrow click or page step.
    hscZoom->setRange(40, 200);
    hscZoom->setSingleStep(20);
    hscZoom->setPageStep(20);
    hscZoom->setValue(55);
    // The value is set before the valueChanged connection below exists, so hscZoom_Change does not
    // run for it. The preview's zoom has to be set here as well.
    ViewPro1->setZoom(55);

    formLabel(back, "Label9", "Comment", QRect(6960, 1920, 1635, 270));
    Text1 = formControl<QLineEdit>(back, "Text1", QRect(6960, 2220, 1635, 330));
    SSCommand3 = formButton(back, "SSCommand3", "Set", QRect(7995, 2640, 600, 360));
    SSCommand2 = formButton(back, "SSCommand2", "Print", QRect(6960, 6600, 1635, 450));
    SSCommand1 = formButton(back, "SSCommand1", "Cancel", QRect(6960, 7230, 1635, 450));

    QObject::connect(hscZoom, &QScrollBar::valueChanged, this, [this] { hscZoom_Change(); });
    QObject::connect(SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1_Click(); });
    QObject::connect(SSCommand2, &QPushButton::clicked, this, [this] { SSCommand2_Click(); });
    QObject::connect(SSCommand3, &QPushButton::clicked, this, [this] { SSCommand3_Click(); });
}

QImage Form4::logo() const {
    return logo_;
}

void Form4::hscZoom_Change() {
    ViewPro1->setZoom(hscZoom->value());
}

// Pen width and 720 margins on every side are set before each StartDoc. Every new document
// therefore starts from the same page set-up, whatever the previous drawing left behind.
platform::gui::PrintPreview& Form4::startDocument() {
    ViewPro1->setPenWidth(10);
    ViewPro1->setMargins(720, 720, 720, 720);
    ViewPro1->StartDoc();
    return *ViewPro1;
}

void Form4::endDocument() {
    ViewPro1->EndDoc();
    // EndDoc is followed by the bar's current zoom, so the finished document shows at the zoom the
    // user last chose.
    ViewPro1->setZoom(hscZoom->value());
}

// When printing fails, the preview's error text goes into the message and the window stays loaded.
// Only a successful print unloads it.
bool Form4::SSCommand2_Click() {
    QString error;
    if (!ViewPro1->PrintDoc("On-Air Performance Log", &error)) {
        platform::MessageBox("The log could not be printed: " + error.toStdString(), "Print");
        return false;
    }
    unload();
    return true;
}

void Form4::SSCommand1_Click() {
    // Cancel goes through closeWhenStopped. This window's runOwnClose only hides it, so the
    // document stays for the next "Print Mode".
    closeWhenStopped();
}

void Form4::SSCommand3_Click() {
    // "Set" does nothing unless the tuned station's band is "FM" and a redraw is installed.
    // Form_D4A::Leer installs it, and Form_D4A's destructor clears it.
    if (Module1.station().Band == "FM" && redraw)
        redraw();
}
