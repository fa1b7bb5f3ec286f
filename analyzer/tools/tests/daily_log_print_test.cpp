// The day's printable document on the log print preview, read from its
// display list, and the preview window's buttons.
#include "analyzer/main/panel_stack.h"
#include "analyzer/tools/daily_log_preview.h"
#include "analyzer/tools/daily_log_print.h"
#include "analyzer/tools/daily_log_window.h"
#include "platform/gui/print_preview.h"
#include "platform/testing/poppler.h"
#include "platform/testing/scripted_prompts.h"
#include "platform/testing/temp_dir.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <unistd.h>

using platform::gui::PrintPreview;

namespace {

// Each case runs with a fresh temporary folder as the working directory, so that relative names
// such as "20261210.log" and the station ".dat" files are read from there. Module1 is reset and
// given a title, a brand and an FM preset before anything reads it, and prompts go to a scripted
// sink that records them in `prompts.seen`.
class DailyLogPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old working directory is saved so TearDown can return to it before the temporary
        // folder is removed.
        ASSERT_NE(getcwd(previousDir_, sizeof previousDir_), nullptr);
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        // Module1 is global state, so it is reset here; otherwise one case's station or brand
        // would leak into the next.
        Module1 = Module1State{};
        Module1.TitleText = "Sondrel";
        Module1.BrandName = "Pellar";
        // The preset's frequency text appears in the title as "98.15 mhz", and the same text names
        // the stored-measurements file "0981.5.dat" that later cases write.
        Module1.station().Band = "FM";
        Module1.station().StationName = "RADIO";
        Module1.station().FrequencyText = "981.5";
        // Prompts are routed to `prompts` rather than a dialog, so a failure shows up as an entry
        // in `prompts.seen` that a case can count.
        platform::setPromptSink(&prompts);
        panels = std::make_unique<PanelStack>();
    }
    void TearDown() override {
        // Both windows are deleted before the panels they were built on; deleting a null `window`
        // is harmless when a case never called analyse.
        delete window;
        delete Form4::loaded();
        panels.reset();
        platform::setPromptSink(nullptr);
        // Later cases must not print into this case's folder, so the PDF target is cleared.
        qunsetenv("QM40_PRINT_PDF");
        // EXPECT rather than ASSERT lets the rest of teardown run even if the directory change
        // fails.
        EXPECT_EQ(chdir(previousDir_), 0);
    }
    // Analyses the day of `text` as 20261210.
    Form4& analyse(const std::string& text) {
        // The file name supplies the day, which the title and text then show as 20261210.
        dir.write("20261210.log", text);
        window = new Form_D4A(*panels);
        // Form_Load reads the day and leaves a preview loaded, which is returned.
        window->Form_Load();
        return *Form4::loaded();
    }
    // The display list is read from whichever preview is loaded at the moment of the call, so
    // after SSCommand3_Click rebuilds the document, the helpers below see the new one.
    const std::vector<PrintPreview::Item>& items() { return Form4::loaded()->ViewPro1->items(); }
    std::vector<PrintPreview::Text> texts() {
        std::vector<PrintPreview::Text> out;
        for (const auto& item : items())
            if (const auto* t = std::get_if<PrintPreview::Text>(&item))
                out.push_back(*t);
        return out;
    }
    // Returns the first text in drawing order that begins with `start`, or nullopt if none does.
    std::optional<PrintPreview::Text> textStarting(const QString& start) {
        for (const auto& t : texts())
            if (t.text.startsWith(start))
                return t;
        return std::nullopt;
    }
    // The last polyline of each series, in drawing order.
    std::vector<PrintPreview::Polyline> seriesLines() {
        std::vector<PrintPreview::Polyline> lines;
        for (const auto& item : items())
            if (const auto* p = std::get_if<PrintPreview::Polyline>(&item)) {
                // A polyline of one point starts a new series. A longer one replaces that series'
                // last entry, so a 24-hour day leaves each series at its fullest, 24-point
                // polyline.
                if (p->points.size() == 1)
                    lines.push_back(*p);
                else
                    lines.back() = *p;
            }
        return lines;
    }

    platform::testing::TempDir dir;
    platform::testing::ScriptedPrompts prompts;
    std::unique_ptr<PanelStack> panels;
    Form_D4A* window = nullptr;

private:
    // getcwd fills this buffer and fails rather than truncating if the path is longer.
    char previousDir_[4096];
};

// Out-of-range values are clamped to the panel's edges. For series 0, both 150 and 200 land on
// 900, the top, and both 25 and 10 land on 4000, the bottom.
TEST(DailyLogPrintPoints, SeriesValuesLandOnTheirPanels) {
    const struct {
        int series;
        double value;
        int y;
    } cases[] = {{0, 150, 900},  {0, 200, 900},     {0, 25, 4000}, {0, 10, 4000},
                 {4, 2.5, 2450}, {1, -12.3, 12400}, {2, 0, 11066}, {1, 10, 9732},
                 {3, 45, 6300},  {5, 300, 4790},    {6, 10, 7600}, {7, 0, 9600}};
    for (const auto& c : cases)
        EXPECT_EQ(seriesPointY(c.series, c.value), c.y) << c.series << " " << c.value;
    // strText puts a blank before a value that is not negative and keeps the minus sign otherwise,
    // so the widths match: " 98.15" and "-3".
    EXPECT_EQ(strText(98.15), " 98.15");
    EXPECT_EQ(strText(-3), "-3");
}

TEST_F(DailyLogPrintTest, TheDocumentCarriesTitlePanelsAndEightFullSeries) {
    std::string day;
    for (int h = 0; h < 24; ++h)
        day += std::to_string(h) + " 150 -12.3 0 45 2.5 3 0 1 2 \r\n";
    analyse(day);

    const auto title = textStarting("Sondrel On-Air");
    ASSERT_TRUE(title);
    // The title is the module's title, the station name and the frequency, separated by three
    // blanks, then the day taken from the file name.
    EXPECT_EQ(title->text, "Sondrel On-Air Performance Log:   RADIO  98.15 mhz   20261210");
    EXPECT_EQ(title->at, QPoint(5300, 200));
    EXPECT_TRUE(textStarting("Modulation"));
    EXPECT_EQ(textStarting("25   50")->angle, 900);

    const auto lines = seriesLines();
    ASSERT_EQ(lines.size(), 8u);
    for (const auto& line : lines)
        EXPECT_EQ(line.points.size(), 24);
    // Hour 0 sits at x 550 and hour 23 at 10233, which is (10233 - 550) / 23 = 421 per hour.
    EXPECT_EQ(lines[0].points[0], QPoint(550, 900));    // modulation 150
    EXPECT_EQ(lines[0].points[23], QPoint(10233, 900)); // hour 23
    EXPECT_EQ(lines[1].points[5].y(), 12400);           // left level -12.3
    EXPECT_EQ(lines[3].points[0].y(), 6300);            // phase 45
    EXPECT_EQ(lines[4].points[0].y(), 2450);            // power 2.5
    // The first series is drawn in red at width 70 and the third in blue at width 50.
    EXPECT_EQ(lines[0].color, QColor(255, 0, 0));
    EXPECT_EQ(lines[0].width, 70);
    EXPECT_EQ(lines[2].color, QColor(0, 0, 255));
    EXPECT_EQ(lines[2].width, 50);
}

TEST_F(DailyLogPrintTest, EveryDocumentDrawsItsFramesAndGridInBlack) {
    // A day without values: every series lies on its panel's bottom edge.
    Form4& preview = analyse("");
    // The document is rebuilt after one whose last series used a red pen, so this shows the pen is
    // set back to black for the frames and grid.
    preview.SSCommand3_Click(); // a second document, after one that ended in a red series
    QStringList penColours;
    for (const auto& item : items()) {
        if (const auto* line = std::get_if<PrintPreview::Line>(&item))
            penColours << line->color.name();
        else if (const auto* box = std::get_if<PrintPreview::Box>(&item))
            penColours << box->color.name();
    }
    // The count fixes how many frame and grid strokes are drawn; 4 * 22 matches 22 hour lines
    // drawn in four places.
    EXPECT_EQ(penColours.size(), 4 + 4 * 22 + 4 + 1 + 1 + 2);
    // Once duplicates are removed, a single "#000000" left means every stroke was black.
    penColours.removeDuplicates();
    EXPECT_EQ(penColours, QStringList{"#000000"});
    // Across the middle of panel 1 (900 to 4000) only its grid is drawn.
    constexpr double Scale = 0.1;
    // The page is painted at one tenth of its size, so one pixel covers 10 document units.
    QImage page(qRound(PrintPreview::PageWidth * Scale), qRound(PrintPreview::PageHeight * Scale),
                QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        preview.ViewPro1->paintDocument(painter, Scale);
    }
    // Document coordinates are shifted by 720 before scaling, as the x range below is too. For
    // example, (720 + 2500) * 0.1 gives row 322, which crosses panel 1 between its edges at 900
    // and 4000.
    const int y = qRound((720 + 2500) * Scale);
    int dark = 0, reddish = 0;
    for (int x = qRound((720 + 550) * Scale); x <= qRound((720 + 10200) * Scale); ++x) {
        const QRgb c = page.pixel(x, y);
        // A dark pixel is one where all three channels are under 96. A reddish pixel is one where
        // red is over 160 and green under 96, which is where a red series line would show.
        dark += qRed(c) < 96 && qGreen(c) < 96 && qBlue(c) < 96;
        reddish += qRed(c) > 160 && qGreen(c) < 96;
    }
    // The count is at least 22 rather than exactly 22, because a line can cover more than one
    // pixel at this scale.
    EXPECT_GE(dark, 22); // the 22 hour lines
    EXPECT_EQ(reddish, 0);
}

TEST_F(DailyLogPrintTest, TheTitleStandsClearOfThePanelTitlesOnThePrintedPage) {
    // With QM40_PRINT_PDF set, printing writes a PDF into this folder, which the case then reads
    // back with poppler.
    qputenv("QM40_PRINT_PDF", QByteArray::fromStdString(dir.path()));
    // A longer station name widens the title, which makes any collision with the panel titles more
    // likely.
    Module1.station().StationName = "RADIO UNO";
    Form4& preview = analyse("5 98 -3 -4 10 2 3 0 1 0 \r\n");
    ASSERT_TRUE(preview.SSCommand2_Click());
    const QStringList pdfs = QDir(QString::fromStdString(dir.path())).entryList({"*.pdf"});
    ASSERT_EQ(pdfs.size(), 1);
    const auto page =
        platform::testing::pdfFirstPage(QString::fromStdString(dir.file(pdfs[0].toStdString())));
    std::vector<platform::testing::PdfWord> title, others;
    bool inTitle = false;
    // The words from the title's first word through the day, both included, count as the title.
    // Every other word goes into `others`, and the flag turns off only after the day has been
    // added.
    for (const auto& word : page.words) {
        if (word.text == "Sondrel")
            inTitle = true;
        (inTitle ? title : others).push_back(word);
        if (word.text == "20261210")
            inTitle = false;
    }
    ASSERT_FALSE(title.empty());
    EXPECT_EQ(title.back().text, "20261210") << "the day ends the title";
    for (const auto& t : title) {
        EXPECT_TRUE(QRectF(QPointF(0, 0), page.size).contains(t.box)) << t.text.toStdString();
        for (const auto& o : others)
            EXPECT_FALSE(t.box.intersects(o.box))
                << t.text.toStdString() << " under " << o.text.toStdString();
    }
}

TEST_F(DailyLogPrintTest, TheTitleAndTheStoredMeasurementsFollowTheTunedFrequency) {
    dir.write("0990.dat", std::string(15, '\n') + "E16\r\n");
    const struct {
        const char* name;
        const char* tuned;  // the last retune's; empty before any
        const char* preset; // the recalled preset's; empty without one
        const char* title;
        const char* error; // line 16 of the tuned frequency's file
    } cases[] = {
        {"RADIO", "", "981.5", "RADIO  98.15 mhz", "19Khz Error: "},
        {"", "875", "", "  87.5 mhz", "19Khz Error: "},       // no preset recalled
        {"", "990", "981.5", "  99 mhz", "19Khz Error: E16"}, // tuned by hand after a recall: no name
    };
    // All three cases share one preview: the first builds it and the later ones rebuild it with
    // SSCommand3_Click. This shows that the title and stored values are read again from Module1 on
    // every rebuild.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Module1.station().StationName = c.name;
        Module1.station().Frequency = c.tuned;
        Module1.station().FrequencyText = c.preset;
        // In the first case nothing is tuned and there is no "0981.5.dat", so the error label
        // stays empty. In the third, the hand-tuned 990 wins over the recalled preset and picks
        // "0990.dat".
        if (!Form4::loaded())
            analyse("");
        else
            Form4::loaded()->SSCommand3_Click();
        ASSERT_TRUE(textStarting("Sondrel On-Air"));
        EXPECT_EQ(textStarting("Sondrel On-Air")->text.toStdString(),
                  std::string("Sondrel On-Air Performance Log:   ") + c.title + "   20261210");
        EXPECT_EQ(textStarting("19Khz Error")->text.toStdString(), c.error);
    }
}

TEST_F(DailyLogPrintTest, StoredMeasurementsComeFromTheTunedStationsFile) {
    std::string stored;
    for (int n = 1; n <= 24; ++n)
        stored += "L" + std::to_string(n) + "\r\n";
    dir.write("0981.5.dat", stored);
    analyse("3 1 2 3 4 5 6 7 8 9 \r\n");
    const auto field = textStarting("Field Intensity: ");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text, "Field Intensity: L24");
    // The stored measurements sit on one row at y 12700, with the field intensity at x 1500 and
    // the 19 kHz error at x 7500.
    EXPECT_EQ(field->at, QPoint(1500, 12700));
    EXPECT_EQ(textStarting("19Khz Error: ")->text, "19Khz Error: L16");
    EXPECT_EQ(textStarting("19Khz Error: ")->at, QPoint(7500, 12700));
}

TEST_F(DailyLogPrintTest, MissingOrShortStationFilesGiveTheLabels) {
    // With no station file at all, every stored label is drawn with nothing after its colon.
    analyse("");
    EXPECT_EQ(textStarting("Field Intensity")->text, "Field Intensity: ");

    std::string shortFile;
    for (int n = 1; n <= 20; ++n)
        shortFile += "S" + std::to_string(n) + "\r\n";
    dir.write("0981.5.dat", shortFile);
    Form4::loaded()->SSCommand3_Click();
    EXPECT_EQ(textStarting("Field Intensity")->text, "Field Intensity: ");
    EXPECT_EQ(textStarting("19Khz Error")->text, "19Khz Error: S16");
    EXPECT_EQ(textStarting("Channel Separation R-L")->text, "Channel Separation R-L: ");
}

TEST_F(DailyLogPrintTest, TheCommentReachesTheDocumentThroughSet) {
    Form4& preview = analyse("1 1 1 1 1 1 1 1 1 1 \r\n");
    // Texts are counted at the comment's position, so the check does not depend on the comment's
    // wording.
    const auto countComment = [&] {
        int n = 0;
        for (const auto& t : texts())
            n += t.at == QPoint(1500, 13700);
        return n;
    };
    EXPECT_EQ(countComment(), 0); // an empty comment draws nothing
    preview.Text1->setText("Transmitter B on air");
    // Typing in Text1 does not redraw anything; the comment enters the document only when
    // SSCommand3_Click rebuilds it.
    EXPECT_EQ(countComment(), 0);
    preview.SSCommand3_Click();
    ASSERT_TRUE(textStarting("Transmitter B"));
    EXPECT_EQ(textStarting("Transmitter B")->at, QPoint(1500, 13700));
}

TEST_F(DailyLogPrintTest, ZoomBarSetsThePagesScale) {
    Form4& preview = analyse("");
    // The preview opens at zoom 55.
    EXPECT_EQ(preview.ViewPro1->zoom(), 55);
    preview.hscZoom->setValue(40);
    // The page image is PageWidth times zoom / 100, divided by 15; at zoom 40 that is PageWidth *
    // 0.40 / 15.
    EXPECT_EQ(preview.ViewPro1->pageImage().width(), qRound(PrintPreview::PageWidth * 0.40 / 15));
    preview.hscZoom->setValue(200);
    EXPECT_EQ(preview.ViewPro1->pageImage().width(), qRound(PrintPreview::PageWidth * 2.0 / 15));
}

TEST_F(DailyLogPrintTest, PrintSendsOnePageAndUnloadsThePreview) {
    qputenv("QM40_PRINT_PDF", QByteArray::fromStdString(dir.path()));
    Form4& preview = analyse("5 98 -3 -4 10 2 3 0 1 0 \r\n");
    preview.Text1->setText("kept");
    preview.hscZoom->setValue(100);
    // SSCommand1_Click is the window's "Print Mode" button, and it leaves the existing preview on
    // screen.
    window->SSCommand1_Click();
    EXPECT_TRUE(preview.isVisible());
    ASSERT_TRUE(preview.SSCommand2_Click());
    // The preview unloads through a deferred delete, so posted deletions are run before checking
    // that no preview is loaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Form4::loaded(), nullptr);

    const QStringList pdfs = QDir(QString::fromStdString(dir.path())).entryList({"*.pdf"});
    ASSERT_EQ(pdfs.size(), 1);
    const QString pdf = QString::fromStdString(dir.file(pdfs[0].toStdString()));
    QProcess info;
    // pdfinfo and pdftotext are run as external processes from the poppler utilities, and they
    // must be on the PATH.
    info.start("pdfinfo", {pdf});
    info.waitForFinished();
    EXPECT_TRUE(info.readAllStandardOutput().contains("Pages:           1"));
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    text.waitForFinished();
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* part : {"On-Air Performance Log", "Modulation", "RF Power", "Left Level"})
        EXPECT_TRUE(out.contains(part)) << part << "\n" << out.toStdString();

    // The reopened preview is built anew: it has an empty list, no comment and zoom 55, and keeps
    // nothing of the "kept" comment or the zoom of 100 set above.
    window->SSCommand1_Click(); // "Print Mode" again: a fresh, empty preview
    Form4* fresh = Form4::loaded();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->ViewPro1->items().empty());
    EXPECT_TRUE(fresh->Text1->text().isEmpty());
    EXPECT_EQ(fresh->hscZoom->value(), 55);
}

TEST_F(DailyLogPrintTest, AFailedPrintKeepsTheWindowAsItWas) {
    // A folder that does not exist makes the PDF print fail.
    qputenv("QM40_PRINT_PDF", QByteArray::fromStdString(dir.path() + "/missing"));
    Form4& preview = analyse("5 98 -3 -4 10 2 3 0 1 0 \r\n");
    preview.Text1->setText("kept");
    // A failed print returns false and leaves the same preview loaded, with its comment and
    // document unchanged and exactly one prompt shown.
    EXPECT_FALSE(preview.SSCommand2_Click());
    EXPECT_EQ(Form4::loaded(), &preview);
    EXPECT_EQ(preview.Text1->text(), "kept");
    EXPECT_FALSE(preview.ViewPro1->items().empty());
    ASSERT_EQ(prompts.seen.size(), 1u);
}

TEST_F(DailyLogPrintTest, TheHeaderShowsTheEditionsLogo) {
    Module1.BrandName = "Quibex";
    Form4& maker = analyse("");
    // With the first brand, Picture4 shows the preview's own logo; with the other brand, it shows
    // a different image.
    EXPECT_EQ(maker.logo(), maker.Picture4->pixmap().toImage());
    delete Form4::loaded();
    // `window` is set to null after being deleted, so TearDown's delete does nothing instead of
    // freeing it a second time.
    delete window;
    window = nullptr;
    Module1.BrandName = "Pellar";
    Form4& other = analyse("");
    EXPECT_NE(other.logo(), other.Picture4->pixmap().toImage());
    const auto* picture = std::get_if<PrintPreview::Picture>(&other.ViewPro1->items().front());
    ASSERT_NE(picture, nullptr);
    // The header picture is the first display item, placed at x 550 and y -360, sized 116 by 40
    // times 15, which is 1740 by 600.
    EXPECT_EQ(picture->rect, QRect(550, -360, 116 * 15, 40 * 15));
}

} // namespace
