// The session editor window (frmEditMeasurement).
#include "analyzer/tools/session_editor_window.h"

#include "analyzer/main/program_state.h"
#include "analyzer/tools/analyzer_pictures.h"
#include "analyzer/tools/ole_date.h"
#include "analyzer/tools/session_editor_fields.h"
#include "analyzer/tools/session_info.h"
#include "analyzer/tools/session_store.h"
#include "analyzer/tools/session_sweep_file.h"
#include "analyzer/tools/spectrum_analyzer_window.h"
#include "analyzer/tools/tool_language.h"
#include "analyzer/tools/window_control_apis.h"
#include "platform/gui/fonts.h"
#include "platform/gui/form_controls.h"
#include "platform/gui/picture_button.h"
#include "platform/gui/twips.h"
#include "platform/prompt.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

using platform::gui::formControl;
using platform::gui::formLabel;

namespace pics = analyzer_pictures;

namespace {

// A maxLength of 0 or below leaves the box at Qt's default limit.
QLineEdit* textBox(QWidget* parent, const char* name, const QRect& twips, int maxLength = 0) {
    auto* box = formControl<QLineEdit>(parent, name, twips);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

QComboBox* dropDown(QWidget* parent, const char* name, const QRect& twips, const QStringList& entries) {
    auto* list = formControl<QComboBox>(parent, name, twips);
    list->addItems(entries);
    return list;
}

// Twenty entries of whole MHz, "88.0" to "107.0" for 88; an entry's index plus first is its MHz,
// which editedHeader and PicOk_Click rely on.
QStringList wholeMegahertz(int first) {
    QStringList entries;
    for (int k = 0; k < 20; ++k)
        entries << QString::number(first + k) + ".0";
    return entries;
}

// True for any path stat can read, whether a file or not.
bool fileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// English captions by object name; Form_Load applies them over the Spanish ones set in the
// constructor.
constexpr EnglishCaption EnglishCaptions[] = {
    {"FrameMeasurementID", "Mesaurements information"},
    {"MeasurementNameLabel", "Name:"},
    {"MeasurementCommentLabel", "Comment:"},
    {"MeasurementTimeStampLabel", "Creation date:"},
    {"FrameFreq", "Frequency range to analyze:"},
    {"StartStopLabel", "Scan frequencies from:"},
    {"StartStopDivLabel", "To:"},
    {"FrameLocalization", "Location:"},
    {"MeasurementLatLabel", "Latitude:"},
    {"MeasurementLonLabel", "Longitude:"},
    {"MeasurementAltLabel", "Altitude:"},
};

} // namespace

// Builds every control with its Spanish caption and wires the handlers, and only then runs
// Form_Load, since setEnglishCaptions finds the controls by object name.
frmEditMeasurement::frmEditMeasurement(frmSpectrumAnalizer& analyzer)
    : QWidget(nullptr, Qt::Window), analyzer_(&analyzer) {
    // Registers the images before the picture buttons below take them.
    pics::registerAll();
    setObjectName("frmEditMeasurement");
    setWindowTitle("Información de Medición Espectral");
    // Closing deletes the window, so PicOk_Click copies what it needs before close().
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(platform::gui::designFont("MS Sans Serif", 8.25));
    setFixedSize(platform::gui::twipsSize(6600, 5100));

    QGroupBox* id = formControl<QGroupBox>(this, "FrameMeasurementID", QRect(120, 60, 6360, 1500),
                                           "Informacion de las Mediciones");
    formLabel(id, "MeasurementNameLabel", "Nombre Medición:", {120, 330, 1500, 255});
    MeasurementNameField = textBox(id, "MeasurementNameField", {1680, 300, 4560, 315});
    formLabel(id, "MeasurementCommentLabel", "Comentario:", {120, 720, 1500, 255});
    MeasurementCommentField = textBox(id, "MeasurementCommentField", {1680, 690, 4560, 315});
    formLabel(id, "MeasurementTimeStampLabel", "Fecha Creación:", {120, 1110, 1500, 255});
    MeasurementTimeStampField =
        formLabel(id, "MeasurementTimeStampField", "--/Ene/20-- - HH:MMHs", {1680, 1110, 4560, 255});

    QGroupBox* freq = formControl<QGroupBox>(this, "FrameFreq", QRect(120, 1680, 6360, 840),
                                             "Intervalo de Frecuencias a Analizar");
    formLabel(freq, "StartStopLabel", "Relevar frecuencias desde:", {120, 360, 2280, 255});
    // The start list begins at 88 MHz and the stop list at 89, so the same index puts the stop one
    // MHz above the start.
    Combo_StartFreq = dropDown(freq, "Combo_StartFreq", {2460, 315, 1080, 330}, wholeMegahertz(88));
    formLabel(freq, "StartStopDivLabel", "hasta", {3600, 360, 540, 255});
    Combo_StopFreq = dropDown(freq, "Combo_StopFreq", {4200, 315, 1080, 330}, wholeMegahertz(89));
    formLabel(freq, "Label1", "MHz", {5340, 360, 600, 255});

    QGroupBox* place = formControl<QGroupBox>(this, "FrameLocalization", QRect(120, 2640, 6360, 1560),
                                              "Localización del Instrumental");
    // Lays out one position row: label, degrees, "º", minutes, "'", seconds, "''" and the side
    // list, named from names[0] to names[6] in that order; minutes hold 2 characters and seconds
    // 4, as in "36.0".
    const auto dmsRow = [&](int y, const char* label, const char* text, const char* names[7], int degLength,
                            QLineEdit*& deg, QLineEdit*& min, QLineEdit*& sec, QComboBox*& side,
                            const QStringList& sides) {
        formLabel(place, label, text, {120, y + 30, 1140, 255});
        deg = textBox(place, names[0], {1320, y, 540, 315}, degLength);
        formLabel(place, names[1], "º", {1890, y, 180, 255});
        min = textBox(place, names[2], {2100, y, 420, 315}, 2);
        formLabel(place, names[3], " '", {2550, y, 180, 255});
        sec = textBox(place, names[4], {2760, y, 600, 315}, 4);
        formLabel(place, names[5], " ''", {3390, y, 240, 255});
        side = dropDown(place, names[6], {3660, y, 720, 330}, sides);
    };
    const char* latNames[7] = {"LatDeg", "Label5", "LatMin", "Label6", "LatSec", "Label7", "ComboNS"};
    const char* lonNames[7] = {"LonDeg", "Label8", "LonMin", "Label9", "LonSec", "Label10", "ComboWE"};
    // Latitude degrees take 2 characters and longitude 3; the positive side, N or E, is entry 0 of
    // each list.
    dmsRow(300, "MeasurementLatLabel", "Latitud:", latNames, 2, LatDeg, LatMin, LatSec, ComboNS, {"N", "S"});
    dmsRow(690, "MeasurementLonLabel", "Longitud:", lonNames, 3, LonDeg, LonMin, LonSec, ComboWE, {"E", "W"});
    formLabel(place, "MeasurementAltLabel", "Altitud:", {120, 1110, 1140, 255});
    Alt_Text = textBox(place, "Alt_Text", {1320, 1080, 1200, 315}, 14);
    formLabel(place, "Alt_Label", "mts", {2580, 1110, 600, 255});

    // Two OK buttons share one spot: PicOk1 shows the inactive image in both states, PicOk2 the
    // active one, and MeasurementNameField_Change shows just one of them.
    PicOk1 = new platform::gui::PictureButton(this, "PicOk(1)", pics::OkInactive, pics::OkInactive);
    PicOk2 =
        new platform::gui::PictureButton(this, "PicOk(2)", pics::OkActive, pics::pressed(pics::OkActive));
    PicCancel =
        new platform::gui::PictureButton(this, "PicCancel", pics::Cancel, pics::pressed(pics::Cancel));
    PicOk1->move(platform::gui::twipsPoint(4320, 4380));
    PicOk2->move(platform::gui::twipsPoint(4320, 4380));
    PicCancel->move(platform::gui::twipsPoint(5400, 4380));
    PicOk1->setToolTip("Aceptar");
    PicOk2->setToolTip("Aceptar");
    PicCancel->setToolTip("Cancelar");

    connect(MeasurementNameField, &QLineEdit::textChanged, this, [this] { MeasurementNameField_Change(); });
    connect(PicOk1, &platform::gui::PictureButton::activated, this, [this] { PicOk_Click(1); });
    // Only index 2 acts in PicOk_Click, so a click on PicOk1 is ignored.
    connect(PicOk2, &platform::gui::PictureButton::activated, this, [this] { PicOk_Click(2); });
    connect(PicCancel, &platform::gui::PictureButton::activated, this, [this] { PicCancel_Click(); });
    Form_Load();
}

void frmEditMeasurement::Form_Load() {
    // With Spanish kept, the constructor's captions and title stay.
    if (keepsSpanishTexts())
        return;
    setWindowTitle("Spectral Mesaurement information");
    setEnglishCaptions(*this, EnglishCaptions);
}

// Shows the window for a new session with defaults or for the current one from its header;
// IsNewSession then decides what OK commits.
void frmEditMeasurement::DisplayForm(bool isNew) {
    IsNewSession = isNew;
    // Position fields start at zero so that a value the checks below reject shows zeros, not an
    // earlier session's text.
    LatDeg->setText("00");
    LatMin->setText("00");
    LatSec->setText("00.0");
    ComboNS->setCurrentIndex(0);
    LonDeg->setText("00");
    LonMin->setText("00");
    LonSec->setText("00.0");
    ComboWE->setCurrentIndex(0);
    Alt_Text->setText("0");
    const SpectralDensity& s = spectralDensity();
    const SessionHeader& h = s.MeasurementHeader;
    if (isNew) {
        MeasurementNameField->setText("Sin Nombre");
        MeasurementCommentField->setText(QString::fromUtf8(DefaultComment.data(), DefaultComment.size()));
        // The creation time shown is now; commitNew stamps the header again when it saves.
        MeasurementTimeStampField->setText(
            QString::fromStdString(timeStampText(oleDateOf(platform::clock().localNow()), QLocale())));
        Combo_StartFreq->setCurrentIndex(0);
        // Entries 0 and 19 give a range of 88 to 108 MHz.
        Combo_StopFreq->setCurrentIndex(19);
    } else {
        // The name without its ".3Ds", which is what commitEdit compares to decide on a rename.
        MeasurementNameField->setText(QString::fromStdString(sessionNameOf(s.CurrentSessionName)));
        MeasurementCommentField->setText(QString::fromStdString(h.Comment));
        const auto showDms = [](double value, QLineEdit* deg, QLineEdit* min, QLineEdit* sec,
                                QComboBox* side) {
            // A value isAngle rejects leaves the zero fields.
            if (!isAngle(value))
                return;
            const DmsFields f = dmsFieldsOf(value);
            deg->setText(QString::fromStdString(f.degrees));
            min->setText(QString::fromStdString(f.minutes));
            sec->setText(QString::fromStdString(f.seconds));
            // Positive picks N or E, anything else S or W.
            side->setCurrentIndex(f.positive ? 0 : 1);
        };
        showDms(h.Latitude, LatDeg, LatMin, LatSec, ComboNS);
        showDms(h.Longitude, LonDeg, LonMin, LonSec, ComboWE);
        // An altitude that passes isAltitude is shown rounded to a whole number; otherwise "0"
        // stays.
        if (isAltitude(h.Altitude))
            Alt_Text->setText(QString::fromStdString(
                acquisitionsText(static_cast<std::int32_t>(std::lround(static_cast<double>(h.Altitude))))));
        // Stored MHz back to list entries, held within the 20 entries.
        Combo_StartFreq->setCurrentIndex(frequencyEntryOf(h.StartMHz, 88, 20));
        Combo_StopFreq->setCurrentIndex(frequencyEntryOf(h.StopMHz, 89, 20));
        MeasurementTimeStampField->setText(QString::fromStdString(timeStampText(h.CreatedAt, QLocale())));
    }
    // Sets which OK button shows for the name just filled in.
    MeasurementNameField_Change();
    show();
    raise();
    SetTopMost(*this, true);
}

void frmEditMeasurement::MeasurementNameField_Change() {
    // A name of only whitespace counts as blank, so the inactive OK shows.
    const bool blank = MeasurementNameField->text().trimmed().isEmpty();
    PicOk1->setVisible(blank);
    PicOk2->setVisible(!blank);
}

// Each message goes in the language the captions use.
void frmEditMeasurement::report(const std::string& spanish, const std::string& english) {
    platform::MessageBox(keepsSpanishTexts() ? spanish : english,
                         keepsSpanishTexts() ? "Atención!" : "Attention!");
}

void frmEditMeasurement::PicOk_Click(int index) {
    // Index 1 is the inactive OK and does nothing; with analyzer_ null nothing is done either.
    if (index != 2 || !analyzer_)
        return;
    // No session is created or edited while the analyzer acquires.
    if (analyzer_->acquiring()) {
        platform::MessageBox("Para poder comenzar un nuevo Archivo de Medición hay que primero detener el "
                             "Analizador (botón verde con símbolo de 'pausa')",
                             "Atención!", platform::Buttons::Ok, platform::IDOK, platform::Icon::Information);
        return;
    }
    const std::string name = cleanSessionName(MeasurementNameField->text().toStdString());
    // A name that cleans to nothing leaves the window open without a message.
    if (name.empty())
        return;
    // The field takes the cleaned name, which commitNew and commitEdit read back.
    MeasurementNameField->setText(QString::fromStdString(name));
    // The stop may equal the start: stop entry 3 (92 MHz) against start entry 5 (93 MHz) is
    // refused, stop entry 0 against start entry 1 (both 89 MHz) passes.
    if (Combo_StopFreq->currentIndex() + 89 < Combo_StartFreq->currentIndex() + 88) {
        report("La frecuencia final debe ser mayor o igual que la frecuencia de inicio.",
               "The end frequency must not lie below the start frequency.");
        return;
    }
    // A failed commit leaves the window open; the commit has already reported it or put the store
    // back.
    if (!(IsNewSession ? commitNew() : commitEdit()))
        return;
    // Only a new session starts acquiring at once; the flag and the analyzer are copied before
    // close(), and the QPointer is null if the analyzer has gone.
    QPointer<frmSpectrumAnalizer> analyzer = analyzer_;
    const bool startNow = IsNewSession;
    close();
    if (startNow && analyzer)
        analyzer->butStart_Click();
}

namespace {

// The editor's fields as a header, keeping what the editor does not show.
SessionHeader editedHeader(const frmEditMeasurement& form, const SessionHeader& current) {
    // Starts from the current header so what the editor does not show carries over; FormatVersion
    // is 1 on each save.
    SessionHeader h = current;
    h.FormatVersion = 1;
    h.Comment = form.MeasurementCommentField->text().toStdString();
    // South or west comes from the side list's text.
    const double lat = coordinateOf(form.LatDeg->text().toStdString(), form.LatMin->text().toStdString(),
                                    form.LatSec->text().toStdString(), form.ComboNS->currentText() == "S");
    const double lon = coordinateOf(form.LonDeg->text().toStdString(), form.LonMin->text().toStdString(),
                                    form.LonSec->text().toStdString(), form.ComboWE->currentText() == "W");
    // Altitude is the number Alt_Text starts with; positionOf may mark the position not available.
    const SessionPosition p = positionOf(lat, lon, leadingNumber(form.Alt_Text->text().toStdString()));
    h.Latitude = p.latitude;
    h.Longitude = p.longitude;
    h.Altitude = p.altitude;
    // MHz from the list entries, the inverse of frequencyEntryOf for whole values.
    h.StartMHz = static_cast<float>(form.Combo_StartFreq->currentIndex() + 88);
    h.StopMHz = static_cast<float>(form.Combo_StopFreq->currentIndex() + 89);
    return h;
}

} // namespace

// The store changes only once the new file is written; a failed save puts
// back the session that was current, so its next save keeps its own data.
bool frmEditMeasurement::commitNew() {
    SpectralDensity& s = spectralDensity();
    const auto name = s.UniqueSessionName(MeasurementNameField->text().toStdString());
    if (!name) {
        report("No hay un nombre libre de archivo para \"" + MeasurementNameField->text().toStdString() +
                   "\".",
               "There is no free file name for \"" + MeasurementNameField->text().toStdString() + "\".");
        return false;
    }
    SessionHeader header = editedHeader(*this, s.MeasurementHeader);
    // Only a new session gets a fresh CreatedAt; commitEdit keeps the old one.
    header.CreatedAt = oleDateOf(platform::clock().localNow());
    // Copies taken before anything changes, so a failed save can put back header, counts and name.
    const SessionHeader previousHeader = s.MeasurementHeader;
    DensityCounts previousTable = s.DensityTable;
    const std::string previousName = s.CurrentSessionName;
    s.MeasurementHeader = header;
    s.ResetDensity();
    s.CurrentSessionName = *name;
    if (!s.SaveSession(*name)) {
        s.MeasurementHeader = previousHeader;
        s.DensityTable = std::move(previousTable);
        s.CurrentSessionName = previousName;
        // The restored session is shown again after a failed save.
        s.ShowSessionInfo();
        return false;
    }
    // On success the list is refreshed, the new session selected and shown, and the view redrawn.
    s.ListSessions();
    s.SelectCurrentSession();
    s.ShowSessionInfo();
    analyzer_->ShowSpectrum_3D();
    return true;
}

// A rename saves under the new name first, then moves the spectrum file and
// only then deletes the old session file, so the session is on disk at
// every step.
bool frmEditMeasurement::commitEdit() {
    SpectralDensity& s = spectralDensity();
    const std::string typed = MeasurementNameField->text().toStdString();
    const std::string oldName = s.CurrentSessionName;
    // Compared without case: typing "test" for "Test.3Ds" is no rename, and the file keeps its old
    // name.
    const bool rename = QString::fromStdString(typed + ".3Ds")
                            .compare(QString::fromStdString(oldName), Qt::CaseInsensitive) != 0;
    // Without a rename the session is saved in place under its old name.
    std::string newName = oldName;
    if (rename) {
        const auto unique = s.UniqueSessionName(typed);
        if (!unique) {
            report("No hay un nombre libre de archivo para \"" + typed + "\".",
                   "There is no free file name for \"" + typed + "\".");
            return false;
        }
        newName = *unique;
    }
    const SessionHeader previousHeader = s.MeasurementHeader;
    // The header built from previousHeader keeps its CreatedAt.
    s.MeasurementHeader = editedHeader(*this, previousHeader);
    s.CurrentSessionName = newName;
    // A failed save puts back header and name; no file is moved or deleted.
    if (!s.SaveSession(newName)) {
        s.MeasurementHeader = previousHeader;
        s.CurrentSessionName = oldName;
        return false;
    }
    // With no old name there is no earlier file to move or delete.
    if (rename && !oldName.empty()) {
        const std::string oldSpectrum = s.pathIn(spectrumFileName(oldName));
        // The spectrum file is moved only if one exists; a failed move is reported, yet the old
        // session file is still deleted and the edit counts as done.
        if (fileExists(oldSpectrum) &&
            std::rename(oldSpectrum.c_str(), s.pathIn(spectrumFileName(newName)).c_str()) != 0)
            report("No se pudo renombrar el espectro \"" + spectrumFileName(oldName) + "\".",
                   "The spectrum \"" + spectrumFileName(oldName) + "\" could not be renamed.");
        std::remove(s.pathIn(oldName).c_str());
    }
    s.ListSessions();
    s.SelectCurrentSession();
    s.ShowSessionInfo();
    return true;
}

// Cancel changes nothing in the store; closing also deletes the window.
void frmEditMeasurement::PicCancel_Click() {
    close();
}
