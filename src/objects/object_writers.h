// The two files of "save obj.", built completely in memory; the shell writes them.
#pragma once
#include <cstdint>
#include <vector>

// "object.asc": the object as last shown (ScreenVertices of the last frame) as CR LF text.
std::vector<uint8_t> BuildAscObjectFile();

// "object.3ds": Vertices (the normalised object) and Faces as one mesh, 41 + 12V + 8F bytes.
std::vector<uint8_t> Build3dsObjectFile();
