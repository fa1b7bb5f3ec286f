// The spectrum analyzer window (frmSpectrumAnalizer).
#include "analyzer/tools/spectrum_analyzer_window.h"

#include "analyzer/main/driver_functions.h"
#include "analyzer/main/graph_plotter.h"
#include "analyzer/main/panel_stack.h"
#include "analyzer/main/program_state.h"
#include "analyzer/main/spectrum_print_page.h"
#include "analyzer/main/top_panel.h"
#include "analyzer/main/tuning_panel.h"
#include "analyzer/tools/analyzer_pictures.h"
#include "analyzer/tools/probability_view.h"
#include "analyzer/tools/session_editor_window.h"
#include "analyzer/tools/session_info.h"
#include "analyzer/tools/session_store.h"
#include "analyzer/tools/session_sweep_file.h"
#include "analyzer/tools/sweep_plots.h"
#include "analyzer/tools/tool_helpers.h"
#include "analyzer/tools/tool_language.h"
#include "analyzer/tools/zoom_geometry.h"
#include "analyzer/tools/zoom_view.h"
#include "platform/clock.h"
#include "platform/gui/fonts.h"
#include "platform/gui/form_controls.h"
#include "platform/gui/picture_box.h"
#include "platform/gui/picture_button.h"
#include "platform/gui/twips.h"
#include "platform/prompt.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

#include <cstdio>

#include <climits>
#include <utility>

using platform::gui::fillBackground;
using platform::gui::formButton;
using platform::gui::formControl;
using platform::gui::formLabel;
using platform::gui::formPanel;
using platform::gui::PictureButton;
using platform::gui::setPaletteColour;
using platform::gui::twipsRect;
namespace pics = analyzer_pictures;

namespace {

// The acquisitions count switches between these two colours on each counted sweep, so every new
// sweep is visible even though the number only grows by one.
const QColor CountGrey(128, 128, 128);
const QColor CountRed(255, 0, 0);

// LabelMode's text for the zoom view; showZoomView sets it back, and butSpecMode_Click sets the
// other text.
constexpr const char* ZoomModeText = "Spectral Zoom Analyzer";
constexpr const char* ProbabilityModeText = "3D Spectrum Analyzer";

// refuseWhileAcquiring shows this when a session is chosen from the list during acquisition, and
// shows the next message when one is added, edited or deleted.
const char* const ChooseWhileAcquiring =
    "Para poder elegir otro Archivo de Medición hay que primero detener el Analizador (botón verde con "
    "símbolo de 'pausa')";
const char* const NewWhileAcquiring =
    "Para poder comenzar un nuevo Archivo de Medición hay que primero detener el Analizador (botón verde con "
    "símbolo de 'pausa')";
// Also used as the Spanish title in refuseEmptyRange.
const char* const AttentionTitle = "Atención!";

// Pairs each caption's object name with its English text; setCaptions applies them only when the
// Spanish texts are not kept. The value labels are not listed here.
constexpr EnglishCaption EnglishCaptions[] = {
    {"FrameInfo", "Mesaurements information"},
    {"MeasurementNameLabel", "Name:"},
    {"MeasurementCommentLabel", "Comment:"},
    {"MeasurementStartFreqLabel", "Start frequency:"},
    {"MeasurementStopFreqLabel", "End frequency:"},
    {"MeasurementAquisitonsLabel", "Number of samples:"},
    {"MeasurementTimeStampLabel", "Date:"},
    {"MeasurementLatLabel", "Latitude:"},
    {"MeasurementLonLabel", "Longitude:"},
    {"MeasurementAltLabel", "Altitude:"},
    {"FrameStatus", "Status"},
    {"Frame_Probabilidad", "Probability"},
    {"Label_Alta", "High"},
    {"Label_Baja", "Low"},
    {"SSCommand1", "Print mode"},
};

// The pressed picture is looked up from the normal one. The position is given in twips, like the
// rest of the window's layout.
PictureButton* pictureButton(QWidget* parent, const char* name, const QString& picture, int x, int y) {
    auto* b = new PictureButton(parent, name, picture, pics::pressed(picture));
    b->move(platform::gui::twipsPoint(x, y));
    return b;
}

} // namespace

// The layout is given in twips and converted by the form helpers. The window is attached to the
// store last, once every control it writes into exists.
frmSpectrumAnalizer::frmSpectrumAnalizer(PanelStack& panels)
    : ToolWindow(panels, "frmSpectrumAnalizer", "Spectrum Analizer", QSize(15240, 10080)) {
    // The picture names used below must be registered before the first picture button takes them.
    pics::registerAll();
    QWidget* back = background();
    back->setFont(platform::gui::designFont("MS Sans Serif", 8.25));

    LabelMode = formLabel(back, "LabelMode", ZoomModeText, QRect(600, 120, 6000, 405));
    LabelMode->setFont(platform::gui::designFont("Arial", 12, true));
    butClose = formButton(back, "butClose", "X", QRect(14685, 120, 420, 375));
    butClose->setToolTip("Exit");

    // The viewport: both pictures sit inside it at ViewPictureHome, and HScroll1_Change slides
    // them, so only the panel's width of either picture shows.
    Panel3D1 = formPanel(back, "Panel3D1", QRect(600, 600, ViewportWidth, 5900), ToolFrameGrey);
    PictureZoom = new platform::gui::PictureBox(Panel3D1, "PictureZoom");
    // The view's own background: "Higher" widens the picture before any
    // drawing fills the new part.
    PictureZoom->setBackColor(Qt::black);
    PictureZoom->setGeometry(
        twipsRect(ViewPictureHome, ViewPictureHome, ZoomPictureWidth, ViewPictureHeight));
    Picture3d = new platform::gui::PictureBox(Panel3D1, "Picture3d");
    Picture3d->setUnitsPerPixel(1);
    Picture3d->setGeometry(
        twipsRect(ViewPictureHome, ViewPictureHome, ProbabilityPictureWidth, ViewPictureHeight));

    // Why 600 + 120 + 360 - 120 + 600 * k: the scale is read against the
    // probability view, which draws 10 dB in 600 twips, so the labels stand
    // 600 twips apart with "100" at the top, each centred on its row: below
    // the frame's top (600), the picture's place in it (120) and the view's
    // top margin of 24 pixels (360), less half the label's height (120).
    static const char* const LevelNames[] = {"Label100", "Label090", "Label080", "Label070",
                                             "Label060", "Label050", "Label040", "Label030"};
    // k = 0 puts "100" at 960 twips, and k = 7 puts "30" at 960 + 4200 = 5160.
    for (int k = 0; k < 8; ++k) {
        auto* l = formLabel(back, LevelNames[k], QString::number(100 - 10 * k),
                            QRect(60, 600 + 120 + 360 - 120 + 600 * k, 480, 240));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    // HScroll1_Change maps the scroll value to each picture's left edge.
    HScroll1 =
        formControl<QScrollBar>(back, "HScroll1", QRect(600, 6540, ViewportWidth, 255), Qt::Horizontal);
    HScroll1->setRange(ScrollMinimum, ScrollMaximum);
    HScroll1->setSingleStep(ScrollSmallChange);
    HScroll1->setPageStep(ScrollLargeChange);
    btnDetail_Higher = pictureButton(back, "btnDetail_Higher", pics::DetailHigher, 600, 6885);
    btnDetail_Higher->setToolTip(QString::fromUtf8(HigherDetailTooltip.data(), HigherDetailTooltip.size()));
    btnDetail_Lower = pictureButton(back, "btnDetail_Lower", pics::DetailLower, 1035, 6885);
    btnDetail_Lower->setToolTip(QString::fromUtf8(LowerDetailTooltip.data(), LowerDetailTooltip.size()));

    FrameStatus = formControl<QGroupBox>(back, "FrameStatus", QRect(240, 7380, 1215, 1920), "Estado");
    // Each colour button and its grey twin share one place. showPausedButtons,
    // showAcquiringButtons and the run's blinkStart choose which of each pair shows.
    butStart = pictureButton(FrameStatus, "butStart", pics::StartColor, 360, 360);
    butStart_BW = pictureButton(FrameStatus, "butStart_BW", pics::StartGrey, 360, 360);
    butPause = pictureButton(FrameStatus, "butPause", pics::PauseColor, 360, 1080);
    butPause_BW = pictureButton(FrameStatus, "butPause_BW", pics::PauseGrey, 360, 1080);

    butSpecMode = formButton(back, "butSpecMode", "Modo espectro 3D", QRect(1620, 7440, 2535, 420));
    Frame_Probabilidad =
        formControl<QGroupBox>(back, "Frame_Probabilidad", QRect(1620, 7980, 2535, 1320), "Probabilidad");
    // The five colours of the probability scale, placed left to right in this order between "Alta"
    // and "Baja", so Shape5 comes fourth.
    const std::pair<const char*, QColor> shapes[] = {{"Shape1", QColor(255, 0, 0)},
                                                     {"Shape2", QColor(255, 0, 255)},
                                                     {"Shape3", QColor(0, 0, 255)},
                                                     {"Shape5", QColor(0, 255, 0)},
                                                     {"Shape4", QColor(255, 255, 0)}};
    for (int k = 0; k < 5; ++k) {
        auto* s =
            formControl<QLabel>(Frame_Probabilidad, shapes[k].first, QRect(240 + 435 * k, 330, 300, 300));
        s->setFrameShape(QFrame::Box);
        fillBackground(s, shapes[k].second);
    }
    Label_Alta = formLabel(Frame_Probabilidad, "Label_Alta", "Alta", QRect(120, 780, 1000, 255));
    Label_Baja = formLabel(Frame_Probabilidad, "Label_Baja", "Baja", QRect(1380, 780, 1035, 255));
    Label_Baja->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    FrameInfo = formControl<QGroupBox>(back, "FrameInfo", QRect(4320, 7380, 10800, 1980),
                                       "Información de la medición");
    // One row of the information frame: a caption label and the value label to its right.
    struct InfoRow {
        const char* label;
        const char* text;
        const char* field;
        QRect at; // caption box; the value follows it
        int valueWidth;
    };
    const InfoRow rows[] = {
        {"MeasurementNameLabel", "Nombre Medición:", "MeasurementNameField", {120, 270, 1560, 255}, 4680},
        {"MeasurementCommentLabel", "Comentario:", "MeasurementCommentField", {120, 540, 1560, 255}, 4680},
        {"MeasurementTimeStampLabel", "Fecha:", "MeasurementTimeStampField", {120, 810, 1560, 255}, 4680},
        {"MeasurementLatLabel", "Latitud:", "MeasurementLatField", {120, 1080, 1560, 255}, 4680},
        {"MeasurementLonLabel", "Longitud:", "MeasurementLonField", {120, 1350, 1560, 255}, 4680},
        {"MeasurementAltLabel", "Altitud:", "MeasurementAltField", {120, 1620, 1560, 255}, 4680},
        {"MeasurementStartFreqLabel",
         "Frecuencia de Inicio:",
         "MeasurementStartFreqField",
         {6600, 270, 2550, 255},
         1500},
        {"MeasurementStopFreqLabel",
         "Frecuencia de Finalización:",
         "MeasurementStopFreqField",
         {6600, 540, 2550, 255},
         1500},
        {"MeasurementAquisitonsLabel",
         "Número de Adquisiciones:",
         "MeasurementAquisitonsField",
         {6600, 810, 2550, 255},
         1500},
    };
    for (const InfoRow& row : rows) {
        // QRect::right() is left + width - 1, so each value starts right after its caption. A
        // caption at 120 that is 1560 wide puts its value at 1680, 4680 wide, with the same top
        // and height.
        captionLabels_.push_back(formLabel(FrameInfo, row.label, row.text, row.at));
        // fields_ is keyed by the value label's object name. setFieldText reaches labels only by
        // the names of SessionField, which has no entry for the name row.
        fields_[row.field] = infoLabel(
            FrameInfo, row.field, QRect(row.at.right() + 1, row.at.top(), row.valueWidth, row.at.height()));
    }
    // Both entries were made by the loop above.
    MeasurementNameField = fields_["MeasurementNameField"];
    MeasurementAquisitonsField = fields_["MeasurementAquisitonsField"];
    // Starts grey, and toggleCountColour flips it.
    countColour_ = CountGrey;
    setPaletteColour(MeasurementAquisitonsField, QPalette::WindowText, countColour_);

    cboCurrentMeasurementFile =
        formControl<QComboBox>(back, "cboCurrentMeasurementFile", QRect(240, 9480, 3000, 345));
    cboCurrentMeasurementFile->setToolTip("Selección de Archivo de Mediciones actualmente en uso");
    picAddMeasurement = pictureButton(back, "picAddMeasurement", pics::SessionAdd, 3330, 9465);
    picAddMeasurement->setToolTip("Crear un nuevo archivo de mediciones");
    picEditMeasurement = pictureButton(back, "picEditMeasurement", pics::SessionEdit, 3765, 9465);
    picEditMeasurement->setToolTip("Editar información del archivo de medición actual");
    picDelMeasurement = pictureButton(back, "picDelMeasurement", pics::SessionDelete, 4200, 9465);
    picDelMeasurement->setToolTip("Borrar el archivo de medición actual y toda la información que contiene");
    SSCommand1 = formButton(back, "SSCommand1", "Modo impresion", QRect(4740, 9465, 1800, 390));

    // Started by a Start on a unit that sweeps by itself. Each 500 ms tick then reads that sweep;
    // Pause and stopAcquiring stop it.
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(500);

    // A colour button and its grey twin call the same handler, so a click works whichever of the
    // pair shows.
    connect(butStart, &PictureButton::activated, this, [this] { butStart_Click(); });
    connect(butStart_BW, &PictureButton::activated, this, [this] { butStart_Click(); });
    connect(butPause, &PictureButton::activated, this, [this] { butPause_Click(); });
    connect(butPause_BW, &PictureButton::activated, this, [this] { butPause_Click(); });
    connect(butSpecMode, &QPushButton::clicked, this, [this] { butSpecMode_Click(); });
    connect(butClose, &QPushButton::clicked, this, [this] { Form_Unload(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    connect(cboCurrentMeasurementFile, &QComboBox::currentIndexChanged, this,
            [this] { cboCurrentMeasurementFile_Click(); });
    connect(picAddMeasurement, &PictureButton::activated, this, [this] { picAddMeasurement_Click(); });
    connect(picEditMeasurement, &PictureButton::activated, this, [this] { picEditMeasurement_Click(); });
    connect(picDelMeasurement, &PictureButton::activated, this, [this] { picDelMeasurement_Click(); });
    connect(SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1_Click(); });
    connect(btnDetail_Higher, &PictureButton::activated, this, [this] { btnDetail_Higher_Click(); });
    connect(btnDetail_Lower, &PictureButton::activated, this, [this] { btnDetail_Lower_Click(); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });

    // From here on the store writes the information labels, fills the session list and asks for
    // redraws through this window.
    store().attachWindow(this);
}

// editor_ is a guarded pointer that is null once the editor is gone, so only a living editor is
// deleted.
frmSpectrumAnalizer::~frmSpectrumAnalizer() {
    if (editor_)
        delete editor_.data();
    // Acquiring stops while the store still holds the window, and only then is the window
    // detached.
    store().StopAcquiring();
    store().attachWindow(nullptr);
}

// The one shared store; the span dialog reaches the same object through spectralDensity().
SpectralDensity& frmSpectrumAnalizer::store() const {
    return spectralDensity();
}

// Value labels start empty, in dark blue, until the store fills them.
QLabel* frmSpectrumAnalizer::infoLabel(QWidget* frame, const char* name, QRect twips) {
    return formLabel(frame, name, QString(), twips, {.colour = QColor(0, 0, 128)});
}

// Being busy without the flag covers cases such as a Start still setting up. The session list,
// editor and delete all refuse while this holds.
bool frmSpectrumAnalizer::acquiring() const {
    // A sweep's tick and the point loop hold the window's calls.
    return store().AcquiringFlag || calls().busy();
}

// Caption3D and CaptionZoom are the two texts butSpecMode shows, and zoomViewShown compares
// against Caption3D, so both must be set before any view is chosen; Form_Load sets them first.
void frmSpectrumAnalizer::setCaptions() {
    if (keepsSpanishTexts()) {
        Caption3D = "Modo espectro 3D";
        CaptionZoom = "Modo espectro zoom";
        return;
    }
    setEnglishCaptions(*this, EnglishCaptions);
    Caption3D = "3D spectrum mode";
    CaptionZoom = "Spectral zoom mode";
}

// The current name is cleared before SelectCurrentSession, and LoadSession then takes whatever the
// list shows, not a remembered name. Both views are drawn with the zoom view on top.
// picDelMeasurement_Click runs this again to start over from the files on disk.
void frmSpectrumAnalizer::Form_Load() {
    setCaptions();
    butSpecMode->setText(Caption3D);
    SpectralDensity& s = store();
    s.InitHeader();
    s.ListSessions();
    s.CurrentSessionName.clear();
    s.SelectCurrentSession();
    s.BuildPalette();
    s.LoadSession(cboCurrentMeasurementFile->currentText().toStdString());
    ShowSpectrum_3D();
    ShowSpectrum_SpectralZoom(spectrumFileName(s.CurrentSessionName));
    PictureZoom->show();
    Picture3d->hide();
    // The button was just given Caption3D, so butSpecMode_Click takes its probability branch. A
    // session with 4 acquisitions opens on the probability view; one with 3 stays on zoom.
    if (s.MeasurementHeader.Acquisitions >= 4)
        butSpecMode_Click();
    SweepBusy = false;
    // The member step takes the sweep's 25 kHz constant.
    SweepStepKHz = ::SweepStepKHz;
    {
        const PumpedCalls::Scope scope(calls());
        Declares::QM_Parar();
        // The close retunes whatever ran meanwhile: a run's own retunes
        // skip once a close is under way.
        setRetuneOwed(true);
        // At each Start, SpecHardwareVersion decides whether the unit sweeps by itself (read by
        // the timer) or is measured point by point.
        Declares::QM_getHardwareVersion(&SpecHardwareVersion);
    }
    // At rest, Start shows grey and Pause shows in colour; showAcquiringButtons reverses both
    // pairs.
    showPausedButtons();
}

void frmSpectrumAnalizer::showPausedButtons() {
    butStart->hide();
    butStart_BW->show();
    butPause->show();
    butPause_BW->hide();
}

void frmSpectrumAnalizer::showAcquiringButtons() {
    butStart->show();
    butStart_BW->hide();
    butPause->hide();
    butPause_BW->show();
}

// The button names the other mode, so Caption3D on it means the zoom view is up.
bool frmSpectrumAnalizer::zoomViewShown() const {
    return butSpecMode->text() == Caption3D;
}

// Shared by the window's own sweeps and the span dialog, which all plot on the same zoom picture.
void frmSpectrumAnalizer::plotOnZoom(Class1& graph, std::int16_t points) {
    setZoomPlot(graph, *PictureZoom, points);
}

void frmSpectrumAnalizer::showZoomView() {
    Picture3d->hide();
    PictureZoom->show();
    butSpecMode->setText(Caption3D);
    LabelMode->setText(ZoomModeText);
}

// Calls nest by count. Two shows and one restore keep the wait cursor; only the last restore
// clears it, and a restore with none shown does nothing.
void frmSpectrumAnalizer::showBusyPointer() {
    if (busyPointers_++ == 0)
        setCursor(Qt::WaitCursor);
}

void frmSpectrumAnalizer::restorePointer() {
    if (busyPointers_ > 0 && --busyPointers_ == 0)
        unsetCursor();
}

void frmSpectrumAnalizer::toggleCountColour() {
    // The run flips this once per counted sweep.
    countColour_ = countColour_ == CountGrey ? CountRed : CountGrey;
    setPaletteColour(MeasurementAquisitonsField, QPalette::WindowText, countColour_);
}

// The button stays disabled while the view changes and is redrawn.
void frmSpectrumAnalizer::butSpecMode_Click() {
    showBusyPointer();
    butSpecMode->setEnabled(false);
    if (!zoomViewShown()) {
        showZoomView();
    } else {
        // Sweeps counted while the zoom view showed are not on this view:
        // it is drawn from the table as it stands.
        ShowSpectrum_3D();
        Picture3d->show();
        PictureZoom->hide();
        butSpecMode->setText(CaptionZoom);
        LabelMode->setText(ProbabilityModeText);
    }
    restorePointer();
    butSpecMode->setEnabled(true);
}

// The flag alone ends the point-by-point loop, which checks it after each point. Only the unit's
// own sweep, driven by the timer, also needs the timer stopped and a QM_Parar, which is handed to
// calls().stop to run in its own scope.
void frmSpectrumAnalizer::stopAcquiring() {
    store().StopAcquiring();
    if (!Timer1->isActive())
        return;
    Timer1->stop();
    calls().stop([this] {
        const PumpedCalls::Scope scope(calls());
        Declares::QM_Parar();
    });
}

// The close button and a close from the desktop: both unload the window.
void frmSpectrumAnalizer::Form_Unload() {
    closeWhenStopped();
}

void frmSpectrumAnalizer::stopForClose() {
    if (editor_)
        editor_->close();
    // The running handler sees the close after its current driver call and
    // ends; the close follows it.
    stopAcquiring();
}

// Wait pointers go on this window and both main panels for the whole close. The retune owed since
// Form_Load runs only after the panels show, and the window closes last.
void frmSpectrumAnalizer::runOwnClose() {
    const PumpedCalls::Scope scope(calls());
    showBusyPointer();
    Form1& top = panels().form1();
    Form_B& tuning = panels().formB();
    top.showBusyPointer();
    tuning.showBusyPointer();
    // Gone before the panels show, so that no moment shows it over them.
    hide();
    showMainPanels();
    // The graph of the point loop and the ticks goes away with the window.
    SpecGraph.reset();
    butSpecMode->setEnabled(true);
    restorePointer();
    top.restorePointer();
    tuning.restorePointer();
    retuneIfOwed();
    closeWindow();
}

// A field with no label of that name is ignored.
void frmSpectrumAnalizer::setFieldText(SessionField field, const std::string& text) {
    const auto it = fields_.find(std::string(sessionFieldName(field)));
    if (it != fields_.end())
        it->second->setText(QString::fromStdString(text));
}

void frmSpectrumAnalizer::clearSessionList() {
    // Signals are blocked so that clearing or filling the list never runs
    // cboCurrentMeasurementFile_Click and loads a session midway.
    const QSignalBlocker quiet(cboCurrentMeasurementFile);
    cboCurrentMeasurementFile->clear();
}

void frmSpectrumAnalizer::addSessionEntry(const std::string& name) {
    const QSignalBlocker quiet(cboCurrentMeasurementFile);
    cboCurrentMeasurementFile->addItem(QString::fromStdString(name));
}

int frmSpectrumAnalizer::sessionEntryCount() const {
    return cboCurrentMeasurementFile->count();
}

std::string frmSpectrumAnalizer::sessionEntry(int index) const {
    return cboCurrentMeasurementFile->itemText(index).toStdString();
}

// Not blocked, so the change reaches cboCurrentMeasurementFile_Click, which loads the entry unless
// the list is hidden or acquiring() holds.
void frmSpectrumAnalizer::selectSessionEntry(int index) {
    cboCurrentMeasurementFile->setCurrentIndex(index);
}

void frmSpectrumAnalizer::setSessionListVisible(bool visible) {
    cboCurrentMeasurementFile->setHidden(!visible);
}

// Draws the whole probability picture from the store's table as it stands.
void frmSpectrumAnalizer::ShowSpectrum_3D() {
    ::ShowSpectrum_3D(*Picture3d, store());
}

// The zoom picture is drawn from the session's spectrum file in the store's session folder.
void frmSpectrumAnalizer::ShowSpectrum_SpectralZoom(const std::string& fileName) {
    ::ShowSpectrum_SpectralZoom(*PictureZoom, store().sessionFolder(), fileName, uniformRandom);
}

void frmSpectrumAnalizer::btnDetail_Higher_Click() {
    // Widths are computed in twips and applied in pixels. Only the width changes, and the left
    // edge stays where it is until the next scroll.
    const int width = widthAfterHigher(PictureZoom->width() * platform::gui::TwipsPerPixel);
    PictureZoom->resize(platform::gui::twipsToPixels(width), PictureZoom->height());
}

void frmSpectrumAnalizer::btnDetail_Lower_Click() {
    const int width = widthAfterLower(PictureZoom->width() * platform::gui::TwipsPerPixel);
    PictureZoom->resize(platform::gui::twipsToPixels(width), PictureZoom->height());
}

// Both pictures follow the one scroll value, each by its own width, so the zoom and probability
// views scroll in step even though their widths differ. Pixel sizes are turned into twips for the
// geometry helpers.
void frmSpectrumAnalizer::HScroll1_Change() {
    const int viewport = Panel3D1->width() * platform::gui::TwipsPerPixel;
    const int value = HScroll1->value();
    const int zoomLeft = zoomPictureLeft(PictureZoom->width() * platform::gui::TwipsPerPixel, viewport,
                                         HScroll1->maximum(), value);
    const int cellsLeft = probabilityPictureLeft(Picture3d->width() * platform::gui::TwipsPerPixel, viewport,
                                                 HScroll1->maximum(), value);
    PictureZoom->move(platform::gui::twipsPoint(zoomLeft, ViewPictureHome));
    Picture3d->move(platform::gui::twipsPoint(cellsLeft, ViewPictureHome));
}

// Title and text follow the language together.
void frmSpectrumAnalizer::refuseEmptyRange() {
    platform::MessageBox(keepsSpanishTexts()
                             ? "La frecuencia de finalización de la medición está por debajo de la de inicio."
                             : "The session's end frequency lies below its start frequency.",
                         keepsSpanishTexts() ? AttentionTitle : "Attention!");
}

void frmSpectrumAnalizer::refuseWhileAcquiring(bool choosing) {
    platform::MessageBox(choosing ? ChooseWhileAcquiring : NewWhileAcquiring, AttentionTitle,
                         platform::Buttons::Ok, platform::IDOK, platform::Icon::Information);
}

// While acquiring, the store is asked to select its current session again before the refusal
// shows. Fewer than 4 acquisitions forces the zoom view; 4 or more leave the view as it was.
void frmSpectrumAnalizer::cboCurrentMeasurementFile_Click() {
    if (cboCurrentMeasurementFile->isHidden())
        return;
    SpectralDensity& s = store();
    if (acquiring()) {
        s.SelectCurrentSession();
        refuseWhileAcquiring(true);
        return;
    }
    s.LoadSession(cboCurrentMeasurementFile->currentText().toStdString());
    ShowSpectrum_3D();
    ShowSpectrum_SpectralZoom(spectrumFileName(s.CurrentSessionName));
    if (s.MeasurementHeader.Acquisitions < 4)
        showZoomView();
}

void frmSpectrumAnalizer::picAddMeasurement_Click() {
    openEditor(true);
}

void frmSpectrumAnalizer::picEditMeasurement_Click() {
    openEditor(false);
}

// One editor serves both add and edit and is reused. Once it has been deleted the guarded pointer
// is null, and a new one is made.
void frmSpectrumAnalizer::openEditor(bool isNew) {
    if (acquiring()) {
        refuseWhileAcquiring(false);
        return;
    }
    if (!editor_)
        editor_ = new frmEditMeasurement(*this);
    editor_->DisplayForm(isNew);
}

void frmSpectrumAnalizer::picDelMeasurement_Click() {
    // Deleting while acquiring would send the running sweeps into the
    // session that the list selects next.
    if (acquiring()) {
        refuseWhileAcquiring(false);
        return;
    }
    SpectralDensity& s = store();
    const std::string name = s.CurrentSessionName;
    const int answer = platform::MessageBox("Está seguro que desea borrar la sesión de mediciones '" + name +
                                                "' con todas las mediciones que ella incluye?",
                                            "ATENCION!", platform::Buttons::OkCancel);
    if (answer != platform::IDOK)
        return;
    // With no current name there is no file to delete, but the reload still runs. The session file
    // and its .spc sweep are both removed, and a file that is not there is passed over.
    if (!name.empty()) {
        std::remove(s.pathIn(name).c_str());
        std::remove(s.pathIn(spectrumFileName(name)).c_str());
    }
    // Reloads the list, header and both views as at opening, from the files that remain.
    Form_Load();
}

// The page takes the view as shown: the part of the visible picture that
// lies in the viewport, scrolled; the page fits it in.
void frmSpectrumAnalizer::SSCommand1_Click() {
    // The close shows the main panels before its retune: a page opened in
    // that retune would stay over them.
    if (calls().closing())
        return;
    // Today's local date, formatted by the default locale, heads the page.
    const platform::LocalTime today = platform::clock().localNow();
    const platform::gui::PictureBox* source = zoomViewShown() ? PictureZoom : Picture3d;
    // The part of the picture inside the viewport, in panel coordinates, is moved into picture
    // coordinates. A picture at x -300 in a panel 500 pixels wide is cut from 300 to 799.
    const QRect shown = Panel3D1->rect() & source->geometry();
    panels().form6().showView(
        QLocale().toString(QDate(today.year, today.month, today.day), "dddd d, MMMM yyyy"),
        source->image().copy(shown.translated(-source->pos())));
}

// Null when no editor has been made or it has been deleted.
frmEditMeasurement* frmSpectrumAnalizer::editor() const {
    return editor_;
}
