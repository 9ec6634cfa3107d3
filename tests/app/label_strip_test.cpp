// The frame information of the label strip: the figures over the last second, how often they
// change, messages in their place, and the screenshot's report.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/frame_stats.h"
#include "app/label_strip.h"
#include "app/screenshot.h"
#include "panel_fixture.h"

namespace {

// Drives the frame statistics and the label strip with made-up millisecond times instead of a
// clock, so exact figures and exact switching moments can be expected. Passes go in through
// RecordFramePass, ComposeInfoBand turns them or a pending message into text and pixels, and its
// return value tells whether the band was redrawn. The last test goes through TakeScreenshot and
// reads back the message it leaves.
TEST(FrameStatsTest, FiguresCoverTheLastSecondOfPasses)
{
    const struct {
        const char* what;
        double spacing, render;
        int passes;
        double fps, ms;
    } cases[] = {
        {"steady 100 fps", 10, 4, 300, 100, 4},
        {"one pass: a time but no rate", 10, 7, 1, -1, 7},
        {"more passes than the ring holds", 0.1, 0.05, 10000, 10000, 0.05},
    };
    for (const auto& c : cases) {
        ResetFrameStats();
        for (int i = 0; i < c.passes; ++i)
            RecordFramePass(5000 + i * c.spacing, c.render);
        double fps = -1, ms = -1;
        // A single pass has no interval, so the call must return false and leave fps at the -1 set
        // above, which is also the value the table expects.
        EXPECT_EQ(FramesPerSecond(fps), c.fps > 0) << c.what;
        EXPECT_NEAR(fps, c.fps, std::abs(c.fps) * 1e-6) << c.what;
        ASSERT_TRUE(MeanRenderMilliseconds(ms)) << c.what;
        EXPECT_NEAR(ms, c.ms, 1e-9) << c.what;
    }
}

TEST(FrameStatsTest, PassesOlderThanASecondNoLongerCount)
{
    ResetFrameStats();
    RecordFramePass(0, 500); // a slow first frame
    // Passes run from 1500 to 2450, so time 0 lies outside the last second. Counting the slow
    // frame would give a mean of (500 + 20 * 2) / 21, about 25.7 ms, instead of 2. The rate fits
    // 19 gaps in 950 ms: 19 / 0.95 = 20.
    for (int i = 0; i < 20; ++i)
        RecordFramePass(1500 + 50 * i, 2);
    double fps = 0, ms = 0;
    ASSERT_TRUE(FramesPerSecond(fps) && MeanRenderMilliseconds(ms));
    EXPECT_DOUBLE_EQ(ms, 2);
    EXPECT_DOUBLE_EQ(fps, 20);
}

class LabelStripTest : public PanelFixture {
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        SetupLabelStrip();
        PretendObjectLoaded();
    }
    // The strip holds `text` at (306, 10) as black glyphs on white cells, and is black elsewhere.
    static void ExpectBandShows(const char* text)
    {
        EXPECT_STREQ(LabelStrip.shown, text);
        // A character cell is 8 pixels wide and 16 high, rows 10 to 25.
        const int w = LabelStrip.bandWidth, cellsEnd = 306 + 8 * int(std::strlen(text));
        int ink = 0, offCells = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t p = LabelStrip.band[size_t(y) * w + x];
                const bool inCells = y >= 10 && y < 26 && x >= 306 && x < cellsEnd;
                if (!inCells)
                    offCells += p != 0;
                else if (p == 0)
                    ++ink;
                else
                    EXPECT_EQ(p, 0x00ffffffu) << x << ", " << y;
            }
        EXPECT_EQ(offCells, 0);
        // Asks for more than five black pixels per character on average, spaces included; 20
        // characters need over 100.
        EXPECT_GT(ink, 10 * int(std::strlen(text)) / 2); // glyphs, not empty cells
    }
};

TEST_F(LabelStripTest, FiguresRightOfTheLabelChangeAtMostFourTimesASecond)
{
    EXPECT_EQ(LabelStrip.bandWidth, 1520);
    for (int i = 0; i < 100; ++i)
        RecordFramePass(1000 + 10 * i, 3.5);
    ASSERT_TRUE(ComposeInfoBand(2000));
    ExpectBandShows("3.50 ms  100 fps  4 vertices  4 faces");

    // No pass is recorded after this change, so the time and rate must stay the same and only the
    // face count may differ once the interval has run out.
    Object.FaceCount = 6;
    EXPECT_FALSE(ComposeInfoBand(2000 + StripInfoUpdateMs - 1));
    EXPECT_TRUE(ComposeInfoBand(2000 + StripInfoUpdateMs));
    EXPECT_STREQ(LabelStrip.shown, "3.50 ms  100 fps  4 vertices  6 faces");
}

TEST_F(LabelStripTest, AMessageTakesThePlaceOfTheFiguresForAMoment)
{
    RecordFramePass(0, 1);
    ComposeInfoBand(0);
    ShowStripMessage("saved trivolta-1.png", 100);
    ASSERT_TRUE(ComposeInfoBand(100));
    ExpectBandShows("saved trivolta-1.png");
    // The message still holds in its last millisecond and nothing is redrawn; the figures return
    // exactly at StripMessageMs. With one recorded pass, the rate is a dash.
    EXPECT_FALSE(ComposeInfoBand(100 + StripMessageMs - 1));
    ASSERT_TRUE(ComposeInfoBand(100 + StripMessageMs));
    ExpectBandShows("1.00 ms  - fps  4 vertices  4 faces");
}

TEST_F(LabelStripTest, NarrowViewsCutTheTextAtTheViewEdge)
{
    SetScreenGeometry(400 + 306 + 5 * 8 + 3, 200); // room for five whole characters
    SetupLabelStrip();
    ShowStripMessage("saved trivolta-1.png", 0);
    ComposeInfoBand(0);
    // Only the pixels are cut: the stored text stays whole. The three columns left after the fifth
    // cell are too narrow for a sixth and must stay black.
    EXPECT_STREQ(LabelStrip.shown, "saved trivolta-1.png");
    const int w = LabelStrip.bandWidth;
    for (int y = 10; y < 26; ++y)
        for (int x = 306 + 5 * 8; x < w; ++x)
            EXPECT_EQ(LabelStrip.band[size_t(y) * w + x], 0u) << x << ", " << y;

    // The 200 columns left end before column 306, where the text would start, so even the pending
    // message draws nothing.
    SetScreenGeometry(400 + 200, 200); // no room right of the label at all
    SetupLabelStrip();
    ComposeInfoBand(0);
    for (uint32_t p : LabelStrip.band)
        ASSERT_EQ(p, 0u);
}

// A screenshot that cannot be written says why, in the strip and on standard error.
TEST_F(LabelStripTest, AFailedScreenshotIsReportedInTheStripAndOnStandardError)
{
    ASSERT_TRUE(AllocateScreenBuffers());
    const auto home = std::filesystem::current_path();
    const auto gone = std::filesystem::temp_directory_path() / ("trivolta-gone-" + std::to_string(::getpid()));
    std::filesystem::create_directory(gone);
    std::filesystem::current_path(gone);
    // On Linux a process may remove its own working folder; creating a file by relative name then
    // fails with ENOENT, the reason both reports must carry.
    std::filesystem::remove(gone); // the current folder no longer exists
    testing::internal::CaptureStderr();
    TakeScreenshot();
    const std::string err = testing::internal::GetCapturedStderr();
    // The working folder belongs to the whole process, so it is restored before the checks, for
    // the tests that follow.
    std::filesystem::current_path(home);
    FreeScreenBuffers();
    EXPECT_EQ(err, "trivolta: trivolta-1.png was not saved: No such file or directory\n");
    EXPECT_STREQ(LabelStrip.message, "trivolta-1.png was not saved: No such file or directory");
}

} // namespace
