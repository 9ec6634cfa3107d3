// Bands of few, tall faces are cleared and drawn in slices of rows that stay in the processor's
// second-level cache.
#pragma once
#include <cstdint>

// The slice height for the current object's faces as the last frame projected them (its
// ScreenCorners), in drawing model drawModel on a view of viewHeight rows; 0: drawn whole.
int32_t ChooseSliceRows(uint8_t drawModel, int32_t viewHeight);
