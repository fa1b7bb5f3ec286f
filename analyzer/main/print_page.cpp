// The print page window (PrintPage) that Form6, Form7 and FormD1aP build on.
#include "analyzer/main/print_page.h"

#include "analyzer/main/program_state.h"
#include "analyzer/main/sondrel_pictures.h"
#include "platform/gui/fonts.h"
#include "platform/gui/form_controls.h"
#include "platform/gui/picture_box.h"
#include "platform/gui/pictures.h"
#include "platform/gui/print_target.h"
#include "platform/gui/twips.h"
#include "platform/gui/window_drag.h"
#include "platform/prompt.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPicture>
#include <QPushButton>

#include <algorithm>

using platform::gui::fillBackground;
using platform::gui::formButton;
using platform::gui::formControl;
using platform::gui::formLabel;
using platform::gui::setPaletteColour;
using platform::gui::twipsRect;

namespace {

constexpr QSize LogoTwips(2625, 945);
constexpr int CaptionMargin = 120;
const QColor PanelGrey(192, 192, 192);

QLabel* logoBox(QWidget* parent, const char* name, const char* picture, QPoint at) {
    auto* box = formControl<QLabel>(parent, name, QRect(at, LogoTwips));
    box->setFrameShape(QFrame::Box);
    box->setAlignment(Qt::AlignCenter);
    box->setPixmap(platform::gui::Pictures::pixmap(picture).scaled(
        box->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return box;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& twips, double points,
              bool bold) {
    return formLabel(parent, name, text, twips, {.font = platform::gui::designFont("Arial", points, bold)});
}

} // namespace

PrintPage::PrintPage(const PrintPageDesign& design)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), design_(design) {
    registerSondrelPictures();
    setObjectName(design.name);
    setWindowTitle(QString::fromLatin1(design.titleText).trimmed());
    setFixedSize(platform::gui::twipsSize(design.size.width(), design.size.height()));

    SSPanel1 = new QWidget(this);
    SSPanel1->setObjectName("SSPanel1");
    SSPanel1->setGeometry(rect());
    fillBackground(SSPanel1, PanelGrey);
    platform::gui::WindowDrag::attach(SSPanel1);

    // Below every other control of the panel, as a design label lies.
    Label1 = new QLabel(SSPanel1);
    Label1->setObjectName("Label1");
    Label1->setGeometry(SSPanel1->rect());
    fillBackground(Label1, Qt::white);
    setPaletteColour(Label1, QPalette::WindowText, Qt::white);
    Label1->hide();

    if (design.scratch) {
        Picture3 = new platform::gui::PictureBox(SSPanel1, "Picture3");
        Picture3->setGeometry(twipsRect(QRect(0, 0, 735, 375)));
        Picture3->hide();
    }

    TitleLabel = label(SSPanel1, design.titleName, design.titleText,
                       QRect(design.titleAt, QSize(design.logoAt.x() - design.titleAt.x() - 120, 420)),
                       design.titlePoints, true);
    Label2 = label(SSPanel1, "Label2", design.headerText, design.header, 9.75, true);

    Picture2 = logoBox(SSPanel1, "Picture2", "Logo1", design.logoAt);
    Picture4 = logoBox(SSPanel1, "Picture4", "Logo2", design.logoAt);
    Picture4->hide();

    const QRect& c = design.comment;
    // Left of the comment box, kept off the page's edge; where the box stands
    // close to the edge, in the condensed face.
    const int captionLeft = std::max(c.left() - 960, CaptionMargin);
    Label9 = label(SSPanel1, "Label9", "Comment",
                   QRect(captionLeft, c.top() + 60, c.left() - 60 - captionLeft, 300), 8.25, false);
    Label9->setFont(platform::gui::designFont("MS Sans Serif", 8.25));
    if (Label9->fontMetrics().horizontalAdvance(Label9->text()) > Label9->width()) {
        QFont condensed = Label9->font();
        condensed.setFamily("DejaVu Sans Condensed");
        Label9->setFont(condensed);
    }
    Text1 = formControl<QLineEdit>(SSPanel1, "Text1", c);
    Text2 = formControl<QLineEdit>(SSPanel1, "Text2", c);
    Text2->setFrame(false);
    Text2->setReadOnly(true);
    Text2->hide();
    for (QLineEdit* box : {Text1, Text2})
        box->setFont(platform::gui::designFont("MS Sans Serif", 9.75));
    // The comment is printed on the white page, not on a text box.
    setPaletteColour(Text2, QPalette::Base, Qt::white);

    SSCommand2 = formButton(SSPanel1, "SSCommand2", "Print", design.print);
    SSCommand1 = formButton(SSPanel1, "SSCommand1", "Cancel", design.cancel);
    connect(SSCommand2, &QPushButton::clicked, this, [this] { SSCommand2_Click(); });
    connect(SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1_Click(); });

    addBorderedWhilePrinting(Picture2);
    Form_Load();
}

PrintPage::~PrintPage() = default;

void PrintPage::addBorderedWhilePrinting(QFrame* frame) {
    bordered_.push_back(frame);
}

void PrintPage::Form_Load() {
    if (Module1.BrandName == "Quibex") {
        Picture2->setPixmap(Picture4->pixmap());
        Picture2->move(platform::gui::twipsToPixels(design_.makerLogoLeft), Picture2->y());
    }
    // A blank keeps the program's title from running into the design text.
    const QString title = " " + QString::fromStdString(Module1.TitleText);
    TitleLabel->setText(QString::fromLatin1(design_.titleText) + title);
    Label2->setText(QString::fromLatin1(design_.headerText) + title);
}

void PrintPage::showPage() {
    show();
    raise();
    activateWindow();
}

void PrintPage::showPage(const QString& header) {
    Label2->setText(header);
    showPage();
}

void PrintPage::setPrinting(bool printing) {
    for (QFrame* frame : bordered_)
        frame->setFrameShape(printing ? QFrame::NoFrame : QFrame::Box);
    Label1->setVisible(printing);
    Label9->setVisible(!printing);
    Text1->setVisible(!printing);
    Text2->setVisible(printing);
    SSCommand1->setVisible(!printing);
    SSCommand2->setVisible(!printing);
}

bool PrintPage::SSCommand2_Click() {
    hide();
    Text2->setText(Text1->text());
    setPrinting(true);
    platform::gui::PrintTarget target(windowTitle(), QPageLayout::Landscape);
    bool printed = false;
    if (QPainter* painter = target.begin()) {
        // Through a recording, so that texts reach the printer as text:
        // rendered straight onto it, the page would arrive as one picture.
        // Playing the recording scales it from its resolution to the
        // printer's; the page is to stand at its own size, 15 twips a pixel.
        QPicture page;
        render(&page, QPoint(), QRegion(), QWidget::DrawChildren);
        const double wanted = target.pixelsPerTwip() * platform::gui::TwipsPerPixel;
        const double played = target.pixelsPerTwip() * 1440.0 / page.logicalDpiX();
        painter->scale(wanted / played, wanted / played);
        painter->drawPicture(0, 0, page);
        printed = target.end();
    }
    setPrinting(false);
    if (!printed) {
        platform::MessageBox(target.error().toStdString(), windowTitle().toStdString(), platform::Buttons::Ok,
                             platform::IDOK, platform::Icon::Exclamation);
        showPage();
        return false;
    }
    deleteLater();
    return true;
}

void PrintPage::SSCommand1_Click() {
    hide();
}

void PrintPage::closeEvent(QCloseEvent* event) {
    // A close other than by printing keeps the page, as Cancel does.
    hide();
    event->ignore();
}
