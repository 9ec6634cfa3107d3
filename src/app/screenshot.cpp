/*
 * Encodes the frame buffer once, then offers the same bytes to one numbered name after another
 * until a file is created or a write fails. Each outcome goes through Report to the label strip.
 */
#include "app/screenshot.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/label_strip.h"
#include "pipeline/screen.h"
#include "platform/platform.h"

namespace {
constexpr int MaxScreenshotNumber = 99999;

void Report(const char* text, bool failed)
{
    ShowStripMessage(text, PlatformNowMilliseconds());
    if (failed)
        std::fprintf(stderr, "trivolta: %s\n", text);
}
} // namespace

void TakeScreenshot()
{
    std::vector<uint8_t> png;
    std::string error;
    char text[160];
    // Encoding comes before any name is tried, so a failed encoding leaves no file behind.
    if (!PlatformEncodePng(Screen.FrameBuffer, Screen.ViewWidth, Screen.ViewHeight, png, error)) {
        std::snprintf(text, sizeof text, "screenshot not saved: %s", error.c_str());
        Report(text, true);
        return;
    }
    for (int n = 1; n <= MaxScreenshotNumber; ++n) {
        const std::string name = "trivolta-" + std::to_string(n) + ".png";
        // The write itself reports a name that is taken, so no separate test for the file is made.
        switch (PlatformWriteNewFile(name, png.data(), png.size(), error)) {
        case NewFileResult::Exists:
            continue;
        case NewFileResult::Created:
            std::snprintf(text, sizeof text, "saved %s", name.c_str());
            Report(text, false);
            return;
        case NewFileResult::Failed:
            std::snprintf(text, sizeof text, "%s was not saved: %s", name.c_str(), error.c_str());
            Report(text, true);
            return;
        }
    }
    // Reached only when every number up to MaxScreenshotNumber was taken.
    std::snprintf(text, sizeof text, "screenshot not saved: trivolta-1.png to trivolta-%d.png all exist",
                  MaxScreenshotNumber);
    Report(text, true);
}
