#include "app/cli.h"

#include <cerrno>
#include <cstdlib>

const char* const UsageText =
    "usage: trivolta [--screen WxH] [OBJECT]\n"
    "       trivolta --headless [--screen WxH] [--seed N] [--script FILE] OBJECT\n"
    "       trivolta --bench [--screen WxH] [--frames N] [--seed N] OBJECT\n";

namespace {
bool ParseUnsigned(const std::string& text, uint64_t max, uint64_t& value)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    errno = 0;
    const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
    if (errno != 0 || v > max)
        return false;
    value = v;
    return true;
}

bool ParseScreen(const std::string& text, int& w, int& h)
{
    // Client coordinates are signed 16-bit, so nothing beyond 32767 could be pointed at.
    const size_t x = text.find('x');
    uint64_t a, b;
    if (x == std::string::npos || !ParseUnsigned(text.substr(0, x), 32767, a) ||
        !ParseUnsigned(text.substr(x + 1), 32767 - 30, b) || a == 0 || b == 0)
        return false;
    w = int(a);
    h = int(b);
    return true;
}
} // namespace

bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string& error)
{
    out = CommandLine();
    bool haveMode = false, haveSeed = false, haveScript = false, haveFrames = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless" || arg == "--bench") {
            if (haveMode) {
                error = "only one of --headless and --bench may be given";
                return false;
            }
            haveMode = true;
            out.mode = arg == "--headless" ? RunMode::Headless : RunMode::Bench;
        } else if (arg == "--screen") {
            if (!value(v))
                return false;
            if (!ParseScreen(v, out.screenWidth, out.screenHeight)) {
                error = "--screen wants WIDTHxHEIGHT such as 1280x800 (width up to 32767, height up to 32737), not '" + v + "'";
                return false;
            }
        } else if (arg == "--seed") {
            if (!value(v))
                return false;
            if (!ParseUnsigned(v, UINT64_MAX, out.seed)) {
                error = "--seed wants a non-negative integer, not '" + v + "'";
                return false;
            }
            out.seeded = haveSeed = true;
        } else if (arg == "--script") {
            if (!value(out.scriptPath))
                return false;
            haveScript = true;
        } else if (arg == "--frames") {
            if (!value(v))
                return false;
            uint64_t n;
            if (!ParseUnsigned(v, 1000000, n) || n == 0) {
                error = "--frames wants a count from 1 to 1000000, not '" + v + "'";
                return false;
            }
            out.benchFrames = int(n);
            haveFrames = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option '" + arg + "'";
            return false;
        } else {
            if (!out.objectPath.empty()) {
                error = "only one object file may be given";
                return false;
            }
            out.objectPath = arg;
        }
    }
    if (haveSeed && out.mode == RunMode::Window) {
        error = "--seed needs --headless or --bench";
        return false;
    }
    if (haveScript && out.mode != RunMode::Headless) {
        error = "--script needs --headless";
        return false;
    }
    if (haveFrames && out.mode != RunMode::Bench) {
        error = "--frames needs --bench";
        return false;
    }
    if (out.mode != RunMode::Window && out.objectPath.empty()) {
        error = "an object file is needed with --headless and --bench";
        return false;
    }
    return true;
}
