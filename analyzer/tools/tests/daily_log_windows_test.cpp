// The daily log analysis and its text mode over day files in a working folder.
#include "analyzer/main/panel_stack.h"
#include "analyzer/main/tool_panel.h"
#include "analyzer/main/top_panel.h"
#include "analyzer/tools/daily_log.h"
#include "analyzer/tools/daily_log_lists_window.h"
#include "analyzer/tools/daily_log_preview.h"
#include "analyzer/tools/daily_log_window.h"
#include "analyzer/tools/perforation_strip.h"
#include "platform/gui/chart_control.h"
#include "platform/gui/twips.h"
#include "platform/testing/captions_fit.h"
#include "platform/testing/poppler.h"
#include "platform/testing/scripted_prompts.h"
#include "platform/testing/temp_dir.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <unistd.h>

#include <map>

using platform::gui::twipsToPixels;

namespace {

// Hour h carries modulation 90 + h, and h % 3 and h % 2 as its last two fields, so each hour can
// be checked against its own numbers.
std::string dayText(int hours) {
    std::string text;
    for (int h = 0; h < hours; ++h)
        text += std::to_string(h) + " " + std::to_string(90 + h) + " -10.2 -9.4 45 2.5 3 0 " +
                std::to_string(h % 3) + " " + std::to_string(h % 2) + " \r\n";
    return text;
}

// `window` is a QPointer, so it becomes null when a case closes the window and it is deleted, and
// TearDown's delete then does nothing.
class DailyLogWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getcwd(previousDir_, sizeof previousDir_), nullptr);
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        Module1 = Module1State{};
        Module1.BrandName = "Quibex";
        platform::setPromptSink(&prompts);
        panels = std::make_unique<PanelStack>();
    }
    void TearDown() override {
        delete window.data();
        delete Form4::loaded();
        panels.reset();
        platform::setPromptSink(nullptr);
        qunsetenv("QM40_PRINT_PDF");
        EXPECT_EQ(chdir(previousDir_), 0);
    }
    Form_D4A& open() {
        window = new Form_D4A(*panels);
        window->Form_Load();
        window->show();
        return *window;
    }

    platform::testing::TempDir dir;
    platform::testing::ScriptedPrompts prompts;
    std::unique_ptr<PanelStack> panels;
    QPointer<Form_D4A> window;

private:
    char previousDir_[4096];
};

TEST_F(DailyLogWindows, ListsTheDaysAndAnalysesTheLatest) {
    dir.write("20261209.log", dayText(24));
    dir.write("20261210.log", dayText(12));
    dir.write("notes.log", dayText(24));
    Form_D4A& w = open();

    // Only files named as a day with ".log" are listed, so "notes.log" is skipped, and the latest
    // day is selected and analysed.
    ASSERT_EQ(w.Combo1->count(), 2);
    EXPECT_EQ(w.Combo1->itemText(0), "20261209");
    EXPECT_EQ(w.Combo1->currentText(), "20261210");
    // Chart values are indexed by hour + 1 and then by series. Hour 7's modulation is 90 + 7 = 97.
    EXPECT_DOUBLE_EQ(w.Graph[1]->value(8, 1), 97);    // hour 7, maximum modulation
    EXPECT_DOUBLE_EQ(w.Graph[1]->value(13, 1), 0);    // hour 12 is not in the file
    EXPECT_DOUBLE_EQ(w.Graph[2]->value(1, 1), 2.5);   // average power
    EXPECT_DOUBLE_EQ(w.Graph[3]->value(1, 1), -10.2); // left level
    EXPECT_DOUBLE_EQ(w.Graph[3]->value(1, 2), -9.4);  // right level
    EXPECT_DOUBLE_EQ(w.Graph[4]->value(1, 1), 45);
    // The last two fields are 1 and 1 at hour 1, and 2 and 0 at hour 2. Series 1 reads the last
    // field and series 2 the one before it.
    EXPECT_DOUBLE_EQ(w.Graph[6]->value(2, 1), 1); // hour 1: one inversion
    EXPECT_DOUBLE_EQ(w.Graph[6]->value(2, 2), 1); // and one silence
    EXPECT_DOUBLE_EQ(w.Graph[6]->value(3, 2), 2);
    EXPECT_DOUBLE_EQ(w.Graph[6]->value(3, 1), 0);

    w.Combo1->setCurrentIndex(0);
    // After changing the selection, Leer must be called to read the other day. Hour 23 of the
    // 24-hour file gives 90 + 23 = 113.
    w.Leer();
    EXPECT_DOUBLE_EQ(w.Graph[1]->value(24, 1), 113);
}

TEST_F(DailyLogWindows, NoLogsLeaveTheChartsEmptyAndTextModeDoesNothing) {
    // A ".txt" file is not listed, so there is no day; the charts stay at 0 and text mode opens
    // nothing.
    dir.write("20261210.txt", dayText(3));
    Form_D4A& w = open();
    EXPECT_EQ(w.Combo1->count(), 0);
    for (int g = 1; g <= 6; ++g)
        EXPECT_DOUBLE_EQ(w.Graph[g]->value(1, 1), 0);
    w.SSCommand2_Click();
    EXPECT_EQ(w.textMode(), nullptr);
    EXPECT_TRUE(w.isVisible());
}

TEST_F(DailyLogWindows, PansMoveTheChartsAndNudgeTheStrips) {
    dir.write("20261210.log", dayText(24));
    Form_D4A& w = open();
    const QPoint strip4 = w.Picture4->pos();
    const QPoint strip5 = w.Picture5->pos();

    const struct {
        int position;
        int left;
    } large[] = {{1, -3360}, {9, -12240}, {0, -240}};
    for (const auto& c : large) {
        w.HScroll1->setValue(c.position);
        EXPECT_EQ(w.Graph[1]->x(), twipsToPixels(c.left)) << c.position;
        EXPECT_EQ(w.Graph[2]->x(), twipsToPixels(c.left)) << c.position;
    }
    // Two moves to places other than 0: the strips are back.
    EXPECT_EQ(w.Picture4->pos(), strip4);

    // The second bar moves the lower charts and shifts strip 5. Returning it to 0 puts both the
    // charts and the strip back.
    w.HScroll2->setValue(23);
    EXPECT_EQ(w.Graph[6]->x(), twipsToPixels(-7140));
    EXPECT_NE(w.Picture5->pos(), strip5);
    w.HScroll2->setValue(0);
    EXPECT_EQ(w.Graph[3]->x(), twipsToPixels(-240));
    EXPECT_EQ(w.Picture5->pos(), strip5);
}

TEST_F(DailyLogWindows, TextModeListsTheDayAndDoneComesBack) {
    dir.write("20261210.log", "7 98.5 -10.2 -10.4 5.3 2.31 2.5 0 1 0 \r\n");
    Form_D4A& w = open();
    // Text mode hides the analysis window and lists the day, formatted as listItems does.
    w.SSCommand2_Click();
    Form15* text = w.textMode();
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(text->SSPanel22->text(), "(20261210)");
    EXPECT_EQ(text->List[1]->item(7)->text(), "07" + QString(13, ' ') + "98.5");
    EXPECT_EQ(text->List[2]->item(7)->text(), "07" + QString(13, ' ') + "2.31");
    EXPECT_EQ(text->List[6]->item(0)->text(), "00" + QString(6, ' ') + "0" + QString(8, ' ') + "0");

    // The guard becomes null once the deferred delete has run, which shows the text window was
    // destroyed and not merely hidden.
    QPointer<Form15> guard(text);
    text->close(); // a window-manager close acts as Done
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(w.isVisible());
}

TEST_F(DailyLogWindows, TheReportPrintsOnOnePageWithEveryRowWhole) {
    qputenv("QM40_PRINT_PDF", QByteArray::fromStdString(dir.path()));
    dir.write("20261210.log", dayText(24));
    Form_D4A& w = open();
    w.SSCommand2_Click();
    ASSERT_TRUE(w.textMode()->SSCommand2_Click());

    const QStringList pdfs = QDir(QString::fromStdString(dir.path())).entryList({"*.pdf"});
    ASSERT_EQ(pdfs.size(), 1);
    QProcess info;
    info.start("pdfinfo", {QString::fromStdString(dir.file(pdfs[0].toStdString()))});
    info.waitForFinished();
    EXPECT_TRUE(info.readAllStandardOutput().contains("Pages:           1"));
    QProcess text;
    text.start("pdftotext", {"-layout", QString::fromStdString(dir.file(pdfs[0].toStdString())), "-"});
    text.waitForFinished();
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QString(82, '-'))) << out.toStdString();
    EXPECT_TRUE(out.contains("* QUIBEX QM-60 Sondrel Report Date: 20261210 *") ||
                out.contains("* QUIBEX  QM-60 Sondrel Report Date: 20261210 *"))
        << out.toStdString();
    EXPECT_TRUE(out.contains("hs|Modulation")) << out.toStdString();
    // The number of bars ties the printed text to one header row, 24 hour rows, 2 rows from the
    // second part's header, and 24 entries from the second part.
    EXPECT_EQ(out.count("|"), 1 + 24 + 2 + 24) << out.toStdString();

    // Every word a third of an inch or more inside the paper's edges, where
    // any printer prints it whole.
    const auto page =
        platform::testing::pdfFirstPage(QString::fromStdString(dir.file(pdfs[0].toStdString())));
    ASSERT_FALSE(page.words.empty());
    // PDF units are points, 72 to the inch, so 24 points is a third of an inch.
    const QRectF inside = QRectF(QPointF(0, 0), page.size).adjusted(24, 24, -24, -24);
    // The words of a row stand at least a blank's width apart, so no two
    // fields run together.
    std::map<int, std::map<double, platform::testing::PdfWord>> rows;
    for (const auto& word : page.words)
        rows[qRound(word.box.top())][word.box.left()] = word;
    for (const auto& [top, row] : rows)
        for (auto it = row.begin(); std::next(it) != row.end(); ++it)
            EXPECT_GE(std::next(it)->second.box.left() - it->second.box.right(), 3.0)
                << it->second.text.toStdString() << " runs into " << std::next(it)->second.text.toStdString();
    for (const auto& word : page.words)
        EXPECT_TRUE(inside.contains(word.box))
            << word.text.toStdString() << " at " << word.box.left() << ", " << word.box.top() << " to "
            << word.box.right() << ", " << word.box.bottom();
}

TEST_F(DailyLogWindows, AFailedPrintIsReported) {
    // Printing into a folder that does not exist fails, returns false, and shows one prompt saying
    // the report could not be printed.
    qputenv("QM40_PRINT_PDF", QByteArray::fromStdString(dir.path() + "/no/such/folder"));
    dir.write("20261210.log", dayText(2));
    Form_D4A& w = open();
    w.SSCommand2_Click();
    EXPECT_FALSE(w.textMode()->SSCommand2_Click());
    ASSERT_EQ(prompts.seen.size(), 1u);
    EXPECT_NE(prompts.seen[0].text.find("could not be printed"), std::string::npos);
}

TEST_F(DailyLogWindows, CancelShowsTheMainPanelsAndCaptionsFit) {
    dir.write("20261210.log", dayText(2));
    Form_D4A& w = open();
    w.SSCommand2_Click();
    // Captions are checked while both windows exist, including the text-mode window.
    platform::testing::expectTextsFit(w);
    platform::testing::expectTextsFit(*w.textMode());
    w.textMode()->SSCommand1_Click();
    QPointer<Form_D4A> guard(&w);
    // Closing the window acts as Cancel: it deletes the window and shows form1 and formD again in
    // the panel stack.
    w.close(); // the window manager's close is Cancel
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(panels->form1().isVisibleTo(panels.get()));
    EXPECT_TRUE(panels->formD().isVisibleTo(panels.get()));
}

} // namespace
