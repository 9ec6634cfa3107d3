// The window procedure: input state, drags and the command table.
#pragma once
#include <cstdint>

struct InputState {
    uint8_t ViewDrag = 0;
    uint32_t HandleDrag = 0;
    uint32_t DraggedHandle = 0;
    uint8_t TextureDrag = 0;
    int16_t LastDragPoint[2] = {};
};

struct SegmentState {
    int32_t SegmentParams[2][3] = {};
    uint8_t CurrentSegment = 0;
};

extern InputState Input;
extern SegmentState Segments;

int32_t MainWindowProc(uint32_t message, uint32_t wParam, int32_t lParam);
void ExecutePendingCommand();
