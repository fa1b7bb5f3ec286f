#include "analyzer/main/tuning_wait_notice.h"

#include "analyzer/main/panel_art.h"

#include <QLabel>
#include <QPainter>

Form3::Form3(PanelStack& stack) : StackedPanel(stack, "Form3", QRect(45, 1785, 15360, 2295)) {
    Label1 = new QLabel("Please, Wait Loading...", this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(rect());
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(panel_art::verdana(26, true));
    QPalette p = Label1->palette();
    p.setColor(QPalette::WindowText, panel_art::Cyan);
    Label1->setPalette(p);
}

void Form3::paintEvent(QPaintEvent*) {
    QPainter p(this);
    panel_art::paintFace(p, rect());
}
