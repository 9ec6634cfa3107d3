// The control panel: the button table whose options are the program's settings, the hit
// test, press and release, the hotkey lookup and the drawing of the panel image.
#include "app/panel.h"

#include "pipeline/screen.h"
#include "platform/platform.h"
#include "raster/line2d.h"

// A button's option labels are the consecutive entries from its first one.
const OptionLabel OptionLabels[22] = {
    {"file"}, {"hrt "}, {"tetr"}, {"r.s."}, {"pipe"}, {"r.sp"},       // 0..5   cur object
    {"p.xy"}, {"p.xz"}, {"p.yz"}, {"sph."},                           // 6..9   tex. mapp.
    {"y   "}, {"x   "}, {"z   "},                                     // 10..12 rotary
    {"on  "}, {"off "},                                               // 13..14 mot. blur
    {"rand"}, {"tex "},                                               // 15..16 bumps
    {"str."}, {"xor "}, {"none"},                                     // 17..19 texture
    {"stop"}, {"run "},                                               // 20..21 run / stop
};

namespace {
constexpr uint16_t EndMarker = 0xffff;
constexpr uint32_t PanelColour = 0x0000ff00; // green, alpha 0: the only 2D drawing colour
constexpr uint32_t InkColour = 0x00ffffff;   // white, alpha 0
constexpr int OptionLabelOffset = 93;        // option label x relative to the button's left edge
constexpr int LabelOffset = 3;

constexpr uint16_t F(int n) { return uint16_t(VkF1 + n - 1); } // function key Fn, n = 1..12

// The table of start-up. Fields: pressed, left, top, right, bottom, label, option count,
// initial option, first option label, command, hotkeys.
constexpr PanelButton StartButtons[ButtonCount + 1] = {
    {0, 2, 2, 85, 20, "rotary    ", 3, 0, &OptionLabels[10], CmdRotary, F(12), 0},
    {0, 2, 22, 85, 40, "mot. blur ", 2, 1, &OptionLabels[13], CmdMotionBlur, F(1), 0},
    {0, 2, 42, 85, 60, "zoom in   ", 2, 0, nullptr, CmdZoomIn, F(3), VkAdd},
    {0, 2, 62, 85, 80, "zoom out  ", 2, 0, nullptr, CmdZoomOut, F(4), VkSubtract},
    {0, 2, 82, 85, 100, "tex. mapp.", 4, 0, &OptionLabels[6], CmdTexMapping, F(5), 0},
    {0, 2, 102, 85, 120, "ran. light", 2, 0, nullptr, CmdRandomLight, VkTab, 0},
    {0, 2, 122, 85, 140, "dr. model ", 14, 1, nullptr, CmdDrawModel, VkSpace, 0},
    {0, 2, 142, 85, 160, "bumps     ", 2, 0, &OptionLabels[15], CmdBumps, F(6), 0},
    {0, 2, 162, 85, 180, "texture   ", 3, 0, &OptionLabels[17], CmdTexture, F(7), 0},
    {0, 2, 182, 85, 200, "save obj. ", 2, 0, nullptr, CmdSaveObject, F(8), 0},
    {0, 2, 202, 85, 220, "run / stop", 2, 1, &OptionLabels[20], CmdRunStop, F(11), 0},
    {0, 2, 222, 85, 240, "cur.segm. ", 2, 0, nullptr, CmdCurrentSegment, F(9), 0},
    {0, 130, 2, 212, 20, "do displ. ", 2, 0, nullptr, CmdDisplace, 'D', 0},
    {0, 130, 22, 212, 40, "do triang.", 2, 0, nullptr, CmdTriangulate, 'T', 0},
    {0, 130, 42, 212, 60, "cur object", 6, 0, &OptionLabels[0], CmdCurrentObject, F(2), 0},
    {EndMarker, 0, 0, 0, 0, "", 0, 0, nullptr, CmdNone, 0, 0},
};
static_assert(ButtonCount == 15, "the start-up table lists fifteen buttons");

void SetPanelDrawTarget()
{
    Draw2D.DrawPitch = PanelWidth;
    Draw2D.DrawTarget = Panel.PanelImage;
    Draw2D.DrawColour = PanelColour;
}

void AdvanceOption(PanelButton& button)
{
    ++button.option;
    if (button.option == button.optionCount)
        button.option = 0;
}
} // namespace

void CopyPanelToWindow()
{
    PlatformCopyImage(Panel.PanelImage, PanelWidth, PanelHeight, 0, 0, PanelWidth, PanelHeight,
                      Screen.ScreenWidth - PanelWidth, 0, PanelWidth, PanelHeight);
}

PanelState Panel = {
    {StartButtons[0], StartButtons[1], StartButtons[2], StartButtons[3], StartButtons[4], StartButtons[5],
     StartButtons[6], StartButtons[7], StartButtons[8], StartButtons[9], StartButtons[10], StartButtons[11],
     StartButtons[12], StartButtons[13], StartButtons[14], StartButtons[15]},
    CmdNone,
    {},
};

void ResetPanel()
{
    for (int i = 0; i <= ButtonCount; ++i)
        Panel.Buttons[i] = StartButtons[i];
    Panel.PendingCommand = CmdNone;
}

bool PointInRect(int16_t x, int16_t y, const PanelButton& button)
{
    return button.left <= x && x <= button.right && button.top <= y && y <= button.bottom;
}

int FindButton(int16_t x, int16_t y)
{
    for (int i = 0; Panel.Buttons[i].pressed != EndMarker; ++i)
        if (PointInRect(x, y, Panel.Buttons[i]))
            return i;
    return -1;
}

// Left button down on a button: a second outline inside it shows the press until the panel
// is redrawn on the next left-button release.
void PressButton(int index)
{
    PanelButton& button = Panel.Buttons[index];
    SetPanelDrawTarget();
    DrawRect(int16_t(button.left + 2), int16_t(button.top + 2), int16_t(button.right - 2),
             int16_t(button.bottom - 2));
    button.pressed = 1;
    CopyPanelToWindow();
}

// Left button up over a button: only a button that was pressed advances, so a press that
// slid off to another button leaves both unchanged until a release over the first.
void ReleaseButton(int index)
{
    PanelButton& button = Panel.Buttons[index];
    if (button.pressed != 1)
        return;
    button.pressed = 0;
    AdvanceOption(button);
    Panel.PendingCommand = button.command;
}

// The first button with this hotkey advances and leaves its command. Key codes compare in
// 16 bits; a hotkey word of 0 means "none" and matches no key.
void HandleHotkey(uint32_t key)
{
    const uint16_t code = uint16_t(key);
    if (code == 0)
        return;
    for (int i = 0; Panel.Buttons[i].pressed != EndMarker; ++i) {
        PanelButton& button = Panel.Buttons[i];
        if (button.hotkey1 != code && button.hotkey2 != code)
            continue;
        AdvanceOption(button);
        Panel.PendingCommand = button.command;
        ClearPanelImage();
        RedrawPanel();
        return;
    }
}

void ClearPanelImage()
{
    for (uint32_t& pixel : Panel.PanelImage)
        pixel = 0;
}

// Outlines, labels and current option labels over whatever the image holds, then the copy
// to the window.
void RedrawPanel()
{
    SetPanelDrawTarget();
    for (int i = 0; Panel.Buttons[i].pressed != EndMarker; ++i) {
        const PanelButton& button = Panel.Buttons[i];
        DrawRect(button.left, button.top, button.right, button.bottom);
        DrawText(button.left + LabelOffset, button.top, button.label, Panel.PanelImage, PanelWidth);
        if (button.optionLabels)
            DrawText(button.left + OptionLabelOffset, button.top, button.optionLabels[button.option].text,
                     Panel.PanelImage, PanelWidth);
    }
    CopyPanelToWindow();
}

// Glyph rows of code ch lie at (ch / 16) * 256 + 16 * r + (15 - ch % 16); bit 0 is the
// leftmost pixel and a 0 bit is ink.
void DrawText(int x, int y, const char* text, uint32_t* image, int pitch)
{
    for (int i = 0; text[i] != 0; ++i) {
        const unsigned ch = static_cast<unsigned char>(text[i]);
        const uint8_t* glyph = PanelFont + (ch / 16) * 256 + (15 - ch % 16);
        for (int r = 0; r < 16; ++r) {
            const uint8_t bits = glyph[16 * r];
            uint32_t* row = image + (y + r) * pitch + x + 8 * i;
            for (int b = 0; b < 8; ++b)
                if (((bits >> b) & 1) == 0)
                    row[b] = InkColour;
        }
    }
}
