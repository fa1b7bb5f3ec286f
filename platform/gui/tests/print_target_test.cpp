// Printing to PDF, read back with poppler's tools.
#include "platform/gui/print_target.h"

#include "platform/testing/poppler.h"
#include "platform/testing/temp_dir.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

using namespace platform::gui;

namespace {

using platform::testing::runTool;

// Each test gets a fresh folder through QM40_PRINT_PDF, so its PDFs land there. TearDown unsets
// the variable so no later test writes into a folder that is gone.
class PrintTargetTest : public ::testing::Test {
protected:
    void SetUp() override { qputenv("QM40_PRINT_PDF", QByteArray::fromStdString(dir.path())); }
    void TearDown() override { qunsetenv("QM40_PRINT_PDF"); }
    platform::testing::TempDir dir;
};

TEST_F(PrintTargetTest, WritesOneLandscapeDocumentToTheNamedFolder) {
    PrintTarget target("Band scan", QPageLayout::Landscape);
    // begin gives the painter, or null with the reason in error().
    QPainter* painter = target.begin();
    ASSERT_NE(painter, nullptr) << target.error().toStdString();
    painter->setFont(QFont("DejaVu Sans", 14));
    painter->drawText(QPointF(100, 200), "Channel levels");
    ASSERT_TRUE(target.end());

    // The title's space becomes an underscore, and a dash follows the title in the file name.
    EXPECT_TRUE(target.pdfPath().startsWith(QString::fromStdString(dir.path()) + "/Band_scan-"));
    EXPECT_TRUE(runTool("pdftotext", {target.pdfPath(), "-"}).contains("Channel levels"));
    const QString info = runTool("pdfinfo", {target.pdfPath()});
    EXPECT_TRUE(info.contains("Pages:           1")) << info.toStdString();
    // 842 × 595 points is A4 with its long side across.
    EXPECT_TRUE(info.contains("842 x 595")) << info.toStdString(); // A4 on its side

    PrintTarget second("Band scan");
    ASSERT_NE(second.begin(), nullptr);
    ASSERT_TRUE(second.end());
    // A second document with the same title goes to another file rather than over the first.
    EXPECT_NE(second.pdfPath(), target.pdfPath());
}

// Names already in the folder, a link that leads nowhere yet among them (another user's, in a shared
// folder), are passed over: the document goes to the first free name, never through the link.
TEST_F(PrintTargetTest, ANameTakenInTheFolderIsPassedOverNotWrittenThrough) {
    const std::string chosen = dir.file("chosen.pdf");
    // page-1.pdf is a link to a file that does not exist, and page-2.pdf is an ordinary file. The
    // document must land in page-3.pdf. The link's target must never be created, and page-2.pdf
    // must keep its content.
    ASSERT_EQ(symlink(chosen.c_str(), dir.file("page-1.pdf").c_str()), 0);
    dir.write("page-2.pdf", "kept");
    PrintTarget target("page");
    ASSERT_NE(target.begin(), nullptr) << target.error().toStdString();
    ASSERT_TRUE(target.end());
    EXPECT_EQ(target.pdfPath().toStdString(), dir.file("page-3.pdf"));
    EXPECT_FALSE(std::filesystem::exists(chosen));
    EXPECT_EQ(dir.read("page-2.pdf"), "kept");
    EXPECT_TRUE(runTool("pdfinfo", {target.pdfPath()}).contains("Pages:           1"));
}

TEST_F(PrintTargetTest, UnwritableFolderIsReportedNotPassedAsPrinted) {
    // The folder variable now names a folder that does not exist. begin fails and names the
    // folder, and printImage fails and fills its error.
    qputenv("QM40_PRINT_PDF", QByteArray::fromStdString(dir.path() + "/missing/folder"));
    PrintTarget target("page");
    EXPECT_EQ(target.begin(), nullptr);
    EXPECT_TRUE(target.error().contains("missing/folder"));

    QString error;
    EXPECT_FALSE(printImage(QImage(10, 10, QImage::Format_RGB32), "page", QPageLayout::Portrait, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(PrintTargetTest, ImageIsFittedToThePageKeepingItsProportions) {
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    QString error;
    ASSERT_TRUE(printImage(image, "screen", QPageLayout::Landscape, &error)) << error.toStdString();

    // The first print titled "screen" is numbered 1.
    const QString pdf = QString::fromStdString(dir.path()) + "/screen-1.pdf";
    // Renders the single page at 20 dpi into page.png. A landscape A4 page comes out at about 233
    // × 165 pixels.
    runTool("pdftoppm",
            {"-r", "20", "-png", "-singlefile", pdf, QString::fromStdString(dir.path()) + "/page"});
    const QImage page(QString::fromStdString(dir.path()) + "/page.png");
    ASSERT_FALSE(page.isNull());
    // A 2:1 image across a landscape A4 page fills the width and about 70 % of the height.
    const QRgb inside = page.pixel(page.width() / 2, page.height() / 4);
    const QRgb below = page.pixel(page.width() / 2, page.height() - 3);
    EXPECT_TRUE(qRed(inside) > 240 && qGreen(inside) < 16 && qBlue(inside) < 16) << std::hex << inside;
    EXPECT_TRUE(qRed(below) > 240 && qGreen(below) > 240 && qBlue(below) > 240) << std::hex << below;
}

} // namespace
