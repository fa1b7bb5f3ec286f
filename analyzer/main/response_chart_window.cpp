// The frequency-response chart window (Form_Dd3).
#include "analyzer/main/response_chart_window.h"

#include "analyzer/main/panel_art.h"
#include "analyzer/main/panel_stack.h"
#include "analyzer/main/print_header.h"
#include "analyzer/main/program_state.h"
#include "analyzer/main/response_chart.h"
#include "analyzer/main/response_print_page.h"
#include "platform/gui/chart_control.h"
#include "platform/gui/form_controls.h"
#include "platform/gui/twips.h"
#include "platform/gui/window_drag.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>

using platform::gui::formControl;
using platform::gui::formPanel;

namespace {

// These are design sizes in twips. twipsSize and formControl turn them into pixels.
constexpr int WindowWidth = 8700;
constexpr int WindowHeight = 6360;
constexpr int TitleHeight = 480;
// The buttons sit below the chart well, which ends at 660 + 4860 = 5520 twips.
constexpr int ButtonTop = 5700;

} // namespace

// The window is frameless, so Panel3D1 with WindowDrag is the only way to move it. The title label
// on top of it must let the mouse through.
Form_Dd3::Form_Dd3(PanelStack& panels)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), panels_(panels) {
    setObjectName("Form_Dd3");
    setWindowTitle("Frecuency response");
    setFixedSize(platform::gui::twipsSize(WindowWidth, WindowHeight));

    Panel3D1 = formControl<QWidget>(this, "Panel3D1", QRect(0, 0, WindowWidth, TitleHeight));
    platform::gui::WindowDrag::attach(Panel3D1);
    Label1 = panel_art::caption(Panel3D1, "Label1", "Frecuency Response",
                                QRect(0, 0, WindowWidth, TitleHeight), 13, Qt::AlignCenter);
    // The title passes the mouse to the panel under it, which drags.
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The white well is inset 240 twips on each side. The chart sits 6 pixels inside it, which
    // leaves a white margin around the bars.
    QWidget* well = formPanel(this, "Picture1", QRect(240, 660, WindowWidth - 480, 4860), Qt::white);
    Graph1 = response_chart::make(well, well->rect().adjusted(6, 6, -6, -4));

    SSCommand1 = panel_art::keyButton(this, "SSCommand1", "Print Form", QRect(240, ButtonTop, 1500, 420), 11);
    // The "Ok" button is right-aligned with the same 240-twip margin as "Print Form": 8700 - 240 -
    // 1500 = 6960.
    Command3D2 = panel_art::keyButton(this, "Command3D2", "Ok",
                                      QRect(WindowWidth - 240 - 1500, ButtonTop, 1500, 420), 11);
    connect(SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1_Click(); });
    connect(Command3D2, &QPushButton::clicked, this, [this] { Command3D2_Click(); });
}

// The main panels are shown before the window hides. Hiding, rather than closing, keeps Graph1 and
// its rows for the next time the window is shown.
void Form_Dd3::Command3D2_Click() {
    panels_.showMainPanels();
    hide();
}

// The header is built from the current station record and Today(). Graph1 is copied onto the page
// each time, so the page shows the chart as it is at this click and not as it was when the page
// was first shown.
void Form_Dd3::SSCommand1_Click() {
    const StationRecord& station = Module1.station();
    Form7& page = panels_.form7();
    // The page may have been unloaded by a print since the last retune.
    page.showResponse(printHeader(station, Today()), *Graph1);
    page.show();
    page.raise();
}

void Form_Dd3::fillChart(const response::Points& points) {
    response_chart::fill(*Graph1, points);
}

void Form_Dd3::resetChart() {
    response_chart::reset(*Graph1);
}

// Ignoring the event stops Qt from closing the window. The hide then happens through the same path
// as the "Ok" button.
void Form_Dd3::closeEvent(QCloseEvent* event) {
    event->ignore();
    Command3D2_Click();
}

// The face is painted first. The title band then gets a dark top-to-bottom gradient over
// Panel3D1's area, and a groove along the band's lower edge separates it from the face.
void Form_Dd3::paintEvent(QPaintEvent*) {
    QPainter p(this);
    panel_art::paintFace(p, rect());
    QLinearGradient shade(0, 0, 0, Panel3D1->height());
    shade.setColorAt(0.0, QColor(70, 82, 100));
    shade.setColorAt(1.0, QColor(34, 40, 50));
    p.fillRect(Panel3D1->geometry(), shade);
    panel_art::paintGroove(p, Panel3D1->geometry().bottomLeft(), Panel3D1->geometry().bottomRight());
}
