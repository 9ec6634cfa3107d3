// The benchmark's CSV: one row per timed drawing model, each row complete on its own (object,
// counts, sizes, processor, compiler and flags), so that files of different runs can be joined.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/bench.h"

struct BenchRow {
    uint8_t model;
    int frames;
    FrameTimes times;
};

// What a row says besides its model's figures.
struct BenchContext {
    std::string object; // the object file's name without its folders
    unsigned vertices = 0, faces = 0;
    unsigned screenWidth = 0, screenHeight = 0, viewWidth = 0, viewHeight = 0;
    int warmupFrames = 0;
    std::string processor, compiler, flags;
};

BenchContext CurrentBenchContext(const std::string& objectPath, int warmupFrames);
// The header line and one line per row, fields quoted where they need it (RFC 4180).
std::string BenchCsvText(const std::vector<BenchRow>& rows, const BenchContext& context);
