// Dialog units to pixels, each template value rounded on its own.
#include "platform/gui/dialog_units.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::gui;

TEST(DialogUnits, EachValueIsRoundedOnItsOwn) {
    EXPECT_EQ(dialogUnitsToPixelsX(468, MsSansSerif8Units), 702);
    EXPECT_EQ(dialogUnitsToPixelsX(467, MsSansSerif8Units), 701); // 700.5 rounds up
    EXPECT_EQ(dialogUnitsToPixelsY(373, MsSansSerif8Units), 606); // 606.125
    EXPECT_EQ(dialogUnitsToPixelsY(3, MsSansSerif8Units), 5);     // 4.875
    EXPECT_EQ(dialogUnitsToPixelsX(349, CourierNew8Units), 611);  // 610.75
    EXPECT_EQ(dialogUnitsToPixelsX(-3, MsSansSerif8Units), -5);   // -4.5 away from zero

    // x + width is not converted as one value: 1.5 + 1.5 px give 2 + 2.
    EXPECT_EQ(dialogRect(1, 0, 1, 8, MsSansSerif8Units), QRect(2, 0, 2, 13));
}

} // namespace
