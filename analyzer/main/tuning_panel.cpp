// The tuning panel (Form_B), second of the four.
#include "analyzer/main/tuning_panel.h"

#include "analyzer/main/digit_displays.h"
#include "analyzer/main/digit_panel.h"
#include "analyzer/main/driver_functions.h"
#include "analyzer/main/keypad_tuner.h"
#include "analyzer/main/panel_art.h"
#include "analyzer/main/power_meter.h"
#include "analyzer/main/presets_editor.h"
#include "analyzer/main/program_state.h"
#include "analyzer/main/sondrel_pictures.h"
#include "analyzer/main/stereo_panel.h"
#include "analyzer/main/tool_panel.h"
#include "analyzer/main/top_panel.h"
#include "platform/gui/form_controls.h"
#include "platform/gui/language.h"
#include "platform/gui/picture_button.h"
#include "platform/gui/twips.h"

#include <QLabel>
#include <QLocale>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

using platform::gui::formControl;
using platform::gui::twipsRect;

namespace {

// The places the design leaves open: the next and previous buttons right of
// the memory number, the two stereo-mode buttons right of Set and Remote.
constexpr int PreviousLeft = 11895;
// Positions in twips for controls placed by code: the previous and next buttons beside the memory
// number, and the left edge of the two stereo-mode images.
constexpr int NextLeft = 12165;
constexpr int StepTop = 660;
constexpr int ModeLeft = 12150;

// A 19-pixel readout for the frequency, station name and memory number.
QLabel* tuningReadout(QWidget* parent, const char* name, const char* text, QRect twips) {
    // Verdana's place is taken by DejaVu Sans, whose digits are wider: the
    // condensed face keeps "108.05" inside the designed box.
    QFont font("DejaVu Sans Condensed");
    font.setPixelSize(19);
    return panel_art::value(parent, name, text, twips, font);
}

} // namespace

// The geometry is in twips within the panel stack.
Form_B::Form_B(PanelStack& stack) : StackedPanel(stack, "Form_B", QRect(45, 1785, 15360, 2280)) {
    // Registered before any picture button below names its pictures.
    registerSondrelPictures();
    // paintEvent paints the whole face, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    Label_AudioLevel = panel_art::caption(this, "Label_AudioLevel", "Nivel de audio",
                                          QRect(1560, 240, 1695, 255), 12, Qt::AlignCenter);
    Label_StereoPhaseVector = panel_art::caption(this, "Label_StereoPhaseVector", "Vector de fase estereo",
                                                 QRect(4560, 240, 2655, 255), 12, Qt::AlignCenter);
    Label_AudioProcessingRelativePower = panel_art::caption(this, "Label_AudioProcessingRelativePower",
                                                            "Potencia relativa del procesador de audio",
                                                            QRect(7800, 120, 2415, 495), 12, Qt::AlignCenter);

    // The needle is the meter's own LinePo, shared so movePowerNeedle can move it.
    Picture13 = new PowerMeter(this);
    LinePo = Picture13->LinePo;
    powerDigits_ = std::make_unique<DigitRenderer>(
        digit_displays::makeRenderer(u"Form_B", u"Command_DibujoLCD_Potencia", this));

    // Label_MemoryNumber starts empty; Command5 fills it. The name and frequency show design texts
    // until Form_Load and the first tune replace them.
    Label_MemoryNumber = tuningReadout(this, "Label_MemoryNumber", "", QRect(11280, 640, 615, 375));
    Label_RadioName = tuningReadout(this, "Label_RadioName", "RadioName", QRect(12480, 645, 2175, 375));
    Label_FrecRadio = tuningReadout(this, "Label_FrecRadio", "100.0", QRect(13080, 1350, 975, 375));
    SSPanel10 = digit_displays::makePanel(this, u"Form_B", u"SSPanel10");
    memoryDigits_ =
        std::make_unique<DigitRenderer>(digit_displays::makeRenderer(u"Form_B", u"Command4", this));

    // Only the top-left corner is placed from twips; the pictures set the sizes.
    Image1 = new platform::gui::PictureImage(this, "Image1");
    Image1->move(twipsRect(ModeLeft, 1200, 0, 0).topLeft());
    Image2 = new platform::gui::PictureImage(this, "Image2");
    Image2->move(twipsRect(ModeLeft, 1560, 0, 0).topLeft());
    Image3 = new platform::gui::PictureButton(this, "Image3", "SetN", "SetA");
    Image3->move(twipsRect(11280, 1200, 0, 0).topLeft());
    Image4 = new platform::gui::PictureButton(this, "Image4", "RemoteN", "RemoteA");
    Image4->move(twipsRect(11280, 1560, 0, 0).topLeft());
    connect(Image1, &platform::gui::PictureImage::mouseDown, this, [this] { Image1_MouseDown(); });
    connect(Image2, &platform::gui::PictureImage::mouseDown, this, [this] { Image2_MouseDown(); });
    connect(Image3, &platform::gui::PictureButton::activated, this, [this] { Image3_MouseUp(); });
    connect(Image4, &platform::gui::PictureButton::activated, this, [this] { Image4_MouseUp(); });

    // SSCommand2 shows a left arrow (previous) and SSCommand1 a right arrow (next), at equal size
    // side by side.
    SSCommand2 = panel_art::keyButton(this, "SSCommand2", QString(QChar(0x25C0)),
                                      QRect(PreviousLeft, StepTop, 270, 330), 10);
    SSCommand1 = panel_art::keyButton(this, "SSCommand1", QString(QChar(0x25B6)),
                                      QRect(NextLeft, StepTop, 270, 330), 10);
    connect(SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1_Click(); });
    connect(SSCommand2, &QPushButton::clicked, this, [this] { SSCommand2_Click(); });

    // The tuning position: below the panel's client area, set only by code.
    HScroll1 = formControl<QScrollBar>(this, "HScroll1", QRect(0, 2400, 15360, 255), Qt::Horizontal);
    // Positions 0..206 span 87.5 to 108.1 MHz in 100 kHz steps (875 + 206 = 1081 tenths).
    HScroll1->setRange(0, 206);
    HScroll1->hide();
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });

    // Timer2 ticks every 30 ms for the levels, modulation and phase; Timer3 every 300 ms for the
    // falling peak markers. Neither is started here.
    Timer2 = new QTimer(this);
    Timer2->setObjectName("Timer2");
    Timer2->setInterval(30);
    Timer3 = new QTimer(this);
    Timer3->setObjectName("Timer3");
    Timer3->setInterval(300);
    // Last, since it connects the timers created just above.
    buildDisplays();
}

// The keypad is a window of its own; it goes with the panel it tunes.
Form_B::~Form_B() {
    // Both windows are top-level, not owned by this panel. The QPointers are null once a window is
    // gone, and deleting null does nothing.
    delete Tuner.data();
    delete Memories.data();
}

void Form_B::Form_Load() {
    loaded_ = true;
    Image1->setPicture("LyRN");
    Image2->setPicture("LRN");
    Image3->setPicture("SetN");
    Image4->setPicture("RemoteN");
    // Pi from atan(1) * 4, used by the phase vector's angle.
    PiValue = 4 * std::atan(1.0);
    LitColor = QColor(255, 47, 47);
    memoryDigits_->setLitColor(LitColor);
    phaseDigits_->setLitColor(LitColor);
    Module1.station().setHalfStep(false);
    // 875 tenths of MHz, 87.5 MHz, with the half step off.
    TunedFrequency = 875;
    PresetIndex = 1;
    PresetDisplayMark = flag::NoPreset;
    // No station name until a preset is recalled: the design's placeholder
    // would read as one.
    RadioNameText.clear();
    // Clears the station name on screen.
    Command1();
    ManualTuneFlag = 0;
    FirstTuneDone = 0;
    // The captions are designed in Spanish and switch to English for other user languages.
    if (!platform::gui::spanishOrPortuguese(Declares::GetUserDefaultLangID())) {
        Label_AudioLevel->setText("Audio level");
        Label_StereoPhaseVector->setText("Stereo phase vector");
        Label_AudioProcessingRelativePower->setText("Audio processing relative power");
    }
}

void Form_B::Command13() {
    // Tenths to MHz with two decimals in the user's locale: 1005 shows "100.50" or "100,50".
    Label_FrecRadio->setText(QLocale().toString(TunedFrequency / 10, 'f', 2));
}

void Form_B::Command1() {
    Label_RadioName->setText(QString::fromStdString(RadioNameText));
}

// With no preset recalled, cells 2 and 3 both draw 0.
void Form_B::Command5() {
    Label_MemoryNumber->setText(QString::number(PresetIndex));
    if (PresetDisplayMark == flag::NoPreset) {
        memoryDigits_->draw(2, 0);
        memoryDigits_->draw(3, 0);
        return;
    }
    // Index 7 draws 7 in cell 1 and 0 in cell 2. Index 12 reads above 9, so cell 1 draws the
    // second character (2) and cell 2 draws 1.
    const std::string s = std::to_string(PresetIndex);
    const bool twoDigits = leadingNumber(s.substr(0, 2)) > 9;
    memoryDigits_->draw(1, s[twoDigits ? 1 : 0] - '0');
    memoryDigits_->draw(2, twoDigits ? 1 : 0);
}

// The station record is offered the tuned frequency. After a manual tune, NewPreset is on and the
// mark is cleared, so the editor can store it as a new preset.
void Form_B::Image3_MouseUp() {
    PanelStack& panels = stack();
    panels.openOverPanels([this, &panels] {
        StationRecord& station = Module1.station();
        station.SetFrequency = numberText(TunedFrequency);
        if (ManualTuneFlag == 1) {
            station.NewPreset = flag::On;
            PresetDisplayMark.clear();
        } else {
            station.NewPreset = flag::Off;
        }
        // Created once, centred on the panel stack, and reused while it exists.
        if (!Memories) {
            Memories = new Form_bSetMemories(panels, PresetIndex);
            Memories->move(panels.geometry().center() - Memories->rect().center());
        }
        Memories->show();
        Memories->raise();
        Memories->activateWindow();
    });
}

void Form_B::Image4_MouseUp() {
    PanelStack& panels = stack();
    panels.openOverPanels([this, &panels] {
        if (!Tuner) {
            Tuner = new Form_bTuner(panels);
            Tuner->move(panels.geometry().center() - Tuner->rect().center());
        }
        Tuner->show();
        Tuner->raise();
        Tuner->activateWindow();
    });
}

// HeldPower splits into tens and units: 47 draws 4 in cell 1 and 7 in cell 2.
void Form_B::RefrescoPotencia(std::int16_t& power) {
    readouts::holdPower(Power, power);
    const int tens = Power.HeldPower / 10;
    powerDigits_->draw(1, tens);
    powerDigits_->draw(2, Power.HeldPower - 10 * tens);
}

// art_ caches the painted face; the wells are drawn one pixel outside the bar panels, and at fixed
// twips for the phase and tuning areas.
void Form_B::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    art_.paint(p, event->region(), size(), [this](QPainter& q) {
        panel_art::paintFace(q, rect());
        // The level bars, the phase area and the tuning display.
        panel_art::paintWell(q, SSPanel1->geometry().adjusted(-1, -1, 1, 1));
        panel_art::paintWell(q, SSPanel3->geometry().adjusted(-1, -1, 1, 1));
        panel_art::paintWell(q, twipsRect(4560, 600, 2580, 1470));
        panel_art::paintWell(q, twipsRect(11100, 480, 3960, 1560));
    });
}
