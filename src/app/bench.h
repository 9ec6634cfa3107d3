// The program's own benchmark and the timing it shares with the gallery.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct FrameTimes {
    double median = 0, min = 0, max = 0, mean = 0; // milliseconds per RenderFrame
};

// Draws `warmup` untimed and then `frames` timed frames in one drawing model, each frame with
// its rotation advance, from the start angles; times RenderFrame alone. The FrameBuffer then
// holds the last frame. `times` is scratch space of at least `frames` elements.
FrameTimes TimeDrawModel(uint8_t model, int warmup, int frames, std::vector<double>& times);

// A model's label without its padding, and a path's last part, for captions and reports.
std::string TrimmedModelLabel(uint8_t model);
std::string FileNameOf(const std::string& path);

struct BenchOptions {
    int frames = 200;
    uint16_t models = 0; // bit m: time model m; 0: every model the build draws
    bool blur = false;   // the frames drawn with motion blur on, each model's from a black picture
    std::string csvPath; // empty: no CSV
    std::string objectPath;
};

// Times the chosen models after start-up, prints one line per model and a summary, and
// writes the CSV if asked. Returns the exit code.
int RunBench(const BenchOptions& options);
