// The profile editor's image: 400 x 400 pixels, shown while a generated object is current.
#pragma once
#include <cstdint>

constexpr int EditorSize = 400;

struct ProfileState {
    alignas(16) uint32_t EditorImage[EditorSize * EditorSize];
};

extern ProfileState Profile;
