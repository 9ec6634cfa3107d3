// The command line:
//   trivolta [--screen WxH] [OBJECT]
//   trivolta --headless [--screen WxH] [--seed N] [--script FILE] OBJECT
//   trivolta --bench [--screen WxH] [--frames N] [--seed N] OBJECT
#pragma once
#include <cstdint>
#include <string>

enum class RunMode { Window, Headless, Bench };

struct CommandLine {
    RunMode mode = RunMode::Window;
    int screenWidth = 0, screenHeight = 0; // 0: measured (window) or 1920 x 1080
    bool seeded = false;
    uint64_t seed = 0;
    std::string scriptPath;
    int benchFrames = 200;
    std::string objectPath; // empty: ask with the open-file dialog (window mode only)
};

// Parses argv; on error returns false with a message for standard error.
bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string& error);
extern const char* const UsageText;
