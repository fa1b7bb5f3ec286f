// The zoom spectrum run and the stored-spectrum view against the fake
// driver, after the program's start-up has tuned the preset's station.
#include "analyzer/main/panel_stack.h"
#include "analyzer/main/spectrum_print_page.h"
#include "analyzer/main/top_panel.h"
#include "analyzer/main/tuning_panel.h"
#include "analyzer/tools/modulation_bandwidth_window.h"
#include "analyzer/tools/stored_spectrum_window.h"
#include "analyzer/tools/tests/tool_fixture.h"
#include "analyzer/tools/zoom_run.h"
#include "analyzer/tools/zoom_run_dialog.h"
#include "platform/gui/picture_box.h"
#include "platform/pump.h"
#include "platform/testing/captions_fit.h"
#include "platform/testing/poppler.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

TEST(ZoomSpectrumFormat, EntriesStepsPointsAndLevels) {
    // Points come from span and step: the widest entry spans " 1000" at step 100, and 2 × 1000 /
    // 100 + 1 gives 21.
    const int points[] = {17, 25, 29, 21, 25, 33, 21};
    const char* steps[] = {"25", "25", "25", "50", "50", "50", "100"};
    for (std::size_t i = 0; i < zoom_run::SpanEntries.size(); ++i) {
        const QString& entry = zoom_run::SpanEntries[i];
        const QString step = zoom_run::stepTextOf(entry);
        EXPECT_EQ(step, steps[i]) << entry.toStdString();
        EXPECT_EQ(zoom_run::pointsOf(2 * zoom_run::spanTextOf(entry).trimmed().toDouble(), step.toDouble()),
                  points[i])
            << entry.toStdString();
    }
    EXPECT_EQ(zoom_run::spanTextOf(zoom_run::SpanEntries[6]), " 1000");
    // The stored level is 60 minus the measured level, rounded and clamped to 0..50: 60 - 40.4 =
    // 19.6 becomes 20, 62 becomes 0, and 5 becomes 50 instead of 55.
    EXPECT_EQ(zoom_run::relativeLevel(40.4, 60), 20);
    EXPECT_EQ(zoom_run::relativeLevel(62, 60), 0);
    EXPECT_EQ(zoom_run::relativeLevel(5, 60), 50);
    // A file holds the point count, the step, the 98.275 line and one level per line, every line
    // ending in CRLF, followed by an empty line.
    EXPECT_EQ(zoom_run::fileText(2, "25", 98.275, {20, 0}), "2\r\n25\r\n98.275\r\n20\r\n0\r\n\r\n");
}

TEST(ZoomSpectrumFormat, OnlyFilesTheViewCanDrawAreRead) {
    // The third level, 60, reads back as 50, the same ceiling that relativeLevel keeps.
    const auto good = zoom_run::parse("3\r\n50\r\n98.4\r\n7\r\n0\r\n60\r\n\r\n");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->levels, (std::vector<int>{7, 0, 50}));
    // A file whose count promises more levels than it carries is still accepted, with the levels
    // it has.
    const auto shortFile = zoom_run::parse("17\r\n25\r\n98.275\r\n4\r\n5\r\n");
    ASSERT_TRUE(shortFile);
    EXPECT_EQ(shortFile->levels.size(), 2u);
    // Each of these is refused: an empty file, a count of 0 or 102, a count that is not a number,
    // a step of 30 (not one of the entries' steps), and a file with no third line.
    for (const char* bad : {"", "0\r\n25\r\n98\r\n", "102\r\n25\r\n98\r\n", "x\r\n25\r\n98\r\n",
                            "17\r\n30\r\n98\r\n", "17\r\n25\r\n"})
        EXPECT_FALSE(zoom_run::parse(bad)) << bad;
}

class ZoomSpectrum : public ToolFixture {
protected:
    void startAt(const char* code) { startTuned(code); }
    // Deleting any dialog and view left loaded keeps them from reaching the next test.
    void TearDown() override {
        delete Form_NewSpectro::loaded();
        delete Form_D1::loaded();
        ToolFixture::TearDown();
    }
    std::vector<std::string> newCalls() { return fake.newCalls(); }
    // The posted deletes are flushed so that a dialog the run closed is already gone when the test
    // checks loaded().
    void run() {
        Form_NewSpectro& dialog = Form_NewSpectro::load(*panels);
        dialog.Command3D1_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::vector<QString> column() {
        std::vector<QString> texts;
        for (const auto& t : Form_D1::loaded()->Picture2->texts())
            texts.push_back(t.text);
        return texts;
    }
};

// Station 985 is swept in 17 steps of 25 kHz, from QM_Super(983) to 987. The fake returns 40.4 at
// every point, so each side point stores 20 while the ninth point, the carrier, stores 0.
TEST_F(ZoomSpectrum, TheFirstEntryMeasures17PointsAndStoresThem) {
    startAt("985");
    fake.setLevel(40.4f);
    run();
    const auto supers = only(newCalls(), "QM_Super(");
    ASSERT_EQ(supers.size(), 17u);
    EXPECT_EQ(supers.front(), "QM_Super(983)");
    EXPECT_EQ(supers[1], "QM_Super(983.25)");
    EXPECT_EQ(supers[8], "QM_Super(985)");
    EXPECT_EQ(supers.back(), "QM_Super(987)");
    std::string expected = "17\r\n25\r\n98.275\r\n";
    for (int i = 1; i <= 17; ++i)
        expected += i == 9 ? "0\r\n" : "20\r\n";
    EXPECT_EQ(dir.read("0985.spc"), expected + "\r\n");
    EXPECT_EQ(Form_D1::loaded()->Command3D2->text(), "Ok");
    EXPECT_EQ(Form_NewSpectro::loaded(), nullptr);
}

// Choosing entry 6 sets the step text to 100 before the run starts.
TEST_F(ZoomSpectrum, TheWidestEntryStepsBy100AndHalfStepsNameTheirFile) {
    startAt("1015");
    Form_NewSpectro& dialog = Form_NewSpectro::load(*panels);
    dialog.Combo1->setCurrentIndex(6);
    EXPECT_EQ(dialog.Text_Step->text(), "100");
    run();
    EXPECT_EQ(only(newCalls(), "QM_Super(").size(), 21u);
    EXPECT_TRUE(dir.read("1015.spc").starts_with("21\r\n100\r\n"));
}

// The file name pads the integer part to four digits and keeps the half: 0981.5.spc.
TEST_F(ZoomSpectrum, AHalfStepStationNamesItsFileWithTheHalf) {
    startAt("9815");
    EXPECT_EQ(Module1.station().Frequency, "981.5");
    run();
    EXPECT_TRUE(std::filesystem::exists(dir.file("0981.5.spc")));
}

// With DemoFlag "si", the run makes no driver call and writes no file.
TEST_F(ZoomSpectrum, DemoModeMeasuresAndWritesNothing) {
    startAt("985");
    Module1.station().DemoFlag = "si";
    run();
    EXPECT_TRUE(newCalls().empty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("0985.spc")));
}

TEST_F(ZoomSpectrum, TheViewDrawsTheStoredFileWithItsValueColumn) {
    startAt("985");
    // The first stored level is 31 and the other sixteen are 0.
    std::string file = "17\r\n25\r\n98.275\r\n31\r\n";
    for (int i = 2; i <= 17; ++i)
        file += "0\r\n";
    dir.write("0985.spc", file + "\r\n");
    Form_D1& view = Form_D1::load(*panels);
    const auto texts = column();
    // The column holds one "Values:" header, 17 offset labels (-200 through F0 to 200 in 25 kHz
    // steps) and 17 values.
    ASSERT_EQ(texts.size(), 1u + 17 + 17);
    EXPECT_EQ(texts[0], "Values:");
    EXPECT_EQ(texts[1], "-200:");
    EXPECT_EQ(texts[9], "  F0");
    EXPECT_EQ(texts[10], " 25:");
    EXPECT_EQ(texts[17], " 200:");
    // A stored level of 31 shows as -31, while a stored 0 shows as plain 0.
    EXPECT_EQ(texts[18], "-31");
    EXPECT_EQ(texts[19], "0");
    // The centre bar stands in red; the others in the trace colour.
    const QImage image = view.Picture1->image();
    bool red = false;
    for (int y = 0; y < image.height() && !red; ++y)
        for (int x = 0; x < image.width() && !red; ++x)
            red = image.pixelColor(x, y) == QColor(255, 0, 0);
    EXPECT_TRUE(red);
}

TEST_F(ZoomSpectrum, NoFileDrawsAnEmptyGraphAndNoColumn) {
    startAt("985");
    // A count of 500 fails parsing, so the view draws no column at all.
    dir.write("0985.spc", "500\r\n25\r\n98\r\n");
    Form_D1::load(*panels);
    EXPECT_TRUE(column().empty());
}

TEST_F(ZoomSpectrum, TheViewsButtonsWaitForTheRun) {
    startAt("985");
    int newRuns = 0;
    // During the fifth measured point, the view's Cancel reads "Wait". Cancel, New and the
    // bandwidth button all do nothing: no new dialog is shown, the view stays, and all 17 points
    // are still measured.
    fake.inside("QM_Super", 5, [&] {
        Form_D1* view = Form_D1::loaded();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->Command3D2->text(), "Wait");
        view->Command3D2_Click();
        view->Command3D1_Click();
        view->SSCommand2_Click();
        newRuns = Form_NewSpectro::loaded() && Form_NewSpectro::loaded()->isVisible();
    });
    run();
    EXPECT_EQ(newRuns, 0);
    Form_D1* view = Form_D1::loaded();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(only(newCalls(), "QM_Super(").size(), 17u);

    // The main panels are hidden first, so the check below shows that Cancel itself brings formB
    // back.
    panels->hideMainPanels();
    view->Command3D2_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Form_D1::loaded(), nullptr);
    EXPECT_TRUE(panels->formB().isVisibleTo(panels.get()));
}

// The desktop's close is not the view's Cancel: it waits, with the view out
// of sight, for the run, which measures and stores all its points, and then
// takes the view away.
TEST_F(ZoomSpectrum, TheViewsDesktopCloseWaitsForTheRunAndCloses) {
    startAt("985");
    panels->hideMainPanels();
    bool heldOutOfSight = false;
    // The close lands in the middle of the run, so the view is only hidden and is kept until the
    // run has stored its file.
    fake.inside("QM_Super", 5, [&] {
        Form_D1::loaded()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        heldOutOfSight = Form_D1::loaded() && !Form_D1::loaded()->isVisible();
    });
    run();
    EXPECT_TRUE(heldOutOfSight);
    EXPECT_EQ(only(newCalls(), "QM_Super(").size(), 17u);
    EXPECT_TRUE(std::filesystem::exists(dir.file("0985.spc")));
    EXPECT_EQ(Form_D1::loaded(), nullptr);
    EXPECT_EQ(Form_NewSpectro::loaded(), nullptr);
    EXPECT_TRUE(panels->formB().isVisibleTo(panels.get()));
}

// The system asks the program to end (a signal) during the run, whose view
// holds its close until the run ends: the run ends after the point it measures, stores
// nothing, and the program switches off.
TEST_F(ZoomSpectrum, TheProgramsCloseEndsTheRunAndSwitchesOff) {
    startAt("985");
    panels->hideMainPanels();
    // The close request arrives during the fifth point, and the five points measured before the
    // switch-off are exactly the ones that reach the fake.
    fake.inside("QM_Super", 5, [&] { panels->requestClose(); });
    run();
    ASSERT_TRUE(QTest::qWaitFor([] { return platform::quitRequested(); }, 1000));
    // Commands only: the tuning panel's display timer reads the driver while the test waits.
    // The run's set-up and retune to L/R, five points, and the switch-off,
    // with no retune between them that the switch-off would only stop.
    EXPECT_EQ(fake.newCommands(),
              (std::vector<std::string>{"QM_Parar()", "QM_getHardwareVersion()", "QM_Parar()",
                                        "QM_Normal(985, 0, 0, 0, 0)", "QM_Parar()", "QM_Super(983)",
                                        "QM_Super(983.25)", "QM_Super(983.5)", "QM_Super(983.75)",
                                        "QM_Super(984)", "QM_Parar()", "QM_Terminate()"}));
    // A run cut short by the program's close writes no file.
    EXPECT_FALSE(std::filesystem::exists(dir.file("0985.spc")));
}

TEST_F(ZoomSpectrum, ACancelInsideTheRunsSetUpEndsItAndASecondRunIsRefused) {
    // What reaches the unit after the Cancel: the rest of the call it landed
    // in and, when the unit was left stopped, one retune. The station was
    // measured in L+R mode; the run would have taken L/R.
    const std::string keptMode = "QM_Normal(985, 0, 1, 0, 0)";
    const std::string runMode = "QM_Normal(985, 0, 0, 0, 0)";
    struct Case {
        const char* function;
        int nth; // of the function's calls from the click on
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"QM_Data", 1, {"QM_Parar()", "QM_getHardwareVersion()", "QM_Parar()", keptMode}},
        {"QM_Parar", 1, {"QM_getHardwareVersion()", "QM_Parar()", keptMode}},
        {"QM_getHardwareVersion", 1, {"QM_Parar()", keptMode}},
        // Inside the run's own retune to L/R.
        {"QM_Parar", 2, {runMode}},
        {"QM_Normal", 1, {}},
        // The stop before the first point.
        {"QM_Parar", 3, {"QM_Parar()", runMode}},
    };
    // Each case reopens the dialog from formB and cancels it during the nth call to the named
    // function. After the run returns, the dialog is gone and the view stays visible with no file
    // written.
    startAt("985");
    for (const Case& c : cases) {
        const std::string name = std::string(c.function) + " " + std::to_string(c.nth);
        panels->formB().Image2_MouseDown();
        Form_NewSpectro& dialog = Form_NewSpectro::load(*panels);
        dialog.show();
        QPointer<Form_NewSpectro> alive(&dialog);
        bool keptInside = false;
        fake.insideNext(c.function, c.nth, [&] {
            // Reading the calls here throws away everything recorded so far, so newCommands below
            // lists only what follows the Cancel.
            fake.newCalls();
            dialog.Command3D1_Click(); // refused: no run inside the run
            dialog.Command3D2->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // Cancel cannot delete the dialog while the run is still on the stack; the dialog goes
            // only after the click returns.
            keptInside = !alive.isNull();
        });
        dialog.Command3D1_Click();
        // Clearing the hook keeps it from firing in the next case.
        fake.onCall(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(keptInside) << name;
        EXPECT_TRUE(alive.isNull()) << name;
        EXPECT_EQ(fake.newCommands(), c.after) << name;
        ASSERT_NE(Form_D1::loaded(), nullptr) << name;
        EXPECT_TRUE(Form_D1::loaded()->isVisible()) << name;
        EXPECT_FALSE(std::filesystem::exists(dir.file("0985.spc"))) << name;
    }
    // On a fresh run, a second start clicked during the first QM_Normal is refused, and the run
    // still measures its 17 points.
    fake.insideNext("QM_Normal", 1, [&] { Form_NewSpectro::loaded()->Command3D1_Click(); });
    run();
    fake.onCall(nullptr);
    EXPECT_EQ(only(newCalls(), "QM_Super(").size(), 17u);
}

TEST_F(ZoomSpectrum, AViewClosedInsideTheBandwidthGraphsLoadTakesTheGraphWithIt) {
    startAt("985");
    Form_D1& view = Form_D1::load(*panels);
    view.show();
    QPointer<Form_D1> alive(&view);
    panels->hideMainPanels();
    bool keptInside = false;
    // The view is closed during the bandwidth graph's first QM_Parar. The view survives until the
    // load returns; then both the view and the graph are gone, form1 is shown again, and the unit
    // is finally retuned with QM_Normal.
    fake.insideNext("QM_Parar", 1, [&] {
        view.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        keptInside = !alive.isNull();
    });
    view.SSCommand2_Click();
    fake.onCall(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(keptInside);
    EXPECT_TRUE(alive.isNull());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(dynamic_cast<FormD1a*>(w), nullptr);
    EXPECT_TRUE(panels->form1().isVisibleTo(panels.get()));
    EXPECT_EQ(fake.newCommands().back().rfind("QM_Normal(", 0), 0u);
}

TEST_F(ZoomSpectrum, ModBandwidthOpensAtTheViewsPlace) {
    startAt("985");
    Form_D1& view = Form_D1::load(*panels);
    // The bandwidth graph takes the view's position, and the view hides while the graph is open.
    view.move(123, 45);
    view.show();
    view.SSCommand2_Click();
    FormD1a* bandwidth = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = dynamic_cast<FormD1a*>(w))
            bandwidth = f;
    ASSERT_NE(bandwidth, nullptr);
    EXPECT_EQ(bandwidth->pos(), QPoint(123, 45));
    EXPECT_FALSE(view.isVisible());
    panels->hideMainPanels();
    bandwidth->Command3D2_Click();
    EXPECT_TRUE(panels->form1().isVisibleTo(panels.get()));
}

TEST_F(ZoomSpectrum, AFailedWriteIsReportedAndNotCalledOk) {
    startAt("985");
    // A directory sitting at the file's path makes the write fail. Cancel then keeps the text
    // "&Cancel" instead of "Ok", and the single prompt names the file.
    std::filesystem::create_directory(dir.file("0985.spc"));
    run();
    EXPECT_EQ(Form_D1::loaded()->Command3D2->text(), "&Cancel");
    ASSERT_EQ(prompts.seen.size(), 1u);
    EXPECT_NE(prompts.seen[0].text.find("0985.spc"), std::string::npos);
}

} // namespace

namespace {

TEST_F(ZoomSpectrum, CaptionsOfTheThreeWindowsFit) {
    startAt("985");
    Form_D1& view = Form_D1::load(*panels);
    platform::testing::expectTextsFit(view);
    platform::testing::expectTextsFit(Form_NewSpectro::load(*panels));
    FormD1a bandwidth(*panels);
    platform::testing::expectTextsFit(bandwidth);
}

} // namespace

namespace {

TEST_F(ZoomSpectrum, PrintModeHandsBothPicturesToTheSpectrumPage) {
    // The English locale and the fixed Today fix the words and numbers of the date in Label2.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    startAt("1015");
    Module1.station().StationName = "RADIO";
    fake.setLevel(40);
    run();
    Form_D1& view = *Form_D1::loaded();
    view.Today = [] { return QDate(2026, 12, 10); };
    view.SSCommand1_Click();
    Form6& page = panels->form6();
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(page.Label2->text(), "RADIO  101.5 mhz  Thursday 10, December 2026");
    EXPECT_EQ(page.Picture1->image(), view.Picture1->image());
    // Picture1B may be larger than Picture2, so only its top-left area of Picture2's size is
    // compared.
    EXPECT_EQ(page.Picture1B->image().copy(QRect(QPoint(), view.Picture2->image().size())),
              view.Picture2->image());
    EXPECT_EQ(page.Picture1->x(), view.Picture1->x());
    EXPECT_EQ(page.Picture1->width(), view.Picture1->width());

    // With QM40_PRINT_PDF set, printing writes a PDF into the test directory, and the variable is
    // removed again straight after the print.
    qputenv("QM40_PRINT_PDF", QByteArray::fromStdString(dir.path()));
    EXPECT_TRUE(page.SSCommand2_Click());
    qunsetenv("QM40_PRINT_PDF");
    const QString text = platform::testing::pdfText(dir.path());
    // Either one or two spaces between the name and the frequency are accepted in the text pulled
    // from the PDF.
    EXPECT_TRUE(text.contains("RADIO 101.5 mhz") || text.contains("RADIO  101.5 mhz")) << text.toStdString();
    // Both pictures went with the page: the graph's red centre bar is on it.
    const QString pdf = QDir(QString::fromStdString(dir.path()))
                            .filePath(QDir(QString::fromStdString(dir.path())).entryList({"*.pdf"}).value(0));
    const QImage printed = platform::testing::pdfPageImage(pdf, 40, QString::fromStdString(dir.file("page")));
    int red = 0;
    for (int y = 0; y < printed.height(); ++y)
        for (int x = 0; x < printed.width(); ++x) {
            const QRgb c = printed.pixel(x, y);
            // A pixel counts as red only when it is strongly red and low in green and blue, so
            // faint edges of the rendering are not counted.
            red += qRed(c) > 220 && qGreen(c) < 60 && qBlue(c) < 60;
        }
    EXPECT_GT(red, 20);
}

} // namespace
