// The top panel's live readouts and the refresh timers that drive them and
// the tuning panel's power meter.
#include "analyzer/main/driver_functions.h"
#include "analyzer/main/panel_art.h"
#include "analyzer/main/program_state.h"
#include "analyzer/main/settings_files.h"
#include "analyzer/main/stereo_panel.h"
#include "analyzer/main/tool_panel.h"
#include "analyzer/main/top_panel.h"
#include "analyzer/main/top_panel_layout.h"
#include "analyzer/main/top_panel_pictures.h"
#include "analyzer/main/tuning_panel.h"
#include "platform/gui/form_controls.h"
#include "platform/gui/line_shape.h"
#include "platform/gui/picture_button.h"
#include "platform/gui/twips.h"

#include <QLabel>
#include <QLocale>
#include <QTimer>

using platform::gui::fillBackground;
using platform::gui::formControl;
using platform::gui::formLabel;
using platform::gui::setPaletteColour;
using platform::gui::twipsRect;
using namespace top_panel_layout;

namespace {

const QColor OverRed(255, 47, 47);
// ActualizarModulacion_Displays compares the label's colour with DeviationRed to know whether the
// bad state is already shown.
const QColor DeviationRed(255, 0, 0);
const QColor GoodBright(75, 255, 55);
const QColor GoodDark(19, 96, 27);

QString oneDecimal(double value) {
    // Uses the current locale with one decimal, so 12.34 shows as "12.3", or "12,3" where the
    // comma is the decimal mark.
    return QLocale().toString(value, 'f', 1);
}

void setForeColor(QLabel* label, QColor color) {
    setPaletteColour(label, QPalette::WindowText, color);
}

QColor foreColor(const QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

// A readout in its well, `column` from the left.
QLabel* readoutValue(QWidget* parent, const char* name, int column) {
    return panel_art::value(parent, name, "0",
                            QRect(readoutColumn(column), WellTop, ReadoutWidth, WellHeight),
                            panel_art::verdana(24, true), Qt::AlignCenter);
}

bool inDemo() {
    return Module1.station().isDemo();
}

} // namespace

void Form1::buildReadouts() {
    registerTopPanelPictures();
    Label_FMod_Porcentaje = readoutValue(this, "Label_FMod_Porcentaje", 0);
    Label_FMod = readoutValue(this, "Label_FMod", 1);
    Label_PicosPorMinuto = readoutValue(this, "Label_PicosPorMinuto", 2);
    Label_FieldIntensity = readoutValue(this, "Label_FieldIntensity", 3);
    Label_CarrierDeviation = readoutValue(this, "Label_CarrierDeviation", 4);

    // Designed below the panel's client area, where it was never seen.
    Label_OVER = formLabel(this, "Label_OVER", "Over", QRect(OverLeft, OverTop, OverWidth, OverHeight),
                           {.font = panel_art::verdana(12, true),
                            .alignment = Qt::AlignCenter,
                            .styleSheet = "color: rgb(255, 47, 47); background: rgb(64, 64, 64);"});
    Label_OVER->hide();

    // The grey block starts at −40 twips, the position ActualizarModulacion gives it for a bar
    // value of 0 (at − 40).
    Label10 = formControl<QLabel>(this, "Label10", QRect(-40, BlockTop, BlockWidth, BlockHeight));
    // A plain fill rather than a style sheet: the block moves every 30 ms,
    // and a style sheet's painting costs many times more.
    fillBackground(Label10, QColor(158, 158, 158));
    Picture1 = new platform::gui::PictureImage(this, "Picture1");
    Picture1->setPicture("MarkerTop");
    Picture2 = new platform::gui::PictureImage(this, "Picture2");
    Picture2->setPicture("MarkerBottom");
    Line1 = new platform::gui::LineShape(this, "Line1", QLine(BarZero, LineTop, BarZero, LineBottom), 2,
                                         QColor(255, 255, 255));
    // The moving bar parts let mouse events through, so clicks on them reach the background for
    // dragging and the double click.
    for (QWidget* w : std::initializer_list<QWidget*>{Label10, Picture1, Picture2})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    // These starting points equal ActualizarModulacion's at + 200 and at + 180 with at = 0.
    Picture1->move(twipsRect(200, MarkerTopY, 0, 0).topLeft());
    Picture2->move(twipsRect(180, MarkerBottomY, 0, 0).topLeft());

    multygood =
        formLabel(this, "multygood", "GOOD", QRect(GoodLeft, MultipathTop, GoodWidth, MultipathHeight),
                  {panel_art::verdana(12, true), Qt::AlignCenter, GoodBright});
    // The segments stand at 2760 + 600·k twips: 2760, 3360, 3960, 4560 and 5160. All start lit.
    for (std::size_t k = 0; k < multypath.size(); ++k) {
        multypath[k] = new platform::gui::PictureImage(this, QString("multypath%1").arg(k));
        multypath[k]->setPicture("multyon");
        multypath[k]->move(twipsRect(segmentLeft(static_cast<int>(k)), SegmentTop, 0, 0).topLeft());
    }
    multybad = new platform::gui::PictureImage(this, "multybad");
    multybad->setPicture("multybad");
    multybad->move(twipsRect(BadLeft, MultipathTop, 0, 0).topLeft());
    multybad->hide();

    // Timer1 and Timer4 run from the first retune on; every retune stops
    // them around its driver calls.
    Timer4 = new QTimer(this);
    Timer4->setObjectName("Timer4");
    // Both refresh timers tick every 100 ms. Timer5's 60000 ms makes the hour summary refresh once
    // a minute.
    Timer4->setInterval(100);
    connect(Timer4, &QTimer::timeout, this, &Form1::Timer4_Timer);
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    Timer5 = new QTimer(this);
    Timer5->setObjectName("Timer5");
    Timer5->setInterval(60000);
    connect(Timer5, &QTimer::timeout, this, &Form1::Timer5_Timer);
}

void Form1::Timer4_Timer() {
    // A tick is skipped while PumpedCalls::turnTaken() holds. Otherwise the Scope on
    // stack().calls() lasts the whole tick, across all of its driver calls.
    if (PumpedCalls::turnTaken())
        return;
    const PumpedCalls::Scope tick(stack().calls());
    StationRecord& station = Module1.station();
    // The settings are read on the first tick only; setting SettingsLoaded to On stops the
    // rereads. A settings line whose leading number is 1 selects averaging or stereo mode.
    if (SettingsLoaded != flag::On) {
        const std::vector<std::string> lines = settings::readQm40Dat();
        station.PresetNumber = std::to_string(settings::presetNumberOf(lines[settings::PresetLine - 1]));
        CorrectionLineText = lines[settings::FieldCorrectionLine - 1];
        station.FieldCorrection = settings::fieldCorrectionOf(CorrectionLineText);
        const bool average = leadingNumber(lines[settings::AverageLine - 1]) == 1;
        Image_Average->setPicture(average ? "msA" : "msN");
        Image6->setPicture(average ? "PeakN" : "PeakA");
        stack().formB().showStereoMode(leadingNumber(lines[settings::StereoModeLine - 1]) == 1);
        SettingsLoaded = flag::On;
    }
    // The pilot values are tested only after the capture's reference has been read. A trigger runs
    // the capture (respolee) within this same tick.
    if (station.captureReferenceRead()) {
        Declares::DataOutputs o{};
        Declares::QM_Data(o);
        if (readouts::captureTriggered(o[Declares::OutputPilotError], o[Declares::OutputPilotLevel]))
            respolee();
    }
    // After the readouts, the stereo panel's refreshes run in a fixed order on every tick.
    RefrescoIntensidadDeCampo();
    ActualizarModulacion_Displays();
    carrier1();
    Form_C& stereo = stack().formC();
    stereo.Command4();
    stereo.Command6();
    stereo.Command11();
    stereo.Command13();
    stereo.Command1();
}

void Form1::Timer1_Timer() {
    if (PumpedCalls::turnTaken())
        return;
    const PumpedCalls::Scope tick(stack().calls());
    // Each tick lets the held modulation peak fall first, then moves the tuning panel's power
    // needle.
    readouts::decayPeak(PeakDecay, Module1.station().ModulationPeak);
    Declares::DataOutputs o{};
    Declares::QM_Data(o);
    // The driver's power is scaled by 10 before the needle and the readout get it; for example,
    // 3.5 becomes 35.
    const double p = static_cast<double>(o[Declares::OutputPower] * 10.0f);
    Form_B& tuning = stack().formB();
    tuning.movePowerNeedle(Needle, p);
    std::int16_t power = readouts::roundHalfEven(p);
    tuning.RefrescoPotencia(power);
}

void Form1::stopRefreshTimers() {
    Timer1->stop();
    Timer4->stop();
}

void Form1::startRefreshTimers() {
    Timer1->start();
    Timer4->start();
}

void Form1::wakePeakDecay() {
    // QTimer::start restarts a running timer's interval, so the timer is started only when idle. A
    // new peak does not delay a decay tick already under way.
    if (!Timer1->isActive())
        Timer1->start();
}

void Form1::Timer5_Timer() {
    fillHourSummary();
}

void Form1::fillHourSummary() {
    const settings::HourSummaryFields summary = settings::readHourSummary();
    stack().formD().showHourSummary(summary);
}

void Form1::RefrescoIntensidadDeCampo() {
    // Result unused (the modulation's refresh shows the field); in the driver's test mode a call measures.
    Declares::DataOutputs o{};
    Declares::QM_Data(o);
}

void Form1::ActualizarModulacion_Displays() {
    Declares::DataOutputs o{};
    Declares::QM_Data(o);
    const StationRecord& station = Module1.station();
    // In demo mode, the modulation comes from the station record instead of the driver.
    const float m = inDemo() ? station.ModulationNow : o[Declares::OutputModulation];
    // The two modulation labels change only when holdModulation reports a new value to show.
    if (readouts::holdModulation(Held, m)) {
        Label_FMod_Porcentaje->setText(oneDecimal(Held.HeldModulation));
        Label_FMod->setText(oneDecimal(Held.HeldFMod));
    }
    Label_PicosPorMinuto->setText(QLocale().toString(static_cast<double>(o[Declares::OutputPeaks]), 'g', 7));
    // FieldCorrection counts tenths of a dB. A correction of "25" adds 2.5, so a field of 40.0
    // shows as "42.5".
    Label_FieldIntensity->setText(oneDecimal(leadingNumber(station.FieldCorrection) / 10.0 +
                                             static_cast<double>(o[Declares::OutputField])));

    const double sum = DeviationWindow.push(o[Declares::OutputDeviation]);
    const bool red = foreColor(Label_CarrierDeviation) == DeviationRed;
    // The colour and the "BAD" label change only on a change of state, not on every 100 ms tick.
    // The shown value is the window sum divided by 1000, so 75000 reads "75.0".
    if (readouts::deviationBad(sum) && !red) {
        setForeColor(Label_CarrierDeviation, DeviationRed);
        Label_Bad_CarrierDev->show();
    } else if (!readouts::deviationBad(sum) && red) {
        setForeColor(Label_CarrierDeviation, panel_art::Cyan);
        Label_Bad_CarrierDev->hide();
    }
    Label_CarrierDeviation->setText(oneDecimal(sum / 1000.0));
}

void Form1::carrier1() {
    Declares::DataOutputs o{};
    Declares::QM_Data(o);
    // Demo mode pushes a fixed 3.0 in place of the driver's deviation.
    const bool over = DeviationSamples.push(inDemo() ? 3.0f : o[Declares::OutputDeviation]);
    // over equals isHidden() only when the label's visibility disagrees with the result, so
    // setVisible runs only on a change.
    if (over == Label_OVER->isHidden())
        Label_OVER->setVisible(over);
}

void Form1::DrawMultyPath() {
    // In demo mode, the multipath indicator keeps its last state. It is redrawn only when
    // multipathStep returns a view.
    if (inDemo())
        return;
    Declares::DataOutputs o{};
    Declares::QM_Data(o);
    const float field = static_cast<float>(leadingNumber(Module1.station().FieldCorrection) / 10.0) +
                        o[Declares::OutputField];
    if (const auto view = readouts::multipathStep(Multipath, o[Declares::OutputResidual], field))
        showMultipath(*view);
}

void Form1::showMultipath(const readouts::MultipathView& view) {
    multybad->setVisible(view.bad);
    setForeColor(multygood, view.goodBright ? GoodBright : GoodDark);
    for (std::size_t k = 0; k < multypath.size(); ++k)
        multypath[k]->setPicture(view.lit[k] ? "multyon" : "multyoff");
}

void Form1::ActualizarModulacion() {
    StationRecord& station = Module1.station();
    const double d =
        readouts::moveMarkers(Markers, station.ModulationText, station.ModulationNow, station.ModulationPeak);
    // The bar value is scaled at 48 twips per unit and rounded; a value of 100 moves everything
    // 4800 twips right.
    const int at = static_cast<int>(std::lround(BarTwipsPerPercent * d));
    // The block, the two markers and the line keep the same offsets from at as their starting
    // positions: −40, +200, +180 and +230 (BarZero).
    Label10->move(twipsRect(at - 40, BlockTop, 0, 0).topLeft());
    Picture1->move(twipsRect(at + 200, MarkerTopY, 0, 0).topLeft());
    Picture2->move(twipsRect(at + 180, MarkerBottomY, 0, 0).topLeft());
    Line1->setEnds(QLine(at + BarZero, LineTop, at + BarZero, LineBottom));
}
