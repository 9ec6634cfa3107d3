// Object files chosen by the user: at start-up (startup.cpp) and dropped on the window.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Reads an object file whole. False, with the path and the reason on standard error, when it
// cannot be read or is empty.
bool ReadObjectFileBytes(const std::string& path, std::vector<uint8_t>& bytes);

// A file dropped on the window becomes the object file, read, counted, loaded and prepared as
// at start-up, and the current object ("cur object" back to "file"). A file that cannot be
// used shows the open-failure box and changes nothing.
void OpenDroppedObject(const std::string& path);
