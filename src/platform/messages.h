// The messages the window procedure receives, as the desktop backend translates them.
#pragma once
#include <cstdint>

enum MessageId : uint32_t {
    MsgNone = 0,
    MsgDestroy = 0x0002,
    MsgKeyDown = 0x0100,     // wParam: virtual-key code
    MsgMouseMove = 0x0200,   // lParam: client x in the low 16 bits, y in the high 16 (signed)
    MsgLButtonDown = 0x0201,
    MsgLButtonUp = 0x0202,
    MsgRButtonDown = 0x0204,
    MsgRButtonUp = 0x0205,
    MsgDropFiles = 0x0233,   // a file dropped on the window: its path from PlatformTakeDroppedFile
    MsgQuit = 0x0012,
};

struct Message {
    uint32_t id = MsgNone;
    uint32_t wParam = 0;
    int32_t lParam = 0;
};

inline int32_t PackPointParam(int x, int y)
{
    return int32_t((uint32_t(uint16_t(y)) << 16) | uint16_t(x));
}
inline int16_t PointParamX(int32_t lParam) { return int16_t(uint32_t(lParam) & 0xffff); }
inline int16_t PointParamY(int32_t lParam) { return int16_t(uint32_t(lParam) >> 16); }

// Virtual-key codes used by the program.
enum VirtualKey : uint32_t {
    VkTab = 0x09,
    VkEscape = 0x1b,
    VkSpace = 0x20,
    VkAdd = 0x6b,
    VkSubtract = 0x6d,
    VkF1 = 0x70, // F1..F12 = 0x70..0x7b
    VkF12 = 0x7b,
    // digits 0x30..0x39 and letters 0x41..0x5a are their ASCII codes
};
