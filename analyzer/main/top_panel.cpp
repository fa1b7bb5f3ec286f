// The top panel (Form1), first of the four, and the main screen's start-up.
#include "analyzer/main/top_panel.h"

#include "analyzer/main/demo_mode_dialog.h"
#include "analyzer/main/driver_functions.h"
#include "analyzer/main/panel_art.h"
#include "analyzer/main/program_state.h"
#include "analyzer/main/settings_files.h"
#include "analyzer/main/sondrel_pictures.h"
#include "analyzer/main/startup_log.h"
#include "analyzer/main/stereo_panel.h"
#include "analyzer/main/tool_panel.h"
#include "analyzer/main/top_panel_layout.h"
#include "analyzer/main/tuning_panel.h"
#include "analyzer/main/tuning_wait_notice.h"
#include "platform/gui/form_controls.h"
#include "platform/gui/language.h"
#include "platform/gui/paint_cache.h"
#include "platform/gui/picture_button.h"
#include "platform/gui/twips.h"
#include "platform/gui/window_drag.h"
#include "platform/pump.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

using platform::gui::formLabel;
using platform::gui::twipsRect;
using platform::gui::twipsToPixels;

using namespace top_panel_layout;

namespace {

// The panel's background picture: the title strip, the wells of the
// readouts and the scale of the modulation bar; it is the handle by which
// the panels are dragged.
class Background : public QWidget {
public:
    // The background is the panel's first child, so every control made after it in the constructor
    // is stacked above it. It keeps a reference to the panel only to forward double clicks.
    explicit Background(Form1& panel) : QWidget(&panel), panel_(panel) {
        setObjectName("Picture3");
        // It covers the whole panel: nothing under it needs painting.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    // Picture3_DblClick waits, through stack().calls().whenFree, until no handler is inside a
    // driver call, and then puts up the version box.
    void mouseDoubleClickEvent(QMouseEvent*) override { panel_.Picture3_DblClick(); }

    // The markers and the readouts over it change, the picture never does.
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        // The cache receives the damaged region and the current size, and the lambda holds the
        // full drawing of the face. The wells, markers and readouts are separate child widgets, so
        // this picture holds none of their changing values.
        art_.paint(p, event->region(), size(), [this](QPainter& q) {
            panel_art::paintFace(q, rect());
            paintStrip(q);
            // Column k starts at 7830 + k·1470 twips, so the five wells sit at 7830, 9300, 10770,
            // 12240 and 13710 twips. Each well is 1380 twips wide.
            for (int k = 0; k < 5; ++k)
                panel_art::paintWell(q, twipsRect(readoutColumn(k), WellTop, ReadoutWidth, WellHeight));
            paintBarScale(q);
            paintMultipathWell(q);
        });
    }

private:
    Form1& panel_;
    platform::gui::PaintCache art_;

    // The strip spans the full width and is StripHeight (600 twips) tall. It is shaded from a
    // lighter top to a darker bottom and closed by a groove along its lower edge. "FM" sits 112 px
    // in and 4 px lower than the title's centre line.
    void paintStrip(QPainter& p) {
        const QRect strip(0, 0, width(), twipsToPixels(StripHeight));
        QLinearGradient shade(strip.topLeft(), strip.bottomLeft());
        shade.setColorAt(0.0, QColor(70, 82, 100));
        shade.setColorAt(1.0, QColor(34, 40, 50));
        p.fillRect(strip, shade);
        panel_art::paintGroove(p, strip.bottomLeft(), strip.bottomRight());
        QFont title = panel_art::verdana(20, true);
        title.setItalic(true);
        p.setFont(title);
        p.setPen(Qt::white);
        p.drawText(strip.adjusted(14, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, "Sondrel");
        p.setFont(panel_art::verdana(9, false));
        p.setPen(panel_art::CaptionColor);
        p.drawText(strip.adjusted(112, 4, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, "FM");
        paintGlyphs(p);
    }

    // Engraved under the two blank buttons: the printer and the minimise bar.
    void paintGlyphs(QPainter& p) {
        // The print glyph is 8 px under the button at 13260 twips, where Image9 (print) stands.
        // The minimise bar is 10 px under the one at 13890 twips, where Image7 stands.
        p.setPen(QPen(panel_art::CaptionColor, 1));
        p.setBrush(Qt::NoBrush);
        const QRect print = twipsRect(13260, ButtonTop, 540, 330);
        const QPoint pc(print.center().x(), print.bottom() + 8);
        p.drawRect(QRect(pc.x() - 5, pc.y() - 2, 10, 5));
        p.drawRect(QRect(pc.x() - 3, pc.y() - 5, 6, 3));
        const QRect minimise = twipsRect(13890, ButtonTop, 540, 330);
        const int my = minimise.bottom() + 10;
        p.drawLine(minimise.center().x() - 5, my, minimise.center().x() + 5, my);
    }

    void paintBarScale(QPainter& p) {
        // A percentage becomes a pixel position through twips: 100 % is 230 + 48·100 = 5030 twips,
        // and 150 % is 7430 twips. The well reaches 6 px beyond both ends of that span.
        const auto x = [](int percent) { return twipsToPixels(BarZero + BarTwipsPerPercent * percent); };
        panel_art::paintWell(
            p, QRect(x(0) - 6, twipsToPixels(BarWellTop), x(150) - x(0) + 12, twipsToPixels(BarWellHeight)));
        // The tick baseline at 1560 twips lies 30 twips under the bar well, whose bottom is at 870
        // + 660 = 1530 twips.
        const int base = twipsToPixels(1560);
        p.setFont(panel_art::verdana(10, false));
        // There is a tick every 5 %, so the loop draws 31 ticks from 0 to 150. Multiples of 25 are
        // 6 px long and numbered, the others 3 px long. Every tick above 100 % is drawn red.
        for (int percent = 0; percent <= 150; percent += 5) {
            const bool major = percent % 25 == 0;
            p.setPen(percent > 100 ? QColor(255, 90, 90) : panel_art::CaptionColor);
            p.drawLine(x(percent), base, x(percent), base + (major ? 6 : 3));
            if (major)
                p.drawText(QRect(x(percent) - 20, base + 7, 40, 14), Qt::AlignHCenter | Qt::AlignTop,
                           QString::number(percent));
        }
    }

    void paintMultipathWell(QPainter& p) {
        // The "MULTIPATH" caption starts 120 twips inside the well. It runs up to GoodLeft, so its
        // box is 1860 − 180 − 120 = 1560 twips wide.
        const QRect well =
            twipsRect(MultipathWellLeft, MultipathWellTop, MultipathWellWidth, MultipathWellHeight);
        panel_art::paintWell(p, well);
        p.setFont(panel_art::verdana(11, true));
        p.setPen(panel_art::CaptionColor);
        p.drawText(twipsRect(MultipathWellLeft + 120, MultipathTop, GoodLeft - MultipathWellLeft - 120,
                             MultipathHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, "MULTIPATH");
    }
};

QLabel* readoutCaption(QWidget* parent, const char* name, const char* text, int column) {
    // The caption box runs from 690 to 1140 twips and is bottom-aligned, so its text ends 30 twips
    // above the well below it, which starts at 1170.
    return panel_art::caption(parent, name, text, QRect(readoutColumn(column), CaptionTop, ReadoutWidth, 450),
                              10, Qt::AlignHCenter | Qt::AlignBottom);
}

} // namespace

Form1::Form1(PanelStack& stack) : StackedPanel(stack, "Form1", QRect(45, 90, 15360, 3090)) {
    // Called before the picture controls below are created and given their picture names.
    registerSondrelPictures();
    Picture3 = new Background(*this);
    Picture3Drag = platform::gui::WindowDrag::attach(Picture3);
    // Covering the whole panel rect makes the picture the drag handle and the double-click target
    // everywhere that no control lies over it.
    Picture3->setGeometry(rect());

    // The captions start in Spanish. Form_Load replaces them with English unless the user's
    // language is Spanish or Portuguese.
    Label_NivelDeModulacion =
        readoutCaption(this, "Label_NivelDeModulacion", "Porcentaje de modulacion [%]", 0);
    Label_NivelModulacionFrecuencia =
        readoutCaption(this, "Label_NivelModulacionFrecuencia", "F-Mod [KHz]", 1);
    Label_PeakPerMinute = readoutCaption(this, "Label_PeakPerMinute", "Picos por Minuto", 2);
    Label_IntensidadDeCampo =
        readoutCaption(this, "Label_IntensidadDeCampo", "Intensidad de campo [dB/uV]", 3);
    Label_DesviacionDePortadora =
        readoutCaption(this, "Label_DesviacionDePortadora", "Desviacion de portadora [KHz]", 4);

    // The label sits 390 twips right of column 4's left edge. Form_Load hides it, and
    // ActualizarModulacion_Displays shows it only while the carrier deviation is bad.
    Label_Bad_CarrierDev =
        formLabel(this, "Label_Bad_CarrierDev", "BAD", QRect(readoutColumn(4) + 390, BadTop, 600, 285),
                  {.font = panel_art::verdana(12, true),
                   .alignment = Qt::AlignCenter,
                   .styleSheet = "color: rgb(255, 0, 0); background: rgb(192, 192, 192);"});

    QFont arial("Arial");
    arial.setPixelSize(24);
    Label1 = formLabel(this, "Label1", "Pellar", QRect(3120, 3240, 2535, 525),
                       {.font = arial, .styleSheet = "color: white;"});

    // The title-strip controls stand at a pitch of 630 twips: 11190, 11820, 12450 (SSbAMmode),
    // then 13260, 13890 and 14520.
    Image_Average = new platform::gui::PictureImage(this, "Image_Average");
    Image_Average->move(twipsRect(11190, ButtonTop, 0, 0).topLeft());
    Image6 = new platform::gui::PictureImage(this, "Image6");
    Image6->move(twipsRect(11820, ButtonTop, 0, 0).topLeft());
    // The print button uses the minimise pictures; the background's engraved glyph is what tells
    // it apart from Image7.
    Image9 = new platform::gui::PictureButton(this, "Image9", "MinN", "MinA");
    Image9->move(twipsRect(13260, ButtonTop, 0, 0).topLeft());
    // Image9 acts on the PictureButton's activated signal. The other buttons are wired below
    // through PictureImage's mouseDown and mouseUp signals.
    connect(Image9, &platform::gui::PictureButton::activated, this, [this] { Image9_MouseUp(); });
    Image7 = new platform::gui::PictureButton(this, "Image7", "MinN", "MinA");
    Image7->move(twipsRect(13890, ButtonTop, 0, 0).topLeft());
    Image_Power = new platform::gui::PictureButton(this, "Image_Power", "PowerN", "PowerA");
    Image_Power->move(twipsRect(14520, ButtonTop, 0, 0).topLeft());

    SSbAMmode = panel_art::keyButton(this, "SSbAMmode", "AM", QRect(12450, ButtonTop, 540, 330), 10);

    // Builds the readouts, the bar, the multipath indicator and the three timers. It must run
    // before Form_Load, which starts Timer5.
    buildReadouts();
    connect(Image_Average, &platform::gui::PictureImage::mouseDown, this,
            [this](Qt::MouseButton) { Image_Average_MouseDown(); });
    connect(Image6, &platform::gui::PictureImage::mouseDown, this,
            [this](Qt::MouseButton) { Image6_MouseDown(); });
    connect(Image7, &platform::gui::PictureImage::mouseDown, this,
            [this](Qt::MouseButton) { Image7_MouseDown(); });
    connect(Image7, &platform::gui::PictureImage::mouseUp, this,
            [this](Qt::MouseButton) { Image7_MouseUp(); });
    connect(Image_Power, &platform::gui::PictureImage::mouseDown, this,
            [this](Qt::MouseButton) { Image_Power_MouseDown(); });
    connect(Image_Power, &platform::gui::PictureImage::mouseUp, this,
            [this](Qt::MouseButton) { Image_Power_MouseUp(); });
    connect(SSbAMmode, &QPushButton::clicked, this, &Form1::SSbAMmode_Click);
}

void Form1::Form_Load() {
    // The English captions are set only for other languages; otherwise the constructor's Spanish
    // texts stay.
    if (!platform::gui::spanishOrPortuguese(Declares::GetUserDefaultLangID())) {
        Label_NivelDeModulacion->setText("Modulation level [%]");
        Label_NivelModulacionFrecuencia->setText("F-Mod [KHz]");
        Label_PeakPerMinute->setText("Peaks per Minute");
        Label_IntensidadDeCampo->setText("Field intensity [db/uV]");
        Label_DesviacionDePortadora->setText("Carrier deviation [KHz]");
    }

    StationRecord& station = Module1.station();
    float version = 0.0f;
    // version starts at 0, so a call that leaves it unwritten leads to the demo branch just like a
    // reported version 0.
    Declares::QM_getHardwareVersion(&version);
    station.HardwareText = numberText(version);
    qCInfo(lcStartup) << "hardware version" << station.HardwareText.c_str();
    if (leadingNumber(station.HardwareText) == 0) {
        bool demoChosen = false;
        // Asked to end meanwhile, the program does not wait for an answer.
        if (!stack().closeAsked()) {
            // The dialog is modal. Its DemoChosen result is read only after exec() returns.
            FormModoDemo dialog;
            dialog.Form_Load();
            dialog.exec();
            demoChosen = dialog.DemoChosen;
        }
        // Refusing demo mode, or a close request before the dialog, ends the driver and the
        // program. The return skips the rest of the load, so Timer5 is never started.
        if (!demoChosen) {
            Declares::QM_Terminate();
            platform::requestQuit(0);
            return;
        }
        // In demo mode, Module1.HardwareVersion keeps whatever it held before. Only real hardware
        // stores the version read above.
        station.DemoFlag = flag::Yes;
        Declares::QM_DemoMode();
    } else {
        Module1.HardwareVersion = version;
    }

    // The help file the program names; F1 help has no reader here.
    QCoreApplication::instance()->setProperty("HelpFile", "qm-40.hlp");

    Needle.NeedleValue = 115.0;
    Image_Average->setPicture("msN");
    Image6->setPicture("PeakN");
    Image7->setPicture("MinN");
    Image_Power->setPicture("PowerN");
    Image9->setPicture("MinN");

    // Value 2 tells Form_Resize that this is the first start: it may show the wait notice and must
    // call the tuning panel's InicioForm.
    ResizeState = 2;

    station.Band = "FM";
    station.ModulationPeak = 0.0f;
    station.FieldCorrection = "0";
    station.CaptureState = flag::Off;
    station.ModulationText = flag::BarRunning;

    fillHourSummary();

    // The settings line constants count from 1, hence the "- 1" on each index. The same reading is
    // repeated on the first Timer4 tick.
    const std::vector<std::string> lines = settings::readQm40Dat();
    station.PresetNumber = std::to_string(settings::presetNumberOf(lines[settings::PresetLine - 1]));
    CorrectionLineText = lines[settings::FieldCorrectionLine - 1];
    station.FieldCorrection = settings::fieldCorrectionOf(CorrectionLineText);

    // The tuner mode is set in the driver only while TunerModeSet is empty. Setting the flag to On
    // afterwards keeps a later load from resetting the mode.
    if (station.TunerModeSet.empty())
        Declares::QM_setSintoMode(0);
    station.TunerModeSet = flag::On;

    if (Module1.BrandName == "Quibex")
        Label1->hide();
    // Clears the held modulation and its hold count, so the first refresh starts with no held
    // peak.
    Held.HeldModulation = 0.0f;
    Held.HoldTicks = 0;
    Label_Bad_CarrierDev->hide();
    // Only Timer5 (the hour summary, every minute) starts here. Timer1 and Timer4 are started by
    // the first retune.
    Timer5->start();
}

void Form1::Form_Resize() {
    // ResizeState 1 is set by Command9 just before minimising. The resize that minimising causes
    // is ignored once, and the state returns to 0 so later resizes restack the panels.
    if (ResizeState == 1) {
        ResizeState = 0;
        return;
    }
    PanelStack& panels = stack();
    // The wait notice stands only until the first tune.
    if (ResizeState == 2 && panels.formB().FirstTuneDone == 0) {
        panels.form3().setTwipsTop(twipsTop() + twipsHeight());
        panels.form3().showPanel();
    }
    Form_B& tuning = panels.formB();
    Form_C& stereo = panels.formC();
    Form_D& tools = panels.formD();
    // Each panel's top is the previous panel's top plus its height. For example, a top panel at 90
    // twips and 3090 high puts the tuning panel at 3180.
    tuning.setTwipsTop(twipsTop() + twipsHeight());
    stereo.setTwipsTop(tuning.twipsTop() + tuning.twipsHeight());
    stereo.showPanel();
    tools.setTwipsTop(stereo.twipsTop() + stereo.twipsHeight());
    tools.showPanel();
    // InicioForm runs only on the first-start resize and before the tuning panel is shown. The
    // stereo and tool panels are shown earlier in this sequence.
    if (ResizeState == 2)
        tuning.InicioForm();
    tuning.showPanel();
}
