// The tool panel (Form_D), bottom of the four.
#include "analyzer/main/tool_panel.h"

#include "analyzer/main/driver_functions.h"
#include "analyzer/main/graph_plotter.h"
#include "analyzer/main/panel_art.h"
#include "analyzer/main/program_state.h"
#include "analyzer/main/response_chart_window.h"
#include "analyzer/main/settings_files.h"
#include "analyzer/main/sondrel_pictures.h"
#include "analyzer/main/tool_openers.h"
#include "platform/gui/language.h"
#include "platform/gui/picture_box.h"
#include "platform/gui/picture_button.h"
#include "platform/gui/twips.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>

using platform::gui::PictureButton;
using platform::gui::PictureImage;
using platform::gui::twipsRect;

namespace {

// The tops, in twips, of the four hour-summary rows. The captions and their values share them so
// that each row lines up.
constexpr int SummaryTops[] = {480, 840, 1170, 1470};
constexpr int IconTop = 1760;

// A value label at column 13680, to the right of its caption on the same row.
QLabel* summaryValue(QWidget* parent, const char* name, int top) {
    return panel_art::value(parent, name, "Label1", QRect(13680, top, 1440, 300),
                            panel_art::verdana(12, true));
}

// Converts only the top-left corner from twips, so the image keeps the size it already has.
template <typename Image> Image* placed(Image* image, int left, int top) {
    image->move(twipsRect(left, top, 0, 0).topLeft());
    return image;
}

} // namespace

// Builds every child at twips positions inside the panel. The graph object is not created here but
// in Form_Load, so spect and the graph depend on load having run first.
Form_D::Form_D(PanelStack& stack) : StackedPanel(stack, "Form_D", QRect(45, 4995, 15360, 2445)) {
    // This registration comes before any picture is set by name below.
    registerSondrelPictures();
    // paintEvent draws the whole face itself, so Qt skips clearing the background before each
    // paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    const auto groupCaption = [this](const char* name, const char* text, int left, int width) {
        return panel_art::caption(this, name, text, QRect(left, 120, width, 300), 12, Qt::AlignCenter);
    };
    Label_SpectrumAnalyzer = groupCaption("Label_SpectrumAnalyzer", "Analizador de espectro", 840, 2415);
    Label_bandScanner = groupCaption("Label_bandScanner", "Scanner de banda", 3960, 2775);
    Label_FrequencyResponse = groupCaption("Label_FrequencyResponse", "Respuesta a frecuencia", 7320, 3615);
    Label_OnAirPerformance = groupCaption("Label_OnAirPerformance", "Performance On-Air", 11520, 2895);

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

    // Image4 sits 40 twips higher than the row shared by the other icons.
    Image1 = placed(new PictureButton(this, "Image1", "OpenN", "OpenA"), 1560, IconTop);
    Image2 = placed(new PictureButton(this, "Image2", "OpenN", "OpenA"), 4320, IconTop);
    Image6 = placed(new PictureImage(this, "Image6"), 5520, IconTop);
    Image6->setPicture("ZoomN");
    Image6->setToolTip("'Spectral Zoom' Analyzer");
    Image5 = placed(new PictureImage(this, "Image5"), 8040, IconTop);
    Image5->setPicture("OffN");
    Image3 = placed(new PictureButton(this, "Image3", "OpenN", "OpenA"), 9480, IconTop);
    Image4 = placed(new PictureButton(this, "Image4", "LogN", "LogA"), 11880, 1720);
    connect(Image1, &PictureButton::activated, this, [this] { Image1_MouseUp(); });
    connect(Image2, &PictureButton::activated, this, [this] { Image2_MouseUp(); });
    connect(Image3, &PictureButton::activated, this, [this] { Image3_MouseUp(); });
    connect(Image4, &PictureButton::activated, this, [this] { Image4_MouseUp(); });
    // Image6 opens its tool only on a left-button release, whereas Image5 handles any button.
    connect(Image6, &PictureImage::mouseUp, this, [this](Qt::MouseButton button) {
        if (button == Qt::LeftButton)
            Image6_Click();
    });
    connect(Image5, &PictureImage::mouseUp, this, [this] { Image5_MouseUp(); });

    PictureGraph1 = new platform::gui::PictureBox(this, "PictureGraph1", 1);
    PictureGraph1->setGeometry(twipsRect(1320, 2520, 2460, 1365));
}

Form_D::~Form_D() = default;

// Guards against running Form_Load a second time, since both spect and Image3 call this method
// before they use the panel.
void Form_D::load() {
    if (!loaded_)
        Form_Load();
}

void Form_D::Form_Load() {
    // This is set first, so a call to load made during the rest of this method does not start
    // Form_Load again.
    loaded_ = true;
    // The Spanish group captions from the constructor are kept only when the user's language is
    // Spanish or Portuguese; any other language gets the English captions.
    if (!platform::gui::spanishOrPortuguese(Declares::GetUserDefaultLangID())) {
        Label_SpectrumAnalyzer->setText("Spectrum analyzer");
        Label_bandScanner->setText("Band scanner");
        Label_FrequencyResponse->setText("Frequency response");
        Label_OnAirPerformance->setText("On-Air performance");
    }

    SpectrumGraph = std::make_unique<Class1>();
    Class1& graph = *SpectrumGraph;
    graph.GraphMode = 0;
    graph.RangeX = 8;
    graph.RangeY = 50;
    graph.GraphPicture = PictureGraph1;
    graph.BackgroundColor = "0";
    graph.TraceColor = "16754077";
    graph.LabelColor = "0";
    graph.GridColor = "8421504";
    graph.MarginRight = 50;
    graph.MarginLeft = 0;
    graph.MarginTop = 0;
    graph.MarginBottom = 0;
    graph.LabelFlag = false;
    graph.StepX = 0;
    // GraphInit runs after every setting above has been assigned, so it sees all of them.
    graph.GraphInit();

    Image1->setPicture("OpenN");
    Image2->setPicture("OpenN");
    Image3->setPicture("OpenN");
    Image4->setPicture("LogN");
    Image5->setPicture("OffN");

    // The zoom spectrum dialog exists from here on, hidden; only the
    // stored-spectrum view shows it.
    tool_openers::open("Form_NewSpectro", stack());
}

void Form_D::showHourSummary(const settings::HourSummaryFields& summary) {
    Text1->setText(QString::fromStdString(summary.radiatedPower));
    Text2->setText(QString::fromStdString(summary.maxModulation));
    Text3->setText(QString::fromStdString(summary.silences));
    Text4->setText(QString::fromStdString(summary.inversions));
}

// Reads the stored spectrum for the station's current frequency. If that file is missing or cannot
// be read, the graph is cleared. Otherwise the x range is set to the number of levels, and the
// levels are drawn at x = 1, 2, and so on; for example, 3 levels use x from 1 to 3.
void Form_D::spect() {
    load();
    Class1& graph = *SpectrumGraph;
    const auto spectrum =
        response::spectrumFileOf(settings::readFile(response::spectrumFileName(Module1.station().Frequency)));
    if (!spectrum) {
        graph.GraphClean();
        return;
    }
    graph.RangeX = spectrum->count;
    graph.GraphInit();
    std::int16_t x = 1;
    for (std::int16_t y : spectrum->levels)
        graph.GraphLine(x++, y);
}

// A name with no registered opener does nothing, and nothing is queued for it.
void Form_D::openTool(const std::string& name) {
    if (!tool_openers::contains(name))
        return;
    // A tool's load stops the unit: inside another handler's driver call
    // (a capture's read) it waits for that call and the retune after it.
    stack().openOverPanels([this, name] { tool_openers::open(name, stack()); });
}

void Form_D::Image1_MouseUp() {
    openTool("FormD1a");
}

void Form_D::Image2_MouseUp() {
    openTool("Form_BandSCanner");
}

void Form_D::Image6_Click() {
    openTool("frmSpectrumAnalizer");
}

void Form_D::Image4_MouseUp() {
    openTool("Form_D4A");
}

// Unlike the other icons, this one opens the chart window owned by the stack rather than a
// registered tool.
void Form_D::Image3_MouseUp() {
    load();
    PanelStack& panels = stack();
    panels.openOverPanels([&panels] {
        Form_Dd3& chart = panels.formDd3();
        // Over the panels it stands for, the first time; afterwards where the user left it.
        if (!chart.isVisible() && chart.pos() == QPoint(0, 0))
            chart.move(panels.geometry().center() - chart.rect().center());
        // Raising and activating the window brings an already open chart back to the front.
        chart.show();
        chart.raise();
        chart.activateWindow();
    });
}

// The face drawing is passed to art_ as a callback, which art_ runs with the region that needs
// painting.
void Form_D::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    art_.paint(p, event->region(), size(), [this](QPainter& q) {
        // Grooves between the tool groups: spectrum, band scanner, frequency response, on-air performance.
        panel_art::paintGroovedFace(q, rect(), {3720, 7140, 11340}, 8);
        // The hour summary's values, ending above the log icon.
        panel_art::paintWell(q, twipsRect(13560, 420, 1620, 1290));
    });
}
