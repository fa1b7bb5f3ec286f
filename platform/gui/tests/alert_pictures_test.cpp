// The alert panel's resources drawn in code, and the font of its dialogs.
#include "platform/gui/alert_pictures.h"
#include "platform/gui/dialog_font.h"
#include "platform/gui/pictures.h"

#include <QFontInfo>
#include <QImage>

#include <gtest/gtest.h>

using namespace platform::gui;

TEST(AlertPictures, HaveTheResourceSizesAndArePainted) {
    addAlertPictures();
    const struct {
        const char* name;
        QSize size;
    } cases[] = {{"1001", {64, 64}}, {"1002", {16, 16}}, {"202", {702, 17}}};
    for (const auto& c : cases) {
        EXPECT_EQ(Pictures::size(c.name), c.size) << c.name;
        const QImage image = Pictures::pixmap(c.name).toImage();
        EXPECT_EQ(image.size(), c.size) << c.name;
        EXPECT_GT(qAlpha(image.pixel(c.size.width() / 2, c.size.height() / 2)), 0) << c.name;
    }
    EXPECT_FALSE(alertIcon("1002").isNull());
    // The banner runs from dark blue into the dialog's yellow.
    const QImage banner = Pictures::pixmap("202").toImage();
    EXPECT_LT(qRed(banner.pixel(40, 2)), 80);
    EXPECT_GT(qRed(banner.pixel(700, 2)), 200);
}

TEST(DialogFont, IsTheCondensedDejaVuAtTenPixels) {
    const QFontInfo info(msSansSerif8Font());
    EXPECT_EQ(info.family(), "DejaVu Sans Condensed");
    EXPECT_EQ(info.pixelSize(), 10);
}
