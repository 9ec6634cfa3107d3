// The regions of the client area that the window procedure tests, in client coordinates:
// the panel at the top right and the profile editor at the bottom right.
#pragma once
#include <cstdint>

#include "app/panel.h"
#include "objects/profile.h"
#include "pipeline/screen.h"

inline int PanelLeft() { return Screen.ScreenWidth - PanelWidth; }
inline int EditorLeft() { return Screen.ScreenWidth - EditorSize; }
inline int EditorTop() { return Screen.ScreenHeight - 500; }

// The panel area runs from its left edge rightwards and from the top of the client area down
// to row 250; a point there gives its panel coordinates.
inline bool PanelPoint(int16_t x, int16_t y, int16_t& px, int16_t& py)
{
    if (x < PanelLeft() || y > PanelHeight)
        return false;
    px = int16_t(x - PanelLeft());
    py = y;
    return true;
}

// The editor point of a client point; true when it lies on the 400 x 400 editor.
inline bool EditorPoint(int16_t x, int16_t y, int16_t& ex, int16_t& ey)
{
    ex = int16_t(x - EditorLeft());
    ey = int16_t(y - EditorTop());
    return ex >= 0 && ex < EditorSize && ey >= 0 && ey < EditorSize;
}

// Not left of and not above the editor: a dragged handle follows such a point.
inline bool AtOrPastEditorCorner(int16_t x, int16_t y)
{
    return x >= EditorLeft() && y >= EditorTop();
}
