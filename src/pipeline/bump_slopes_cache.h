// The slopes of the current BumpMap that the bump models read.
#pragma once
#include <cstdint>

// Formed again whenever the heights differ from those they were last formed from, so every
// writer of the BumpMap is seen without telling anyone (the comparison costs a few
// microseconds per frame, the forming about a millisecond per change).
const uint32_t* CurrentBumpSlopes();

// The slopes CurrentBumpSlopes last gave beside the Texture's texels (BuildSlopeTexels), formed
// again when either changed: the slopes when CurrentBumpSlopes formed them again (so call it
// first in a frame), the texture when its TextureRevision moved. Reading no megabyte of texture
// to find out, the pairs cost a frame nothing while neither changes.
const uint64_t* CurrentSlopeTexels();
