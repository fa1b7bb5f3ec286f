// The session controls of the spectrum analyzer, the session editor and the
// span sweep dialog.
#include "analyzer/tools/tests/spectrum_analyzer_fixture.h"

#include "analyzer/main/spectrum_print_page.h"
#include "analyzer/tools/session_editor_window.h"
#include "analyzer/tools/span_sweep_dialog.h"
#include "platform/gui/picture_box.h"
#include "platform/gui/picture_button.h"
#include "platform/testing/captions_fit.h"
#include "platform/testing/fixed_local_time.h"
#include "platform/testing/poppler.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTimer>

#include <filesystem>
#include <limits>
#include <sstream>

namespace {

using platform::testing::boxOf;

// Shown when the user tries to pick another session in the combo while acquiring. Creating,
// editing and deleting use NewMessage instead.
const std::string ChooseMessage = "Para poder elegir otro Archivo de Medición hay que primero detener el "
                                  "Analizador (botón verde con símbolo de 'pausa')";
const std::string NewMessage = "Para poder comenzar un nuevo Archivo de Medición hay que primero detener el "
                               "Analizador (botón verde con símbolo de 'pausa')";

// Adds to the analyzer fixture the helpers these tests share: two sessions on disk, opening the
// session editor, filling in a position, and listing the Logs folder.
class SpectrumSessions : public SpectrumAnalyzerFixture {
protected:
    // Two sessions, "B.3Ds" current with a counted sweep and its spectrum.
    void openWithSessions(float version = 1.7f) {
        // startProgram reports failure through gtest assertions, which only leave that helper, so
        // the fatal state is checked here before anything is written.
        startProgram(version);
        if (HasFatalFailure())
            return;
        // B.3Ds is built directly so it can carry one acquisition and a single count at cell (7,
        // 20). Later tests use that count to check that the table survives edits and renames.
        writeSession("A.3Ds", 2);
        SpectralDensity maker(dir.path());
        maker.InitHeader();
        maker.MeasurementHeader.Acquisitions = 1;
        maker.DensityTable.at(7, 20) = 1;
        ASSERT_TRUE(maker.SaveSession("B.3Ds"));
        // A stored spectrum with the same first lines a full span run writes: 800, 25, 87.975,
        // then levels. This lets renames and deletes be seen to carry it along.
        dir.write("Logs/B.spc", "800\r\n 25\r\n87.975\r\n50\r\n\r\n");
        openWindow();
        // Every test built on this helper expects B.3Ds to be the open session.
        ASSERT_EQ(spectralDensity().CurrentSessionName, "B.3Ds");
    }
    // isNew picks between the Add and Edit buttons. The editor they open is reached only through
    // window->editor().
    frmEditMeasurement& editor(bool isNew) {
        if (isNew)
            window->picAddMeasurement_Click();
        else
            window->picEditMeasurement_Click();
        EXPECT_NE(window->editor(), nullptr);
        return *window->editor();
    }
    // Each array holds degrees, minutes, seconds and the hemisphere letter, in that order.
    void setPosition(frmEditMeasurement& e, const char* lat[4], const char* lon[4], const char* alt) {
        e.LatDeg->setText(lat[0]);
        e.LatMin->setText(lat[1]);
        e.LatSec->setText(lat[2]);
        e.ComboNS->setCurrentText(lat[3]);
        e.LonDeg->setText(lon[0]);
        e.LonMin->setText(lon[1]);
        e.LonSec->setText(lon[2]);
        e.ComboWE->setCurrentText(lon[3]);
        e.Alt_Text->setText(alt);
    }
    // Sorted so the comparisons do not depend on the order the directory returns.
    std::vector<std::string> sessionFiles() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.file("Logs")))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// butStart begins acquiring. While it runs, each of the four session actions is refused with a
// message.
TEST_F(SpectrumSessions, WhileAcquiringChoosingCreatingEditingAndDeletingAreRefused) {
    openWithSessions();
    window->butStart_Click();
    // The combo is pushed back to B.3Ds and the open session does not change.
    window->cboCurrentMeasurementFile->setCurrentIndex(0);
    EXPECT_EQ(window->cboCurrentMeasurementFile->currentText(), "B.3Ds");
    EXPECT_EQ(spectralDensity().CurrentSessionName, "B.3Ds");
    window->picAddMeasurement_Click();
    window->picEditMeasurement_Click();
    window->picDelMeasurement_Click(); // would send the counts into another session
    EXPECT_EQ(window->editor(), nullptr);
    // One prompt per refused action: the combo change, Add, Edit and Delete.
    ASSERT_EQ(prompts.seen.size(), 4u);
    EXPECT_EQ(prompts.seen[0].text, ChooseMessage);
    for (const auto& p : prompts.seen) {
        EXPECT_EQ(p.caption, "Atención!");
        EXPECT_EQ(p.buttons, platform::Buttons::Ok);
        EXPECT_EQ(p.icon, platform::Icon::Information);
    }
    for (std::size_t k = 1; k < 4; ++k)
        EXPECT_EQ(prompts.seen[k].text, NewMessage);
    // Nothing was written or removed in Logs.
    EXPECT_EQ(sessionFiles(), (std::vector<std::string>{"A.3Ds", "B.3Ds", "B.spc"}));
}

// Delete asks first. Cancel keeps both files and makes no driver call.
TEST_F(SpectrumSessions, DeleteAsksAndRemovesBothFilesOnOk) {
    openWithSessions();
    prompts.answers = {platform::IDCANCEL};
    window->picDelMeasurement_Click();
    ASSERT_EQ(prompts.seen.size(), 1u);
    EXPECT_EQ(prompts.seen[0].caption, "ATENCION!");
    EXPECT_EQ(prompts.seen[0].buttons, platform::Buttons::OkCancel);
    EXPECT_EQ(prompts.seen[0].icon, platform::Icon::None);
    EXPECT_EQ(prompts.seen[0].text,
              "Está seguro que desea borrar la sesión de mediciones 'B.3Ds' con todas las "
              "mediciones que ella incluye?");
    EXPECT_EQ(sessionFiles(), (std::vector<std::string>{"A.3Ds", "B.3Ds", "B.spc"}));
    EXPECT_TRUE(newCalls().empty());

    // OK removes B.3Ds together with its B.spc, makes A.3Ds the open session and shows the Pause
    // button.
    prompts.answers = {platform::IDOK};
    window->picDelMeasurement_Click();
    EXPECT_EQ(sessionFiles(), (std::vector<std::string>{"A.3Ds"}));
    EXPECT_EQ(spectralDensity().CurrentSessionName, "A.3Ds");
    // The driver calls made after OK, in this order.
    EXPECT_EQ(newCalls(), (std::vector<std::string>{"QM_Parar()", "QM_getHardwareVersion()"}));
    EXPECT_FALSE(window->butPause->isHidden());
}

// The editor takes its texts from the default locale at the moment it is built.
TEST_F(SpectrumSessions, TheEditorFollowsTheLanguageAndStaysOnTop) {
    openWithSessions();
    QLocale::setDefault(QLocale("en_US"));
    frmEditMeasurement& e = editor(true);
    // Title and labels are compared as the code writes them.
    EXPECT_EQ(e.windowTitle(), "Spectral Mesaurement information");
    EXPECT_EQ(e.findChild<QLabel*>("StartStopLabel")->text(), "Scan frequencies from:");
    EXPECT_TRUE(e.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(e.isVisible());
    // A new session's defaults: "Sin Nombre", a scan from 88.0 to 108.0, and 20 entries in the
    // stop list.
    EXPECT_EQ(e.MeasurementNameField->text(), "Sin Nombre");
    EXPECT_EQ(e.Combo_StartFreq->currentText(), "88.0");
    EXPECT_EQ(e.Combo_StopFreq->currentText(), "108.0");
    EXPECT_EQ(e.Combo_StopFreq->count(), 20);
    platform::testing::expectTextsFit(e);
    // Deleted outright, so the next editor(true) builds a fresh editor under the Spanish locale.
    delete &e;
    QLocale::setDefault(QLocale("es_ES"));
    platform::testing::expectTextsFit(editor(true));
    delete window->editor();
    QLocale::setDefault(QLocale("en_US"));
    frmEditMeasurement& english = editor(true);

    // A name of blanks counts as empty. PicOk1 is shown instead of PicOk2, and clicking it leaves
    // the editor open.
    english.MeasurementNameField->setText("   ");
    EXPECT_FALSE(english.PicOk1->isHidden());
    EXPECT_TRUE(english.PicOk2->isHidden());
    english.PicOk_Click(1);
    EXPECT_TRUE(english.isVisible());
    english.MeasurementNameField->setText("x");
    EXPECT_TRUE(english.PicOk1->isHidden());
    // Cancel deletes the editor later, so the deletes are flushed before checking it is gone. No
    // file changes.
    english.PicCancel_Click();
    flushDeletes();
    EXPECT_EQ(window->editor(), nullptr);
    EXPECT_EQ(sessionFiles(), (std::vector<std::string>{"A.3Ds", "B.3Ds", "B.spc"}));
}

// The name " A " is trimmed to "A". Since A.3Ds already exists, the new session is saved as "A
// (1).3Ds".
TEST_F(SpectrumSessions, ANewSessionIsSavedUnderAFreeNameAndStartsAcquiring) {
    openWithSessions();
    frmEditMeasurement& e = editor(true);
    e.MeasurementNameField->setText(" A ");
    const char* zero[4] = {"0", "0", "0.0", "N"};
    const char* zeroLon[4] = {"0", "0", "0.0", "E"};
    // An all-zero position counts as not given. Latitude, longitude and altitude are stored as
    // -777, and the window shows "No disponible".
    setPosition(e, zero, zeroLon, "0");
    e.PicOk_Click(2);
    const SpectralDensity& s = spectralDensity();
    EXPECT_EQ(s.CurrentSessionName, "A (1).3Ds");
    EXPECT_EQ(window->cboCurrentMeasurementFile->currentText(), "A (1).3Ds");
    // Saving a new session also starts acquiring, with Timer1 running.
    EXPECT_TRUE(s.AcquiringFlag);
    EXPECT_TRUE(window->Timer1->isActive());
    DensityCounts table;
    const auto h = readSession("A (1).3Ds", table);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->Latitude, -777);
    EXPECT_EQ(h->Longitude, -777);
    EXPECT_EQ(h->Altitude, -777);
    EXPECT_EQ(h->Acquisitions, 0);
    // A new session starts with an empty table and no acquisitions.
    EXPECT_EQ(table, DensityCounts());
    EXPECT_EQ(window->findChild<QLabel*>("MeasurementLatField")->text(), "No disponible");
}

TEST_F(SpectrumSessions, AnAnalyzerClosedWhileANewSessionStartsItClosesAfterTheStart) {
    openWithSessions(1.5f);
    // The main panels are hidden, so the test can check they come back once the analyzer has
    // closed.
    panels->hideMainPanels();
    frmEditMeasurement& e = editor(true);
    e.MeasurementNameField->setText("C");
    bool keptInside = false;
    // The close happens inside the driver's first QM_Normal call. The window must stay alive until
    // that call returns, then be deleted.
    fake.insideNext("QM_Normal", 1, [&] { // the Start's retune
        window->close();
        flushDeletes(); // as the driver's wait would
        keptInside = !window.isNull();
    });
    e.PicOk_Click(2);
    // The callback is removed before the final flush so it cannot fire again.
    fake.onCall(nullptr);
    flushDeletes();
    EXPECT_TRUE(keptInside);
    EXPECT_TRUE(window.isNull());
    EXPECT_FALSE(spectralDensity().AcquiringFlag);
    EXPECT_TRUE(logsHas("C.3Ds"));
    const auto calls = newCalls();
    // Closing during the start stops it before any sweep point is measured. The last driver call
    // is QM_Normal and the session file is still written.
    EXPECT_EQ(count(calls, "QM_Super("), 0);
    EXPECT_EQ(calls.back().rfind("QM_Normal(", 0), 0u) << calls.back();
    EXPECT_TRUE(panels->formB().isVisibleTo(panels.get()));
}

// " a/b:c " becomes "a_b_c": it is trimmed, and the slash and colon become underscores.
TEST_F(SpectrumSessions, NamesArePlainFileNamesAndPositionsRoundTrip) {
    openWithSessions();
    frmEditMeasurement& e = editor(true);
    e.MeasurementNameField->setText(" a/b:c ");
    const char* south[4] = {"34", "30", "0.0", "S"};
    const char* zeroLon[4] = {"0", "0", "0.0", "E"};
    // South 34 degrees 30 minutes is 34 + 30/60 = 34.5, stored negative as -34.5. Longitude 0 E
    // with a non-zero latitude is kept as 0, not -777.
    setPosition(e, south, zeroLon, "12");
    e.Combo_StartFreq->setCurrentText("98.0");
    e.Combo_StopFreq->setCurrentText("100.0");
    e.PicOk_Click(2);
    EXPECT_EQ(e.MeasurementNameField->text(), "a_b_c");
    // Acquiring is paused before the file is read.
    window->butPause_Click();
    DensityCounts table;
    const auto h = readSession("a_b_c.3Ds", table);
    ASSERT_TRUE(h);
    EXPECT_DOUBLE_EQ(h->Latitude, -34.5);
    EXPECT_EQ(h->Longitude, 0);
    EXPECT_EQ(h->Altitude, 12);
    EXPECT_EQ(h->StartMHz, 98);
    EXPECT_EQ(h->StopMHz, 100);
    flushDeletes();

    // Reopening shows the stored values again, with seconds in "00.0" form.
    frmEditMeasurement& again = editor(false);
    EXPECT_EQ(again.MeasurementNameField->text(), "a_b_c");
    EXPECT_EQ(again.LatDeg->text(), "34");
    EXPECT_EQ(again.LatMin->text(), "30");
    EXPECT_EQ(again.LatSec->text(), "00.0");
    EXPECT_EQ(again.ComboNS->currentText(), "S");
    EXPECT_EQ(again.Alt_Text->text(), "12");
    EXPECT_EQ(again.Combo_StartFreq->currentText(), "98.0");
    EXPECT_EQ(again.Combo_StopFreq->currentText(), "100.0");

    const char* zero[4] = {"0", "0", "0.0", "N"};
    // Latitude and longitude both zero are stored as -777 again, while the given altitude 12 is
    // kept.
    setPosition(again, zero, zeroLon, "12");
    again.PicOk_Click(2);
    const auto kept = readSession("a_b_c.3Ds", table);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Latitude, -777);
    EXPECT_EQ(kept->Altitude, 12);
}

// A name starting with a point is saved with an underscore instead. Sessions already on disk under
// such a name are still listed and opened.
TEST_F(SpectrumSessions, ANameBeginningWithAPointIsStoredVisibleAndOldHiddenOnesStillOpen) {
    startProgram(1.7f);
    writeSession(".old.3Ds", 5); // written under the former rule
    openWindow();
    // .old.3Ds is the only session, so it is at index 0, and opening it reads its five
    // acquisitions.
    EXPECT_EQ(window->cboCurrentMeasurementFile->findText(".old.3Ds"), 0);
    window->cboCurrentMeasurementFile->setCurrentIndex(0);
    EXPECT_EQ(spectralDensity().CurrentSessionName, ".old.3Ds");
    EXPECT_EQ(spectralDensity().MeasurementHeader.Acquisitions, 5);

    frmEditMeasurement& e = editor(true);
    e.MeasurementNameField->setText(".new");
    e.PicOk_Click(2);
    window->butPause_Click();
    EXPECT_EQ(e.MeasurementNameField->text().toStdString(), "_new");
    EXPECT_EQ(spectralDensity().CurrentSessionName, "_new.3Ds");
    EXPECT_EQ(sessionFiles(), (std::vector<std::string>{".old.3Ds", "_new.3Ds"}));
}

// NaN and out-of-range header values show as "Not available" in every header label, and the labels
// still fit.
TEST_F(SpectrumSessions, HeaderValuesNoLabelCanHoldShowAsNotAvailable) {
    QLocale::setDefault(QLocale("en_US"));
    startProgram(1.7f);
    SpectralDensity maker(dir.path());
    maker.InitHeader();
    maker.MeasurementHeader.Latitude = std::numeric_limits<double>::quiet_NaN();
    maker.MeasurementHeader.Longitude = 1e300;
    maker.MeasurementHeader.Altitude = 1e20f;
    maker.MeasurementHeader.StartMHz = std::numeric_limits<float>::quiet_NaN();
    maker.MeasurementHeader.StopMHz = -3e30f;
    ASSERT_TRUE(maker.SaveSession("Odd.3Ds"));
    openWindow();
    ASSERT_EQ(spectralDensity().CurrentSessionName, "Odd.3Ds");
    for (const char* field : {"MeasurementLatField", "MeasurementLonField", "MeasurementAltField",
                              "MeasurementStartFreqField", "MeasurementStopFreqField"})
        EXPECT_EQ(window->findChild<QLabel*>(field)->text().toStdString(), "Not available") << field;
    platform::testing::expectTextsFit(*window);

    // The editor falls back to zero degrees, minutes, seconds and altitude, and to the 88.0
    // default start. Degree boxes may show two or three zeros.
    frmEditMeasurement& e = editor(false);
    for (const QLineEdit* box : {e.LatDeg, e.LatMin, e.LonDeg, e.LonMin})
        EXPECT_TRUE(box->text() == "00" || box->text() == "000") << box->objectName().toStdString();
    EXPECT_EQ(e.LatSec->text(), "00.0");
    EXPECT_EQ(e.Alt_Text->text(), "0");
    EXPECT_EQ(e.Combo_StartFreq->currentText(), "88.0");
}

// Editing only the comment rewrites B.3Ds in place. The name shows without its extension, and the
// count, the table cell and the file list stay the same.
TEST_F(SpectrumSessions, ACommentEditKeepsNameTableAndCount) {
    openWithSessions();
    frmEditMeasurement& e = editor(false);
    EXPECT_EQ(e.MeasurementNameField->text(), "B");
    e.MeasurementCommentField->setText("otro");
    e.PicOk_Click(2);
    DensityCounts table;
    const auto h = readSession("B.3Ds", table);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->Comment, "otro");
    EXPECT_EQ(h->Acquisitions, 1);
    EXPECT_EQ(table.at(7, 20), 1);
    EXPECT_EQ(sessionFiles(), (std::vector<std::string>{"A.3Ds", "B.3Ds", "B.spc"}));
    // Editing an existing session does not start acquiring.
    EXPECT_FALSE(spectralDensity().AcquiringFlag);
    EXPECT_EQ(window->findChild<QLabel*>("MeasurementCommentField")->text(), "otro");
}

// A rename moves both B.3Ds and B.spc, and the spectrum's content goes with it.
TEST_F(SpectrumSessions, ARenameKeepsTheSessionOnDiskWithOrWithoutItsSpectrum) {
    openWithSessions();
    frmEditMeasurement& e = editor(false);
    e.MeasurementNameField->setText("C");
    e.PicOk_Click(2);
    EXPECT_EQ(sessionFiles(), (std::vector<std::string>{"A.3Ds", "C.3Ds", "C.spc"}));
    EXPECT_EQ(dir.read("Logs/C.spc").substr(0, 3), "800");
    flushDeletes();

    // Without a .spc file, a rename still moves the session and its table.
    std::filesystem::remove(dir.file("Logs/C.spc"));
    frmEditMeasurement& again = editor(false);
    again.MeasurementNameField->setText("D");
    again.PicOk_Click(2);
    EXPECT_EQ(sessionFiles(), (std::vector<std::string>{"A.3Ds", "D.3Ds"}));
    EXPECT_EQ(spectralDensity().CurrentSessionName, "D.3Ds");
    DensityCounts table;
    const auto h = readSession("D.3Ds", table);
    ASSERT_TRUE(h);
    EXPECT_EQ(table.at(7, 20), 1);
}

TEST_F(SpectrumSessions, AFailedSaveLeavesTheCurrentSessionAsItWas) {
    openWithSessions();
    // A plain file replaces the Logs folder, so no session can be written.
    std::filesystem::rename(dir.file("Logs"), dir.file("Kept"));
    dir.write("Logs", "a file where the folder was");
    frmEditMeasurement& e = editor(true);
    e.MeasurementNameField->setText("New");
    // A failed new-session save leaves the open session, its table and its count as they were. The
    // editor stays open.
    e.PicOk_Click(2);
    const SpectralDensity& s = spectralDensity();
    EXPECT_EQ(s.CurrentSessionName, "B.3Ds");
    EXPECT_EQ(s.DensityTable.at(7, 20), 1);
    EXPECT_EQ(s.MeasurementHeader.Acquisitions, 1);
    EXPECT_FALSE(s.AcquiringFlag);
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(prompts.seen.size(), 1u); // the failed write is reported

    // A failed rename in edit mode also keeps B.3Ds open, and does not blank the header comment.
    e.MeasurementNameField->setText("B2");
    e.IsNewSession = false;
    e.PicOk_Click(2);
    EXPECT_EQ(s.CurrentSessionName, "B.3Ds");
    EXPECT_NE(s.MeasurementHeader.Comment, "");
}

// A stop frequency below the start is refused with one prompt. The editor stays open and nothing
// is saved.
TEST_F(SpectrumSessions, AStopBelowTheStartIsRefused) {
    openWithSessions();
    frmEditMeasurement& e = editor(true);
    e.Combo_StartFreq->setCurrentText("107.0");
    e.Combo_StopFreq->setCurrentText("89.0");
    e.PicOk_Click(2);
    ASSERT_EQ(prompts.seen.size(), 1u);
    EXPECT_TRUE(e.isVisible());
    EXPECT_FALSE(spectralDensity().AcquiringFlag);
    EXPECT_EQ(sessionFiles(), (std::vector<std::string>{"A.3Ds", "B.3Ds", "B.spc"}));
}

// The page once took a view at the picture's own width and left, wider
// than the page: it ran off the paper in two pieces, cut by the empty side
// column, with the frame's light edges lost on the white paper.
TEST_F(SpectrumSessions, PrintHoldsTheViewAsShownWholeAndFramedOnThePaper) {
    openWithSessions();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A fixed local time makes the date on the print page known in advance.
    platform::testing::FixedLocalTime clock({2026, 12, 10, 9, 30, 0, 0});
    const QString pdfDir = QString::fromStdString(dir.file("pdf"));
    QDir().mkpath(pdfDir);
    // While this variable is set, printing writes PDF files into pdfDir.
    qputenv("QM40_PRINT_PDF", pdfDir.toUtf8());
    // Printing goes to the printer again however the test ends.
    const auto toPrinter = qScopeGuard([] { qunsetenv("QM40_PRINT_PDF"); });
    // Pixel tests for the pattern colours. painted means a channel spread above 100: yellow (255,
    // 255, 0) spreads 255 and counts; grey, white and black spread 0 and do not.
    const auto reds = [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; };
    const auto blues = [](QRgb c) { return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60; };
    const auto yellows = [](QRgb c) { return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 60; };
    const auto painted = [](QRgb c) {
        return std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)}) > 100;
    };
    constexpr int Band = 40; // pixels of the view at each end

    // The first pass checks the probability view. The second switches back to the zoom view.
    window->butSpecMode_Click(); // the probability view
    for (const bool zoom : {false, true}) {
        SCOPED_TRACE(zoom ? "zoom view" : "probability view");
        if (zoom)
            window->butSpecMode_Click();
        // Scrolled so the panel shows only a middle part of the picture.
        window->HScroll1->setValue(12);
        platform::gui::PictureBox& source = zoom ? *window->PictureZoom : *window->Picture3d;
        ASSERT_TRUE(source.isVisible());
        // Scrolled: the viewport shows a middle part
        // of the picture. That part blue with red
        // ends, the parts it hides yellow.
        const int shownLeft = -source.x();
        const int shownRight = window->Panel3D1->width() - source.x();
        ASSERT_GT(shownLeft, 0);
        ASSERT_LT(shownRight, source.width());
        // The picture's image is replaced by the pattern, so what the print keeps can be read from
        // its colours.
        QImage view(source.image().size(), QImage::Format_RGB32);
        view.fill(Qt::yellow);
        QPainter(&view).fillRect(QRect(shownLeft, 0, shownRight - shownLeft, view.height()), Qt::blue);
        QPainter(&view).fillRect(QRect(shownLeft, 0, Band, view.height()), Qt::red);
        QPainter(&view).fillRect(QRect(shownRight - Band, 0, Band, view.height()), Qt::red);
        source.setImage(view);

        // SSCommand1 fills the print page (Form6), with the date in Label2.
        window->SSCommand1_Click();
        Form6& page = panels->form6();
        EXPECT_EQ(page.Label2->text(), "Thursday 10, December 2026");
        // Old PDFs are removed so the one file found afterwards is this print's.
        for (const QString& old : QDir(pdfDir).entryList({"*.pdf"}, QDir::Files))
            QFile::remove(pdfDir + "/" + old);
        ASSERT_TRUE(page.SSCommand2_Click());
        flushDeletes();
        const QStringList pdfs = QDir(pdfDir).entryList({"*.pdf"}, QDir::Files);
        ASSERT_EQ(pdfs.size(), 1);
        // At 72 dots an inch: 20 twips a dot.
        const QImage paper = platform::testing::pdfPageImage(pdfDir + "/" + pdfs[0], 72, pdfDir + "/probe");
        ASSERT_FALSE(paper.isNull());

        // Below the heading and the logo, which end
        // 1065 twips down.
        const int headingEnd = 1140 / 20;
        // boxOf searches only the part of the page below the heading, and the result is moved back
        // into page coordinates.
        const auto below = [&](const std::function<bool(QRgb)>& wanted) {
            return boxOf(paper.copy(0, headingEnd, paper.width(), paper.height() - headingEnd), wanted)
                .translated(0, headingEnd);
        };
        const QRect picture = below(painted);
        ASSERT_FALSE(picture.isEmpty());
        // No yellow on paper means the parts hidden by the viewport were not printed.
        EXPECT_TRUE(below(yellows).isEmpty()) << "a part the viewport hides";
        // On the page, inside the paper: scaled down
        // to the room of the panel (10485 twips), with
        // the view's shape.
        EXPECT_GT(picture.left(), 0);
        EXPECT_LT(picture.right(), paper.width() - 6);
        EXPECT_LT(picture.bottom(), paper.height() - 6);
        // 10485 / 20 = 524 dots wide. The height-to-width ratio must match the view's height over
        // its shown width.
        EXPECT_NEAR(picture.width(), 10485 / 20, 2);
        EXPECT_NEAR(double(picture.height()) / picture.width(),
                    double(view.height()) / (shownRight - shownLeft), 0.01);
        // One piece: every row painted from end to
        // end, red at both ends.
        for (const int y : {picture.top() + 1, picture.center().y(), picture.bottom() - 1})
            for (int x = picture.left() + 1; x < picture.right(); ++x)
                ASSERT_TRUE(painted(paper.pixel(x, y))) << "gap at " << x << ", " << y;
        // The red box reaching both edges shows that both ends of the view were printed.
        const QRect ends = below(reds);
        EXPECT_LE(ends.left(), picture.left() + 1);
        EXPECT_GE(ends.right(), picture.right() - 1);
        EXPECT_TRUE(blues(paper.pixel(picture.center())));
        // The frame: a dark line all round, 60 twips
        // (3 dots) off the picture, white between.
        const auto frameAt = [&](QPoint from, QPoint step) {
            for (int d = 1; d <= 6; ++d)
                if (qGray(paper.pixel(from + d * step)) < 128)
                    return d;
            return 0;
        };
        const QPoint middle = picture.center();
        EXPECT_NEAR(frameAt({picture.left(), middle.y()}, {-1, 0}), 3, 1) << "left";
        EXPECT_NEAR(frameAt({picture.right(), middle.y()}, {1, 0}), 3, 1) << "right";
        EXPECT_NEAR(frameAt({middle.x(), picture.top()}, {0, -1}), 3, 1) << "top";
        EXPECT_NEAR(frameAt({middle.x(), picture.bottom()}, {0, 1}), 3, 1) << "bottom";
    }
}

// Splits on CR LF only, and keeps the piece after the last separator. For example, "a\r\n\r\n"
// gives {"a", "", ""}.
std::vector<std::string> crlfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (auto end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", at)) {
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    lines.push_back(text.substr(at));
    return lines;
}

// With acquiring off, the span run measures only one point (one QM_Super, after QM_Parar) and
// leaves B.spc untouched. Text2 starts at 25, the step stored in B.spc.
TEST_F(SpectrumSessions, ASpanRunWhilePausedMeasuresOnePointAndWritesNothing) {
    openWithSessions(1.5f);
    QPointer<frmSpectrumAnalizerSpan> span = new frmSpectrumAnalizerSpan(*panels, *window);
    EXPECT_EQ(span->Text2->text(), "25");
    platform::testing::expectTextsFit(*span);
    span->Command3D1_Click();
    const auto calls = newCalls();
    EXPECT_EQ(count(calls, "QM_Super("), 1);
    EXPECT_EQ(calls[2], "QM_Parar()");
    EXPECT_EQ(calls[3], "QM_Super(880)");
    EXPECT_EQ(count(calls, "QM_Normal("), 1);
    EXPECT_EQ(dir.read("Logs/B.spc"), "800\r\n 25\r\n87.975\r\n50\r\n\r\n");
    flushDeletes();
    EXPECT_TRUE(span.isNull());
}

// With acquiring on, the 800-point run writes its spectrum and counts as an acquisition, so the
// count goes from 1 to 2. The analyzer's own sweep loop runs next.
TEST_F(SpectrumSessions, AFullSpanRunWritesItsSpectrumAndHandsOverToTheSweeps) {
    openWithSessions(1.5f);
    fake.setLevel(47.5f);
    spectralDensity().AcquiringFlag = true;
    QPointer<frmSpectrumAnalizerSpan> span = new frmSpectrumAnalizerSpan(*panels, *window);
    bool loopRan = false;
    // The 801st QM_Super is the analyzer's first point after the span's 800. Pausing there ends
    // the test's run.
    fake.inside("QM_Super", 801, [&] { // the analyzer's first point
        loopRan = window->sweepLoopRunning();
        window->butPause_Click();
    });
    span->Command3D1_Click();
    EXPECT_TRUE(loopRan);
    const auto lines = crlfLines(dir.read("Logs/B.spc"));
    // Three header lines, 800 levels of 47 (from a level of 47.5), and a trailing empty line: 804
    // CR LF pairs in all, which give 805 pieces.
    ASSERT_EQ(lines.size(), 805u); // 804 lines ended by CR LF
    EXPECT_EQ(lines[0], "800");
    EXPECT_EQ(lines[1], "25");
    EXPECT_EQ(lines[2], "87.975");
    EXPECT_EQ(lines[3], "47");
    EXPECT_EQ(lines[802], "47");
    EXPECT_EQ(lines[803], "");
    EXPECT_EQ(lines[804], "");
    const SpectralDensity& s = spectralDensity();
    EXPECT_EQ(s.MeasurementHeader.Acquisitions, 2);
    // Each of the 800 columns, 0 to 799, gets one count in row 17. Column 800 gets none.
    EXPECT_EQ(s.DensityTable.at(0, 17), 1);
    EXPECT_EQ(s.DensityTable.at(799, 17), 1);
    EXPECT_EQ(s.DensityTable.at(800, 17), 0);
    const auto calls = newCalls();
    EXPECT_EQ(count(calls, "QM_Super(879.75"), 0);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "QM_Super(1079.75)"), calls.end());
    flushDeletes();
    EXPECT_TRUE(span.isNull());
}

// Cancel is clicked during the run's first QM_Parar. The dialog must survive until the run
// returns, and the run must end with QM_Normal before measuring any point.
TEST_F(SpectrumSessions, ACancelInsideTheSpanRunsSetUpEndsItBeforeItMeasures) {
    openWithSessions(1.5f);
    QPointer<frmSpectrumAnalizerSpan> span = new frmSpectrumAnalizerSpan(*panels, *window);
    span->show();
    bool keptInside = false;
    fake.insideNext("QM_Parar", 1, [&] {
        span->Command3D2->click();
        flushDeletes(); // as the driver's wait would
        keptInside = !span.isNull();
    });
    span->Command3D1_Click();
    fake.onCall(nullptr);
    flushDeletes();
    EXPECT_TRUE(keptInside);
    EXPECT_TRUE(span.isNull());
    const auto calls = newCalls();
    EXPECT_EQ(count(calls, "QM_Super("), 0);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().rfind("QM_Normal(", 0), 0u) << calls.back();
    EXPECT_TRUE(window->isVisible());
}

// Closing the analyzer at the 10th point ends the span run there. It still finishes with QM_Normal
// and does not write B.spc.
TEST_F(SpectrumSessions, TheAnalyzerClosedDuringASpanRunEndsItShort) {
    openWithSessions(1.5f);
    spectralDensity().AcquiringFlag = true;
    QPointer<frmSpectrumAnalizerSpan> span = new frmSpectrumAnalizerSpan(*panels, *window);
    const std::string before = dir.read("Logs/B.spc");
    fake.insideNext("QM_Super", 10, [&] {
        window->close();
        flushDeletes(); // as the driver's wait would
    });
    span->Command3D1_Click();
    fake.onCall(nullptr);
    flushDeletes();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(span.isNull());
    const auto calls = newCalls();
    EXPECT_EQ(count(calls, "QM_Super("), 10);
    EXPECT_EQ(calls.back().rfind("QM_Normal(", 0), 0u) << calls.back();
    EXPECT_EQ(dir.read("Logs/B.spc"), before);
}

// A Logs folder that cannot be made: the span run's spectrum and the
// sweeps after it fail alike, and each file is reported once.
TEST_F(SpectrumSessions, ASpanRunThatCannotWriteItsSpectrumReportsItOnceWithTheSweepsAfterIt) {
    openWithSessions(1.5f);
    std::filesystem::remove_all(dir.file("Logs"));
    dir.write("Logs", "a file where the folder should be");
    spectralDensity().AcquiringFlag = true;
    QPointer<frmSpectrumAnalizerSpan> span = new frmSpectrumAnalizerSpan(*panels, *window);
    // The span's 800 points, the analyzer's first sweep of 801, and a Pause
    // in its second.
    fake.insideNext("QM_Super", 800 + 801 + 1, [&] { window->butPause_Click(); });
    span->Command3D1_Click();
    fake.onCall(nullptr);
    EXPECT_EQ(spectralDensity().MeasurementHeader.Acquisitions, 3);
    std::vector<std::string> reported;
    for (const auto& p : prompts.seen)
        reported.push_back(p.text);
    // The two files fail repeatedly, but each is reported only once.
    ASSERT_EQ(reported.size(), 2u) << ::testing::PrintToString(reported);
    EXPECT_NE(reported[0].find("Logs/B.spc"), std::string::npos) << reported[0];
    EXPECT_NE(reported[1].find("Logs/B.3Ds"), std::string::npos) << reported[1];
}

// In demo mode the span run makes no driver call and only shows the analyzer again. The flag is
// cleared afterwards for the tests that follow.
TEST_F(SpectrumSessions, ADemoSpanRunOnlyReturnsToTheAnalyzer) {
    openWithSessions(1.5f);
    Module1.station().DemoFlag = "si";
    window->hide();
    QPointer<frmSpectrumAnalizerSpan> span = new frmSpectrumAnalizerSpan(*panels, *window);
    span->Command3D1_Click();
    EXPECT_TRUE(newCalls().empty());
    EXPECT_TRUE(window->isVisible());
    flushDeletes();
    EXPECT_TRUE(span.isNull());
    Module1.station().DemoFlag.clear();
}

} // namespace
