// Key X: a RAW texture chosen in the open-file dialog.
#pragma once

constexpr const char* RawFailureText = "Not an RAW 512X512 file or read error.";

// The dialog (RAW files preselected, the last chosen name shown again), the whole file read,
// and its first 786432 bytes expanded into the texture. A cancelled dialog does nothing; every
// other failure shows RawFailureText and leaves the texture, the bump map and the texture
// coordinates as they were.
void LoadRawTexture();
