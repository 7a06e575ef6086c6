// SPDX-License-Identifier: MIT
#include "form/form1_layout.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace gradix {
namespace {

// A link box of 98 pixels at 212 in a window 383 pixels wide (Label6's).
struct FitCase {
    const char* name;
    // Start and width in pixels, as in {212, 98}.
    PixelSpan box;
    // The width the text needs. A box that is already wide enough is returned unchanged, as with
    // 98 and 40.
    int needed;
    PixelSpan fitted;
};

void PrintTo(const FitCase& row, std::ostream* out) {
    *out << row.name;
}

// For 350 the centre is 212 + 49 = 261, so the box would start at 86 and end at 436. It is moved
// left to 383 - 350 = 33 instead. A box of 100 about centre 30 would start at -20 and is stopped
// at 0.
const FitCase fitCases[] = {
    {"FitsAndKeepsItsBox", {212, 98}, 98, {212, 98}},
    {"NarrowerKeepsItsBox", {212, 98}, 40, {212, 98}},
    {"WiderGrowsAboutItsCentre", {212, 98}, 120, {200, 120}},
    {"PastTheRightEdgeStopsThere", {212, 98}, 350, {33, 350}},
    {"PastTheLeftEdgeStopsThere", {10, 40}, 100, {0, 100}},
    {"WiderThanTheWindowTakesTheWindow", {212, 98}, 500, {0, 383}},
};

class LinkBox : public testing::TestWithParam<FitCase> {};

TEST_P(LinkBox, GrowsAboutItsCentreWithinTheWindow) {
    const FitCase& row = GetParam();
    EXPECT_EQ(fitLinkBox(row.box, row.needed, 383), row.fitted);
}

INSTANTIATE_TEST_SUITE_P(Table, LinkBox, testing::ValuesIn(fitCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The loop checks the whole cycle from frame 0, the last line the step that closes it.
TEST(Form1Layout, TheFaceFramesWrapAfterTheLast) {
    int frame = 0;
    for (int step = 1; step <= faceFrameCount; ++step)
        frame = nextFaceFrame(frame);
    EXPECT_EQ(frame, 0);
    EXPECT_EQ(nextFaceFrame(faceFrameCount - 1), 0);
}

} // namespace
} // namespace gradix
