// The stereo readouts panel (Form_C), third of the four.
#include "analyzer/main/stereo_panel.h"

#include "analyzer/main/digit_displays.h"
#include "analyzer/main/digit_panel.h"
#include "analyzer/main/driver_functions.h"
#include "analyzer/main/panel_art.h"
#include "analyzer/main/program_state.h"
#include "analyzer/main/settings_files.h"
#include "analyzer/main/sondrel_pictures.h"
#include "analyzer/main/stereo_rules.h"
#include "analyzer/main/tuning_panel.h"
#include "platform/gui/language.h"
#include "platform/gui/picture_button.h"
#include "platform/gui/twips.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

using platform::gui::twipsRect;
using stereo_rules::oneDecimal;

namespace {

// The digits stand below the value labels, down to 1935 twips: the panel is
// made tall enough to show them.
constexpr int PanelHeight = 2040;

// The value labels start empty; Command1 fills them.
QLabel* valueLabel(QWidget* parent, const char* name, QRect twips) {
    return panel_art::value(parent, name, QString(), twips, panel_art::verdana(14, true));
}

QLabel* captionLabel(QWidget* parent, const char* name, const char* text, QRect twips) {
    return panel_art::caption(parent, name, text, twips, 11);
}

// Every reset button sits at 480 twips from the top. Its picture is set in Form_Load, from ResN.
platform::gui::PictureImage* resetButton(QWidget* parent, const char* name, int left) {
    auto* image = new platform::gui::PictureImage(parent, name);
    image->move(twipsRect(left, 480, 0, 0).topLeft());
    return image;
}

// A pilot display's three positions from m: the positions that get no digit
// are darkened with the blank codes, the units always drawn.
void drawPilot(DigitRenderer& draw, double m, double blankFirst, double blankSecond) {
    // The split is right-aligned, so the test on m decides how many leading positions are blanked.
    // For example, m = 57 gives {none, 5, 7}, which draws 7 at position 3, 5 at position 2 and a
    // blank code for position 1. m = 5 draws 5 and both blank codes. value_or(0) puts a 0 in the
    // units when the split leaves them empty.
    const seven_segment::ThreeDigits d = seven_segment::splitThreeDigits(m);
    draw.draw(3, d[2].value_or(0));
    if (m < 10) {
        draw.draw(blankSecond, 0);
        draw.draw(blankFirst, 0);
    } else if (m < 100) {
        draw.draw(2, *d[1]);
        draw.draw(blankFirst, 0);
    } else {
        draw.draw(1, *d[0]);
        draw.draw(2, *d[1]);
    }
}

} // namespace

// The panel is 15360 twips wide, placed at (45, 4080) of the stack.
Form_C::Form_C(PanelStack& stack) : StackedPanel(stack, "Form_C", QRect(45, 4080, 15360, PanelHeight)) {
    registerSondrelPictures();
    // The painting covers the whole panel, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Label_57KhzError =
        captionLabel(this, "Label_57KhzError", "Error Frec. 57Khz", QRect(600, 240, 1320, 450));
    Label_NivelRDS = captionLabel(this, "Label_NivelRDS", "Nivel RDS", QRect(600, 720, 1320, 450));
    Label_ErrorFrecuencia19Khz =
        captionLabel(this, "Label_ErrorFrecuencia19Khz", "Error Frec. 19Khz", QRect(3480, 240, 1320, 450));
    Label_NivelPiloto =
        captionLabel(this, "Label_NivelPiloto", "Nivel tono piloto", QRect(3360, 720, 1440, 450));
    Label_PisoDeRuido = captionLabel(this, "Label_PisoDeRuido", "Piso de ruido", QRect(7440, 120, 2400, 330));
    Label_DistorsionArmonica =
        captionLabel(this, "Label_DistorsionArmonica", "Distorsion armonica", QRect(10080, 120, 2220, 330));
    Label_SeparacionDeCanales = captionLabel(this, "Label_SeparacionDeCanales", "Separacion de canales",
                                             QRect(12480, 120, 2760, 330));

    Label_57K_FrecError = valueLabel(this, "Label_57K_FrecError", QRect(1920, 240, 1260, 375));
    Label_RDSLevel = valueLabel(this, "Label_RDSLevel", QRect(1920, 720, 1260, 375));
    Label_19K_FrecError = valueLabel(this, "Label_19K_FrecError", QRect(4800, 240, 1560, 375));
    Label_PilotLevel = valueLabel(this, "Label_PilotLevel", QRect(4800, 720, 1560, 375));
    Label_LeftNoise = valueLabel(this, "Label_LeftNoise", QRect(6960, 480, 960, 375));
    Label_RightNoise = valueLabel(this, "Label_RightNoise", QRect(8760, 480, 1200, 375));
    Label_HarmonicDistortion = valueLabel(this, "Label_HarmonicDistortion", QRect(10920, 480, 1320, 375));
    Label_ChannelSep_Left = valueLabel(this, "Label_ChannelSep_Left", QRect(12600, 480, 780, 375));
    Label_ChannelSep_Right = valueLabel(this, "Label_ChannelSep_Right", QRect(14160, 480, 1080, 375));

    SSPanel5 = digit_displays::makePanel(this, u"Form_C", u"SSPanel5");
    SSPanel2 = digit_displays::makePanel(this, u"Form_C", u"SSPanel2");
    SSPanel30 = digit_displays::makePanel(this, u"Form_C", u"SSPanel30");
    SSPanel31 = digit_displays::makePanel(this, u"Form_C", u"SSPanel31");
    SSPanel37 = digit_displays::makePanel(this, u"Form_C", u"SSPanel37");
    SSPanel18 = digit_displays::makePanel(this, u"Form_C", u"SSPanel18");
    SSPanel3 = digit_displays::makePanel(this, u"Form_C", u"SSPanel3");
    // Each digit display's renderer is looked up by the form's and the display's name and held on
    // the heap.
    const auto renderer = [this](const char16_t* name) {
        return std::make_unique<DigitRenderer>(digit_displays::makeRenderer(u"Form_C", name, this));
    };
    Command3_ = renderer(u"Command3");
    Command5_ = renderer(u"Command5");
    Command10_ = renderer(u"Command10");
    Command12_ = renderer(u"Command12");
    Command2_ = renderer(u"Command2");

    Image_Reset1 = resetButton(this, "Image_Reset1", 7960);
    Image2 = resetButton(this, "Image2", 10200);
    Image3 = resetButton(this, "Image3", 13400);
    ResN = new platform::gui::PictureImage(this, "ResN");
    ResN->setPicture("ResN");
    ResN->hide();
    ResA = new platform::gui::PictureImage(this, "ResA");
    ResA->setPicture("ResA");
    ResA->hide();
    using platform::gui::PictureImage;
    connect(Image_Reset1, &PictureImage::mouseDown, this, [this] { Image_Reset1_MouseDown(); });
    connect(Image2, &PictureImage::mouseDown, this, [this] { Image2_MouseDown(); });
    connect(Image3, &PictureImage::mouseDown, this, [this] { Image3_MouseDown(); });
    connect(Image_Reset1, &PictureImage::mouseUp, this, [this] { Image_Reset1_MouseUp(); });
    connect(Image2, &PictureImage::mouseUp, this, [this] { Image2_MouseUp(); });
    connect(Image3, &PictureImage::mouseUp, this, [this] { Image3_MouseUp(); });

    // Run once, after every control it touches exists.
    Form_Load();
}

Form_C::~Form_C() = default;

void Form_C::Form_Load() {
    // Only the two pilot displays get this green; the other renderers keep their own colours.
    LitColor = QColor::fromRgb(0x00FF00);
    Command3_->setLitColor(LitColor);
    Command5_->setLitColor(LitColor);
    for (platform::gui::PictureImage* button : {Image_Reset1, Image2, Image3})
        button->setPicture(ResN->picture());
    // Spanish and Portuguese keep the design's Spanish captions; every other language gets English
    // ones.
    if (!platform::gui::spanishOrPortuguese(Declares::GetUserDefaultLangID())) {
        Label_ErrorFrecuencia19Khz->setText("19Khz Freq. Error");
        Label_NivelPiloto->setText("Pilot Level");
        Label_PisoDeRuido->setText("Noise level");
        Label_DistorsionArmonica->setText("Harmonic distortion");
        Label_SeparacionDeCanales->setText("Channel Separation");
        Label_57KhzError->setText("57Khz Freq. Error");
        Label_NivelRDS->setText("RDS level");
    }
}

// The value is truncated to an integer and drawn at positions first and first + 1. For example, 45
// draws 4 then 5. Outside 0 to 99 nothing is drawn.
void Form_C::drawPair(DigitRenderer& renderer, double first, double value) {
    const seven_segment::TwoDigits d = seven_segment::splitTwoDigits(static_cast<int>(value));
    renderer.draw(first, d.tens);
    renderer.draw(first + 1, d.units);
}

void Form_C::Command1() {
    // One driver snapshot feeds every label, so all the readings come from the same moment.
    Declares::DataOutputs o{};
    Declares::QM_Data(o);
    float rdsError = 0;
    float rdsLevel = 0;
    Declares::QM_DataRDS(&rdsError, &rdsLevel);

    Label_19K_FrecError->setText(
        stereo_rules::errorLabel(o[Declares::OutputPilotError], o[Declares::OutputPilotLevel]));
    Label_PilotLevel->setText(oneDecimal(o[Declares::OutputPilotLevel]));
    Label_LeftNoise->setText(oneDecimal(o[Declares::OutputNoiseLeft]));
    Label_RightNoise->setText(oneDecimal(o[Declares::OutputNoiseRight]));
    Label_ChannelSep_Left->setText(oneDecimal(o[Declares::OutputSeparationLeft]));
    Label_ChannelSep_Right->setText(oneDecimal(o[Declares::OutputSeparationRight]));
    Label_HarmonicDistortion->setText(stereo_rules::twoDecimals(o[Declares::OutputDistortion]));
    Label_57K_FrecError->setText(stereo_rules::errorLabel(rdsError, rdsLevel));
    Label_RDSLevel->setText(oneDecimal(rdsLevel));

    const StationRecord& station = Module1.station();
    const bool demo = station.isDemo();
    // The separation pairs take positions 1–2 for left and 3–4 for right on one renderer. A demo
    // station shows 45 on both.
    drawPair(*Command2_, 1,
             demo ? 45
                  : stereo_rules::separationValue(o[Declares::OutputSeparationLeft], station.SeparationLeft));
    drawPair(
        *Command2_, 3,
        demo ? 45
             : stereo_rules::separationValue(o[Declares::OutputSeparationRight], station.SeparationRight));
}

// A demo station shows a fixed 0.5. Otherwise, arming a capture first loads the stored reference
// texts. While the reference is shown, the digits read the held error text. Otherwise the held
// text follows the live value, so it is current when a reference is taken.
void Form_C::Command4() {
    Declares::DataOutputs o{};
    Declares::QM_Data(o);
    StationRecord& station = Module1.station();
    float v = 0.5f;
    if (!station.isDemo()) {
        v = o[Declares::OutputPilotError];
        if (station.captureJustArmed()) {
            // A missing file or line reads "0".
            const settings::PilotReference reference = settings::readPilotReference();
            HeldPilotError = reference.pilotError;
            HeldPilotLevel = reference.pilotLevel;
            // The held texts are replaced before the tests below read them, so the tick that arms
            // a capture already shows the file's values.
            station.CaptureState = flag::ReferenceRead;
        }
        if (station.referenceShown())
            v = static_cast<float>(leadingNumber(HeldPilotError));
        else
            HeldPilotError = numberText(v);
    }
    // Tenths of a hertz, worked out in single precision as the value is held.
    const float n = std::clamp(v * 10.0f, -999.0f, 999.0f);
    // Line147 is always lit. Line148 follows the sign: dark for a negative error, lit otherwise.
    SSPanel5->setLineColor("Line147", LitColor);
    SSPanel5->setLineColor("Line148", n < 0 ? seven_segment::colors::Dark : LitColor);
    // The digits take the magnitude. For example, v = -12.34 gives n = -123.4, so Line148 goes
    // dark and 1, 2, 3 are shown. A value of 200 clamps to 999.
    drawPilot(*Command3_, std::fabs(n), 22, 33);
}

void Form_C::Command6() {
    Declares::DataOutputs o{};
    Declares::QM_Data(o);
    const StationRecord& station = Module1.station();
    float v = 10.0f;
    if (!station.isDemo()) {
        v = o[Declares::OutputPilotLevel];
        if (station.referenceShown())
            v = static_cast<float>(leadingNumber(HeldPilotLevel));
        else
            HeldPilotLevel = numberText(v);
    }
    // There is no clamp here. For example, a level of 123.4 gives 1234, and the split keeps only
    // 1, 2, 3. The demo's 10 draws 1, 0, 0.
    drawPilot(*Command5_, std::fabs(std::trunc(v * 10.0f)), 11, 22);
}

void Form_C::Command11() {
    Declares::DataOutputs o{};
    Declares::QM_Data(o);
    const StationRecord& station = Module1.station();
    const bool demo = station.isDemo();
    const double left = demo ? 70 : stereo_rules::noiseValue(o[Declares::OutputNoiseLeft], station.NoiseLeft);
    const double right =
        demo ? 72 : stereo_rules::noiseValue(o[Declares::OutputNoiseRight], station.NoiseRight);
    // The magnitude is truncated and capped at 99 so each side fits its pair. For example, -65.8
    // draws 6, 5.
    drawPair(*Command10_, 1, std::min(std::trunc(std::fabs(left)), 99.0));
    drawPair(*Command10_, 3, std::min(std::trunc(std::fabs(right)), 99.0));
}

void Form_C::Command13() {
    Declares::DataOutputs o{};
    Declares::QM_Data(o);
    const StationRecord& station = Module1.station();
    double h = station.isDemo()
                   ? 127
                   : stereo_rules::distortionHundredths(o[Declares::OutputDistortion], station.Distortion);
    // Ten per cent and more cannot be shown with one digit before the point:
    // the digits stop at 9.99 and the label tells the true value.
    h = std::min(h, 999.0);
    const seven_segment::ThreeDigits d = seven_segment::splitThreeDigits(h);
    DigitRenderer& draw = *Command12_;
    // Unlike drawPilot, empty positions are drawn as 0, so leading zeros show. For example, h = 5
    // draws 0, 0, 5 and the demo's 127 draws 1, 2, 7.
    for (int position = 1; position <= 3; ++position)
        draw.draw(position, d[static_cast<std::size_t>(position - 1)].value_or(0));
}

// The button goes back to its raised face at once. The driver work waits until the driver is free.
// It resets the measurement between two stops, then clears that measurement's stored station
// values. Kind 1 is noise, kind 2 is distortion and any other kind is separation. Last, the tuning
// panel's cambfre is called.
void Form_C::resetMeasurement(platform::gui::PictureImage* button, int kind) {
    button->setPicture(ResN->picture());
    // Pressed while another handler waits for the driver: it follows.
    stack().calls().whenFree([this, kind] {
        Declares::QM_Parar();
        Declares::QM_Reset(kind);
        Declares::QM_Parar();
        StationRecord& station = Module1.station();
        switch (kind) {
        case 1:
            station.NoiseLeft = flag::NoneStored;
            station.NoiseRight = flag::NoneStored;
            break;
        case 2: station.Distortion = flag::Off; break;
        default:
            station.SeparationLeft = flag::Off;
            station.SeparationRight = flag::Off;
            break;
        }
        stack().formB().cambfre();
    });
}

// Each reset button shows its pressed face on mouse-down. The reset itself happens on mouse-up.
void Form_C::Image_Reset1_MouseDown() {
    Image_Reset1->setPicture(ResA->picture());
}

void Form_C::Image2_MouseDown() {
    Image2->setPicture(ResA->picture());
}

void Form_C::Image3_MouseDown() {
    Image3->setPicture(ResA->picture());
}

void Form_C::Image_Reset1_MouseUp() {
    resetMeasurement(Image_Reset1, 1);
}

void Form_C::Image2_MouseUp() {
    resetMeasurement(Image2, 2);
}

void Form_C::Image3_MouseUp() {
    resetMeasurement(Image3, 3);
}

void Form_C::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    art_.paint(p, event->region(), size(), [this](QPainter& q) {
        // Grooves between the groups: RDS, pilot, noise and distortion, separation.
        panel_art::paintGroovedFace(q, rect(), {3300, 6810, 12360}, 6);
    });
}
