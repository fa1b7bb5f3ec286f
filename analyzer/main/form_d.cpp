/*
 * Builds the tool panel in the panel stack: the four hour-summary captions, each with its value
 * label on the same row, and the capture-switch picture. It then paints the face with grooves
 * between the tool groups and a well behind the summary values. Each caption and value pair takes
 * its top from SummaryTops.
 */
#include "analyzer/main/form_d.h"

#include "analyzer/main/panel_art.h"
#include "analyzer/main/sondrel_pictures.h"
#include "platform/gui/picture_button.h"
#include "platform/gui/twips.h"

#include <QLabel>
#include <QPainter>

using platform::gui::twipsRect;
using platform::gui::twipsToPixels;

namespace {

// Row tops in twips; index k is shared by the k-th caption and its value.
constexpr int SummaryTops[] = {480, 840, 1170, 1470};

QLabel* summaryValue(QWidget* parent, const char* name, int top) {
    // Values start at 13680, where the captions end (11880 + 1800), inside the well painted from
    // 13560.
    return panel_art::value(parent, name, "Label1", QRect(13680, top, 1440, 300),
                            panel_art::verdana(12, true));
}

} // namespace

Form_D::Form_D(PanelStack& stack) : StackedPanel(stack, "Form_D", QRect(45, 4995, 15360, 2445)) {
    const auto summaryCaption = [this](const char* name, const char* text, int top) {
        return panel_art::caption(this, name, text, QRect(11880, top, 1800, 300), 11);
    };
    Label_RadiatedPower = summaryCaption("Label_RadiatedPower", "Radiated Power:", SummaryTops[0]);
    Label_MaxModulation = summaryCaption("Label_MaxModulation", "Max. Modulation:", SummaryTops[1]);
    Label_3secSilence = summaryCaption("Label_3secSilence", "3 sec. silence:", SummaryTops[2]);
    Label_InvertedPhase = summaryCaption("Label_InvertedPhase", "Inverted phase:", SummaryTops[3]);
    Text1 = summaryValue(this, "Text1", SummaryTops[0]);
    Text2 = summaryValue(this, "Text2", SummaryTops[1]);
    Text3 = summaryValue(this, "Text3", SummaryTops[2]);
    Text4 = summaryValue(this, "Text4", SummaryTops[3]);
    // The pictures are registered before Image5 picks "OffN" by name.
    registerSondrelPictures();
    Image5 = new platform::gui::PictureImage(this, "Image5");
    Image5->setPicture("OffN");
    // Only the top-left corner of the twips rect is used; the picture keeps its own size.
    Image5->move(twipsRect(8040, 1760, 0, 0).topLeft());
}

void Form_D::spect() {}

void Form_D::respo() {}

void Form_D::paintEvent(QPaintEvent*) {
    QPainter p(this);
    panel_art::paintFace(p, rect());
    // Between the tool groups: spectrum, band scanner, frequency response, on-air performance.
    for (const int x : {3720, 7140, 11340})
        panel_art::paintGroove(p, QPoint(twipsToPixels(x), 8), QPoint(twipsToPixels(x), height() - 9));
    panel_art::paintWell(p, twipsRect(13560, 420, 1620, 1410));
}
