// How this program was built, for benchmark reports: filled in by CMake at configure time.
#pragma once

extern const char* const BuildCompiler; // compiler and version, such as "GNU 12.2.0"
extern const char* const BuildFlags;    // the compile options every source gets, and the build type
