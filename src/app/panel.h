// The control panel: fifteen buttons whose options are the program's settings.
#pragma once
#include <cstdint>

constexpr int PanelWidth = 400;
constexpr int PanelHeight = 250;
constexpr int ButtonCount = 15;

struct OptionLabel {
    char text[5]; // four characters and a NUL
};

struct PanelButton {
    uint16_t pressed;  // 0xffff marks the end of the table
    int16_t left, top, right, bottom; // inclusive, panel coordinates
    char label[11];
    uint8_t optionCount;
    uint8_t option;
    const OptionLabel* optionLabels; // first label of this button's options, or null
    uint16_t command;
    uint16_t hotkey1;
    uint16_t hotkey2;
};

// Button indices, in table order.
enum ButtonIndex {
    BtnRotary, BtnMotionBlur, BtnZoomIn, BtnZoomOut, BtnTexMapping, BtnRandomLight, BtnDrawModel,
    BtnBumps, BtnTexture, BtnSaveObject, BtnRunStop, BtnCurrentSegment, BtnDisplace, BtnTriangulate,
    BtnCurrentObject,
};

enum CommandId : uint16_t {
    CmdNone = 0, CmdRotary, CmdMotionBlur, CmdZoomIn, CmdZoomOut, CmdTexMapping, CmdRandomLight, CmdDrawModel,
    CmdBumps, CmdTexture, CmdSaveObject, CmdRunStop, CmdCurrentSegment, CmdDisplace, CmdTriangulate,
    CmdCurrentObject,
};

struct PanelState {
    PanelButton Buttons[ButtonCount + 1]; // + the end marker
    uint16_t PendingCommand;
    alignas(16) uint32_t PanelImage[PanelWidth * PanelHeight];
};

extern PanelState Panel;
extern const OptionLabel OptionLabels[22];
extern const uint8_t PanelFont[4096];

// Restores the table of start-up (options, pressed flags) and clears PendingCommand.
void ResetPanel();
inline uint8_t ButtonOption(ButtonIndex b) { return Panel.Buttons[b].option; }

bool PointInRect(int16_t x, int16_t y, const PanelButton& button);
// The first button whose rectangle holds the panel point, or -1.
int FindButton(int16_t x, int16_t y);
void PressButton(int index);
void ReleaseButton(int index);
void HandleHotkey(uint32_t key);
void ClearPanelImage();
void RedrawPanel();
// Copies the PanelImage 1:1 to the top right of the window.
void CopyPanelToWindow();
// Ink pixels become 0x00ffffff; background pixels stay.
void DrawText(int x, int y, const char* text, uint32_t* image, int pitch);
