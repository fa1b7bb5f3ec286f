// The print pages Form6, Form7 and FormD1aP and the main screen's print,
// printed to PDF and read back with poppler's tools.
#include "analyzer/main/modulation_print_page.h"
#include "analyzer/main/response_print_page.h"
#include "analyzer/main/spectrum_print_page.h"
#include "analyzer/main/stereo_panel.h"
#include "analyzer/main/tests/fake_driver_control.h"
#include "analyzer/main/tests/startup_fixture.h"
#include "analyzer/main/tool_panel.h"
#include "analyzer/main/top_panel.h"
#include "analyzer/main/tuning_panel.h"
#include "platform/gui/chart_control.h"
#include "platform/gui/picture_box.h"
#include "platform/gui/picture_button.h"
#include "platform/gui/twips.h"
#include "platform/testing/captions_fit.h"
#include "platform/testing/poppler.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

namespace {

using platform::testing::boxOf;
using platform::testing::runTool;

// The PDF render does not keep the painted blue exact, so any pixel with strong blue and little
// red or green counts.
bool pureBlue(QRgb c) {
    return qBlue(c) > 230 && qRed(c) < 30 && qGreen(c) < 30;
}

// Twips at the 72 dots an inch the probes render at.
int dots(int twips) {
    // A twip is 1/1440 inch, so at 72 dots an inch one dot is 20 twips. Integer division
    // truncates, so 9285 twips gives 464 dots.
    return twips / 20;
}

// Each test prints into a pdf folder of its own under the fixture's directory, found through
// QM40_PRINT_PDF. The title text set here appears at the end of every page's title and header.
class PrintPages : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        pdfDir = QString::fromStdString(dir.path()) + "/pdf";
        QDir().mkpath(pdfDir);
        qputenv("QM40_PRINT_PDF", pdfDir.toUtf8());
        Module1.TitleText = "Sondrel";
    }
    void TearDown() override {
        // The variable belongs to the process, so it is removed before this test's folder goes
        // away.
        qunsetenv("QM40_PRINT_PDF");
        StartupFixture::TearDown();
    }

    QStringList pdfs() const { return QDir(pdfDir).entryList({"*.pdf"}, QDir::Files, QDir::Name); }
    QString pdfText(const QString& name) {
        // With -layout, pdftotext keeps the words of one printed line together, so a whole title
        // can be matched as one run. The "-" output sends the text to stdout.
        return runTool("pdftotext", {"-layout", pdfDir + "/" + name, "-"});
    }
    QImage pdfImage(const QString& name) {
        // Renders at 72 dots an inch, so dots() turns twip positions from the design into image
        // pixels.
        return platform::testing::pdfPageImage(pdfDir + "/" + name, 72, pdfDir + "/probe");
    }

    QString pdfDir;
};

// Gives the factory for a print page, the title and header prefixes the page should show, and the
// left edge of Picture2 in twips for each kind of brand.
struct Member {
    const char* name;
    std::function<PrintPage*()> make;
    const char* title;
    const char* header;
    int designLogoLeft;
    int makerLogoLeft;
};

const Member Members[] = {
    {"Form6", [] { return new Form6; }, "      FM Spectrum Analyzer", "   FM    Spectrum Analyzer", 7080,
     6800},
    {"Form7", [] { return new Form7; }, "      FM Frecuency Response", "   FM    Frecuency Response", 6720,
     5760},
    {"FormD1aP", [] { return new FormD1aP; }, "      Modulation Bandwidth Graph",
     "   FM    Modulation Bandwidth Graph", 6840, 6800},
};

// With "Quibex", Picture2 sits at makerLogoLeft and shows the same image as Picture4. With any
// other brand it sits at designLogoLeft and shows a different image. In both cases Picture4, Text2
// and Label1 stay hidden.
TEST_F(PrintPages, TitlesAndLogoFollowTheTitleAndTheBrand) {
    for (const Member& m : Members) {
        for (const char* brand : {"Quibex", "Pellar"}) {
            SCOPED_TRACE(std::string(m.name) + " " + brand);
            Module1.BrandName = brand;
            std::unique_ptr<PrintPage> page(m.make());
            EXPECT_EQ(page->objectName(), m.name);
            EXPECT_EQ(page->TitleLabel->text(), QString(m.title) + " Sondrel");
            EXPECT_EQ(page->Label2->text(), QString(m.header) + " Sondrel");
            const bool maker = std::string(brand) == "Quibex";
            EXPECT_EQ(page->Picture2->x(),
                      platform::gui::twipsToPixels(maker ? m.makerLogoLeft : m.designLogoLeft));
            EXPECT_EQ(page->Picture2->pixmap().toImage() == page->Picture4->pixmap().toImage(), maker);
            EXPECT_TRUE(page->Picture4->isHidden());
            EXPECT_TRUE(page->Text2->isHidden());
            EXPECT_TRUE(page->Label1->isHidden());
            page->showPage();
            platform::testing::expectTextsFit(*page);
        }
    }
}

TEST_F(PrintPages, PrintPrintsThePageAsShownAndUnloadsIt) {
    makeWindows();
    Form6* page = &panels->form6();
    // The picture is filled with the pure blue, so boxOf can find its bounds on the rendered page.
    page->Picture1->setForeColor(Qt::blue);
    page->Picture1->fillBox({0, 0}, {page->Picture1->scaleWidth(), page->Picture1->scaleHeight()});
    page->Label2->setText("RADIO UNO  98.1 mhz  Saturday 12, December 2026");
    page->showPage();
    page->Text1->setText("abc");
    QPointer<Form6> printed(page);
    page->SSCommand2->click();
    // The unload is a deferred delete. Flushing the posted DeferredDelete events lets the QPointer
    // turn null if the page was destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(printed) << "the page is unloaded";
    EXPECT_TRUE(prompts.seen.empty());

    ASSERT_EQ(pdfs().size(), 1);
    const QString text = pdfText(pdfs()[0]);
    EXPECT_TRUE(text.contains("abc")) << text.toStdString();
    EXPECT_TRUE(text.contains("FM Spectrum Analyzer Sondrel")) << text.toStdString();
    EXPECT_TRUE(text.contains("RADIO UNO") && text.contains("98.1 mhz")) << text.toStdString();
    // The comment label and the two buttons are part of the shown page but must not appear in the
    // print.
    for (const char* hidden : {"Comment", "Print", "Cancel"})
        EXPECT_FALSE(text.contains(hidden)) << hidden;
    const QImage image = pdfImage(pdfs()[0]);
    EXPECT_GT(image.width(), image.height()) << "landscape";
    // The picture at its own size: 9285 x 6130 twips, its top 1260 below the
    // page's, on a white page.
    const QRect picture = boxOf(image, pureBlue);
    EXPECT_NEAR(picture.width(), dots(9285), 2);
    EXPECT_NEAR(picture.height(), dots(6130), 2);
    // The sample is taken 6 dots to the left of the picture and 30 dots above it, outside the
    // picture's box.
    const QRgb background = image.pixel(picture.left() - dots(120), picture.top() - dots(600));
    EXPECT_EQ(background, qRgb(255, 255, 255));

    // Reopened, it is a fresh page.
    Form6& again = panels->form6();
    EXPECT_EQ(again.Text1->text(), "");
    EXPECT_EQ(again.Label2->text(), "   FM    Spectrum Analyzer Sondrel");
}

// The spectrum analyzer's view and the stored spectrum share the page,
// which Cancel keeps: each shows its own layout.
TEST_F(PrintPages, Form6TakesAViewFittedAndThenASpectrumWithItsValues) {
    makeWindows();
    Form6& page = panels->form6();
    const QRect panelDesign = page.Panel3D1->geometry();
    const QRect pictureDesign = page.Picture1->geometry();
    // The image is twice the room's width, so it is scaled by half to 699 x 190, keeping its
    // shape. The panel then grows to 8 pixels more than the picture each way.
    QImage wide(1398, 380, QImage::Format_RGB32); // twice the room's width
    wide.fill(Qt::blue);
    page.showView("VIEW", wide);
    EXPECT_TRUE(page.Picture1B->isHidden());
    EXPECT_EQ(page.Picture1->size(), QSize(699, 190));
    EXPECT_EQ(page.Panel3D1->geometry(), QRect(panelDesign.topLeft(), QSize(707, 198)));
    EXPECT_EQ(page.Picture1->image().pixelColor(698, 189), QColor(Qt::blue));
    QImage small(200, 100, QImage::Format_RGB32);
    small.fill(Qt::red);
    page.showView("VIEW", small);
    EXPECT_EQ(page.Picture1->size(), QSize(200, 100)) << "no larger than it is";
    // Cancel leaves the same page in place for the spectrum that follows.
    page.SSCommand1->click();

    platform::gui::PictureBox spectrum(nullptr, "Picture1");
    spectrum.setGeometry(pictureDesign.translated(4, 0));
    platform::gui::PictureBox values(nullptr, "Picture2");
    values.resize(page.Picture1B->size());
    // The page takes the spectrum box's own geometry, including the 4-pixel shift. The panel goes
    // back to its design size and the values box Picture1B is shown.
    page.showSpectrum("SPECTRUM", spectrum, &values);
    EXPECT_FALSE(page.Picture1B->isHidden());
    EXPECT_EQ(page.Panel3D1->geometry(), panelDesign);
    EXPECT_EQ(page.Picture1->geometry(), pictureDesign.translated(4, 0));
}

TEST_F(PrintPages, Form7PrintsItsChartAndComment) {
    makeWindows();
    Form7& page = panels->form7();
    platform::gui::ChartControl& chart = *page.Graph1;
    // Rows 1 to 8 hold 11 to 18 on a 0 to 30 scale in the blue series, so the bars are the only
    // pure-blue ink on the page.
    chart.setValueRange(0, 30);
    chart.setSeriesColor(1, Qt::blue);
    const char* const labels[] = {"50", "100", "400", "1k", "3k", "7.5k", "10k", "15k"};
    for (int r = 1; r <= 8; ++r) {
        chart.setRow(r);
        chart.setData(QString::number(10 + r));
        chart.setRowLabel(labels[r - 1]);
    }
    page.Label2->setText("RADIO UNO  98.1 mhz");
    page.showPage();
    page.Text1->setText("after the new limiter");
    page.SSCommand2->click();
    ASSERT_EQ(pdfs().size(), 1);
    const QString text = pdfText(pdfs()[0]);
    for (const char* shown :
         {"after the new limiter", "FM Frecuency Response Sondrel", "RADIO UNO", "15k", "dB", "hz"})
        EXPECT_TRUE(text.contains(shown)) << shown << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Comment"));
    // The tallest bar, row 8, stands in the chart's frame.
    const QRect bars = boxOf(pdfImage(pdfs()[0]), pureBlue);
    ASSERT_FALSE(bars.isEmpty());
    // The bars must lie between dots(2040) = 102 and dots(9735) + dots(1440) = 486 + 72 = 558
    // dots.
    EXPECT_GE(bars.left(), dots(2040));
    EXPECT_LE(bars.right(), dots(2040 + 7695) + dots(1440));
}

TEST_F(PrintPages, CancelHidesThePageAndKeepsItsContent) {
    makeWindows();
    FormD1aP& page = panels->formD1aP();
    page.Picture1->fillBox({0, 0}, {600, 600});
    page.Label2->setText("HEADER");
    page.showPage();
    page.Text1->setText("keep");
    page.SSCommand1->click();
    EXPECT_TRUE(page.isHidden());
    FormD1aP& again = panels->formD1aP();
    EXPECT_EQ(&again, &page);
    again.showPage();
    EXPECT_EQ(again.Text1->text(), "keep");
    EXPECT_EQ(again.Label2->text(), "HEADER");
    // Picture1 was filled without setting a colour, and the black is still there after Cancel and
    // the second show.
    EXPECT_EQ(again.Picture1->image().pixelColor(5, 5), QColor(Qt::black));
    again.close();
    // close() follows the Cancel path: the page is only hidden, and form7-style reuse keeps the
    // same instance.
    EXPECT_TRUE(again.isHidden()) << "the window manager's close is a Cancel";
    EXPECT_EQ(&panels->formD1aP(), &page);
    EXPECT_TRUE(pdfs().isEmpty());
}

TEST_F(PrintPages, ThePanelDragsThePage) {
    makeWindows();
    Form6& page = panels->form6();
    page.move(100, 50);
    page.showPage();
    const auto moveOver = [&](QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent move(QEvent::MouseMove, at, page.SSPanel1->mapToGlobal(at), Qt::NoButton, buttons,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(page.SSPanel1, &move);
    };
    // The first two moves carry no button, so they only record points. The dragged move is
    // measured from the last one, (70, 45), so (90, 65) moves the page by (20, 20), from (100, 50)
    // to (120, 70).
    moveOver({40, 40}, Qt::NoButton);
    moveOver({70, 45}, Qt::NoButton);
    EXPECT_EQ(page.pos(), QPoint(100, 50)) << "a move without a button only remembers the point";
    moveOver({90, 65}, Qt::LeftButton);
    EXPECT_EQ(page.pos(), QPoint(120, 70));
}

// A failed print once unloaded the page as if printed: the comment was lost.
TEST_F(PrintPages, AFailedPrintIsReportedAndKeepsThePage) {
    makeWindows();
    // The folder does not exist, so writing the PDF fails and SSCommand2_Click returns false.
    qputenv("QM40_PRINT_PDF", (pdfDir + "/missing/folder").toUtf8());
    Form6& page = panels->form6();
    page.showPage();
    page.Text1->setText("abc");
    QPointer<Form6> kept(&page);
    EXPECT_FALSE(page.SSCommand2_Click());
    // Flushes deferred deletes so that an unload scheduled by the failed print would show as a
    // null pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(kept);
    ASSERT_EQ(prompts.seen.size(), 1u);
    EXPECT_TRUE(QString::fromStdString(prompts.seen[0].text).contains("missing/folder"));
    // After the failure the page is back in its editable look: the comment box and its label are
    // shown, and Picture2 has its box frame, as before printing.
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(page.Text1->text(), "abc");
    EXPECT_FALSE(page.Text1->isHidden());
    EXPECT_FALSE(page.Label9->isHidden());
    EXPECT_TRUE(page.Text2->isHidden());
    EXPECT_TRUE(page.Label1->isHidden());
    EXPECT_FALSE(page.SSCommand2->isHidden());
    EXPECT_EQ(page.Picture2->frameShape(), QFrame::Box);
}

// The settings and preset files are written before start(). Slot 5 holds "RADIO UNO" at field 981,
// and the test waits for the first tune before printing.
class MainPrint : public PrintPages {
protected:
    void startPanels() {
        dir.write("qm-40.dat", "5\r\n0\r\n0\r\n1\r\n0\r\n1\r\n0\r\n0\r\n");
        dir.write("virtual.dat", virtualDat({{5, {"RADIO UNO", "981"}}}));
        fake.setHardwareVersion(1.7f);
        start();
        ASSERT_TRUE(firstTuneDone());
    }
    FakeDriver fake;
};

// The print once cleared the clipboard, waited on it without bound, and cut
// 500 x 1800 twips off the panels.
TEST_F(MainPrint, PrintsTheLogoAndTheWholePanelsOnALandscapePage) {
    startPanels();
    // The print must leave the user's clipboard text as it finds it.
    QApplication::clipboard()->setText("the user's text");
    platform::gui::PictureButton* print = panels->form1().Image9;
    QTest::mousePress(print, Qt::LeftButton);
    // The button shows "MinA" while pressed and "MinN" after release, and printing happens on the
    // release.
    EXPECT_EQ(print->picture(), "MinA");
    QTest::mouseRelease(print, Qt::LeftButton);
    EXPECT_EQ(print->picture(), "MinN");
    EXPECT_EQ(QApplication::clipboard()->text(), "the user's text");
    EXPECT_TRUE(prompts.seen.empty());
    // The main print takes its logo from form6's Picture2, as the expected logo box below shows,
    // yet that page is not shown.
    EXPECT_TRUE(panels->form6().isHidden());

    ASSERT_EQ(pdfs().size(), 1);
    const QImage image = pdfImage(pdfs()[0]);
    EXPECT_GT(image.width(), image.height()) << "landscape";
    // Two blocks of ink: the logo, and below a white gap the panels. The
    // panels stand 500 twips right of and 1800 below the printable corner,
    // the logo 500 and 100, each at its own size.
    const auto inked = [](QRgb c) { return qGray(c) < 250; };
    const QRect all = boxOf(image, inked);
    // The scan moves down from the top ink to the first row with no ink, which splits the logo
    // above from the panels below.
    int gap = all.top();
    while (gap < all.bottom() && !boxOf(image.copy(0, gap, image.width(), 1), inked).isEmpty())
        ++gap;
    const QRect logo = boxOf(image.copy(0, 0, image.width(), gap), inked);
    const QRect panelsBox =
        boxOf(image.copy(0, gap, image.width(), image.height() - gap), inked).translated(0, gap);
    int height = 0;
    // The four panels are stacked, so the printed height is the sum of their heights, while the
    // width is form1's alone.
    for (const QWidget* w : std::initializer_list<const QWidget*>{&panels->form1(), &panels->formB(),
                                                                  &panels->formC(), &panels->formD()})
        height += w->height();
    // At their own size, or a little smaller with the same shape where the
    // page is too short for them.
    const double ownWidth = dots(panels->form1().width() * 15);
    const double ownHeight = dots(height * 15);
    EXPECT_LE(panelsBox.width(), ownWidth + 2);
    EXPECT_GT(panelsBox.width(), 0.95 * ownWidth);
    // Any shrinking must use one factor for both width and height, within 1%.
    EXPECT_NEAR(panelsBox.width() / ownWidth, panelsBox.height() / ownHeight, 0.01);
    // The panels' known offset of 500 x 1800 twips, which is 25 x 90 dots, is taken away to find
    // the printable corner.
    const QPoint corner = panelsBox.topLeft() - QPoint(dots(500), dots(1800));
    const QImage picture = panels->form6().Picture2->pixmap().toImage();
    // Only opaque, non-white pixels of the logo are inked in the print, so the expected box starts
    // at their bounds inside the pixmap, shifted by 500 x 100 twips from the corner.
    const QRect ink = boxOf(picture, [](QRgb c) { return qAlpha(c) > 128 && qGray(c) < 250; });
    const QRect expected(corner + QPoint(dots(500 + ink.left() * 15), dots(100 + ink.top() * 15)),
                         QSize(dots(ink.width() * 15), dots(ink.height() * 15)));
    EXPECT_NEAR(logo.left(), expected.left(), 2);
    EXPECT_NEAR(logo.top(), expected.top(), 2);
    EXPECT_NEAR(logo.width(), expected.width(), 3);
    EXPECT_NEAR(logo.height(), expected.height(), 3);
    EXPECT_GE(corner.x(), 0);
    EXPECT_GE(corner.y(), 0);
}

TEST_F(MainPrint, AFailedPrintIsReported) {
    startPanels();
    qputenv("QM40_PRINT_PDF", (pdfDir + "/missing/folder").toUtf8());
    // Calls the release handler directly, with no mouse press, so only the failed print is tested.
    panels->form1().Image9_MouseUp();
    ASSERT_EQ(prompts.seen.size(), 1u);
    EXPECT_TRUE(QString::fromStdString(prompts.seen[0].text).contains("missing/folder"));
}

} // namespace
