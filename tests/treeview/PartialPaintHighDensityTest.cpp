// Paints of part of the view after random input at a device pixel ratio
// of 2, where the window's image and the screen's copy have four pixels to
// each of the view's: they still hold what a paint of the whole view gives.

#include "RandomInputPaint.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The toolkit reads the scale factor when it starts, before the tests run.
const bool g_scaled = [] {
    setenv("QT_SCALE_FACTOR", "2", 1);
    return true;
}();

class PartialPaintHighDensity : public testing::TestWithParam<randominput::Setting> {};

TEST_P(PartialPaintHighDensity, LeavesWhatAFullPaintGivesAfterRandomInput) {
    ASSERT_TRUE(g_scaled);
    randominput::ExpectWhatAFullPaintGivesAfterRandomInput(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Settings, PartialPaintHighDensity, randominput::Settings(), randominput::SettingName);

}  // namespace
