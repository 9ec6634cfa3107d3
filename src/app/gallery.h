#pragma once
#include <string>

// After start-up: draws `frames` frames in each of the fourteen drawing models and writes the
// contact sheet of the last frames to outPath as a PNG. Returns the exit code.
int RunGallery(const std::string& outPath, int frames, const std::string& objectPath);
