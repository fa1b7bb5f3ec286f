/*
 * Builds the fixed-size, white-backed window of the frequency-response print page: a bold caption
 * and a boxed frame that holds the chart. Positions and sizes are given in twips and turned into
 * pixels.
 */
#include "analyzer/main/form7.h"

#include "analyzer/main/response_chart.h"
#include "platform/gui/fonts.h"
#include "platform/gui/twips.h"

#include <QFrame>
#include <QLabel>

using platform::gui::twipsRect;

Form7::Form7() : QWidget(nullptr, Qt::Window) {
    setObjectName("Form7");
    setWindowTitle("FM Frecuency Response");
    setFixedSize(platform::gui::twipsSize(10815, 8055));
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);

    Label2 = new QLabel("   FM    Frecuency Response", this);
    Label2->setObjectName("Label2");
    Label2->setGeometry(twipsRect(1920, 1200, 8400, 330));
    Label2->setFont(platform::gui::designFont("Arial", 9.75, true));

    auto* frame = new QFrame(this);
    frame->setObjectName("Picture1");
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(twipsRect(2040, 2520, 7695, 4530));
    Picture1 = frame;
    // The frame's rect() is already sized here; shrinking it by 2 pixels on each side keeps the
    // chart inside the box border.
    Graph1 = response_chart::make(frame, frame->rect().adjusted(2, 2, -2, -2));
}
