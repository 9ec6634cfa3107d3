// The label strip above the 3D view: the drawing model's label at (10, 10) as the main loop
// prints it, and right of it the frame information (RenderFrame time, frame rate, the object's
// counts), or for a few seconds a message such as the name of a screenshot just written. The
// strip is black under them, as a change of drawing model paints it.
#pragma once
#include <cstdint>
#include <vector>

constexpr int StripLabelX = 10, StripLabelY = 10;
constexpr int StripInfoX = StripLabelX + 36 * 8 + 8; // the information, one cell right of the label
constexpr double StripMessageMs = 3000;             // how long a message stays
constexpr double StripInfoUpdateMs = 250;           // the figures change at most this often

struct LabelStripState {
    alignas(16) uint32_t label[16 * 36 * 8]; // the label, black on white cells
    int labelModel = -1;
    std::vector<uint32_t> band;              // the strip, bandWidth (ViewWidth) x 30, sized at start-up
    int bandWidth = 0;
    char shown[160] = {};                    // the information the band holds
    double nextInfoUpdate = 0;
    char message[160] = {};
    double messageUntil = 0;
};

extern LabelStripState LabelStrip;

// Sizes the strip for the view and forgets the frame timing; after the screen geometry is set.
void SetupLabelStrip();
// A message in place of the frame information from `now` for StripMessageMs.
void ShowStripMessage(const char* text, double now);
// Brings the band up to date for the time `now`: the message while it lasts, else the figures
// (recomposed at most every StripInfoUpdateMs). Returns true when the band changed.
bool ComposeInfoBand(double now);
// Copies the strip and the label over it to the window; the main loop calls it once per pass.
void PrintLabelStrip();
