// The command line:
//   trivolta [--screen WxH] [--threads N] [OBJECT]   (--threads N goes with every form)
//   trivolta --headless [--screen WxH] [--seed N] [--script FILE] OBJECT
//   trivolta --bench [--screen WxH] [--frames N] [--seed N] [--model N]... [--blur] [--csv FILE] OBJECT
//   trivolta --gallery OUT.png [--screen WxH] [--seed N] [--frames N] OBJECT
//   trivolta --help
#pragma once
#include <cstdint>
#include <string>

enum class RunMode { Window, Headless, Bench, Gallery, Help };

struct CommandLine {
    RunMode mode = RunMode::Window;
    int screenWidth = 0, screenHeight = 0; // 0: measured (window) or 1920 x 1080
    bool seeded = false;
    uint64_t seed = 0;
    std::string scriptPath;
    int frames = 0;          // timed frames (bench, default 200) or frames before the picture (gallery, 10)
    uint16_t benchModels = 0; // bit m: --model m was given; 0: every model the build draws
    bool benchBlur = false;   // --blur: the timed frames are drawn with motion blur on
    std::string csvPath;
    std::string galleryPath;
    std::string objectPath; // empty: ask with the open-file dialog (window mode only)
    int threads = 1;        // threads that draw each frame, band by band
};

// Parses argv; on error returns false with a message for standard error.
bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string& error);
extern const char* const UsageText;
// What --help prints: the usage, the options, the script commands, the keys and the mouse.
extern const char* const HelpText;
