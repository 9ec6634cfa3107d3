// The slopes of the current BumpMap that the bump models read.
#pragma once
#include <cstdint>

// Formed again whenever the heights differ from those they were last formed from, so every
// writer of the BumpMap is seen without telling anyone (the comparison costs a few
// microseconds per frame, the forming about a millisecond per change).
const uint32_t* CurrentBumpSlopes();
