/*
 * Turns argv into a CommandLine and holds the usage and help texts. ParseCommandLine looks for a
 * help request first, then walks the arguments from left to right and stores their values, and
 * last checks which options go together and fills in the default frame count. Numbers go through
 * ParseUnsigned and screen sizes through ParseScreen; both only return false on bad text, and
 * ParseCommandLine words the message. The first error ends the parse, and the CommandLine may by
 * then be partly filled.
 */
#include "app/cli.h"

#include <cerrno>
#include <cstdlib>

#include "pipeline/frame_bands.h"
#include "pipeline/render_frame.h"

// One text for the usage of an error message and the head of --help.
#define TRIVOLTA_USAGE                                                                                     \
    "usage: trivolta [--screen WxH] [--seed N] [--threads N] [OBJECT]\n"                                  \
    "       trivolta --headless [--screen WxH] [--seed N] [--script FILE] OBJECT\n"                        \
    "       trivolta --bench [--screen WxH] [--frames N] [--seed N] [--model N]... [--blur] [--csv FILE] OBJECT\n" \
    "       trivolta --gallery OUT.png [--screen WxH] [--seed N] [--frames N] OBJECT\n"                    \
    "       trivolta --help\n"

const char* const UsageText = TRIVOLTA_USAGE;

// The ranges and defaults in this text (models 0 to 13, 1 to 64 threads, 200 and 10 frames) are
// plain words, so they have to be changed by hand together with the limits and defaults in
// ParseCommandLine.
const char* const HelpText =
    "Trivolta: a software 3D renderer and test bench for scan conversion.\n"
    "\n" TRIVOLTA_USAGE
    "\n"
    "OBJECT is a 3DS or ASC mesh; without one the window asks with the open-file dialog.\n"
    "\n"
    "Options:\n"
    "  --screen WxH       lay out for a W x H screen instead of the display's (without a window:\n"
    "                     1920x1080); the 3D view is (W - 400) x (H - 100)\n"
    "  --headless         no window: run the script, then end\n"
    "  --script FILE      the input of a headless run, one command a line (below)\n"
    "  --seed N           the processor counter reads N, so everything random repeats exactly\n"
    "  --bench            time RenderFrame in each drawing model, one line per model\n"
    "  --frames N         --bench: timed frames per model (default 200, after 10 warm-up frames);\n"
    "                     --gallery: frames drawn before the picture is taken (default 10)\n"
    "  --model N          --bench: time drawing model N (0 to 13) only; repeat for more models\n"
    "  --blur             --bench: draw the frames with motion blur on, from a black picture\n"
    "  --csv FILE         --bench: also write the figures to FILE as CSV, one row per model\n"
    "  --gallery OUT.png  write a contact sheet of the fourteen drawing models to OUT.png\n"
    "  --threads N        draw each frame with N threads (1 to 64, default 1), each a band of\n"
    "                     the view's rows; the pictures are the same as with one\n"
    "  --help, -h         print this text\n"
    "\n"
    "Script commands ('#' starts a comment):\n"
    "  frame [N]                   N passes of the main loop (default 1)\n"
    "  key K                       key press: hex code (0x71), F1..F12, TAB, SPACE, ESCAPE, ADD,\n"
    "                              SUBTRACT, A..Z or 0..9\n"
    "  ldown X Y, lup X Y          left button down, up at client coordinates X Y\n"
    "  rdown X Y, rup X Y          right button down, up\n"
    "  move X Y                    pointer move\n"
    "  click X Y                   ldown X Y, then lup X Y\n"
    "  dialog PATH | cancel        the answer of the next open-file dialog\n"
    "  drop PATH                   a file dropped on the window\n"
    "  dump frame|depth|panel|editor PATH\n"
    "                              write that buffer: PNG when PATH ends in .png, else raw\n"
    "\n"
    "Keys:\n"
    "  F12 rotation axis     F1 motion blur         F3, keypad + zoom in   F4, keypad - zoom out\n"
    "  F5 texture projection Tab random lights      Space drawing model    F6 bump-map source\n"
    "  F7 texture            F8 save object.asc and object.3ds             F11 run / stop\n"
    "  F9 current segment    D displace             T subdivide            F2 current object\n"
    "  X load a RAW texture  P screenshot trivolta-<n>.png                 Escape quit\n"
    "\n"
    "Mouse:\n"
    "  left click on a panel button    that button's next option and its command\n"
    "  left drag on an editor handle   move the handle (generated objects)\n"
    "  left drag elsewhere             the current segment's two angles (generated objects)\n"
    "  right drag                      scroll the texture\n"
    "  a file dropped on the window    opened as the new object (3DS or ASC)\n";

namespace {
// Accepts decimal digits only, up to and including max; value is left untouched on failure.
bool ParseUnsigned(const std::string& text, uint64_t max, uint64_t& value)
{
    // strtoull would itself accept leading blanks and a sign, and would turn "-1" into the largest
    // 64-bit number, so anything but digits is refused beforehand.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // strtoull sets errno on overflow but never clears it, so an older error must be wiped first.
    // The errno test matters when max is UINT64_MAX: 18446744073709551616 comes back as the
    // largest value, which v > max cannot catch.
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
    // The text is split at the first 'x': "1280x800" gives 1280 and 800, while "1280x" fails on
    // its empty half and "12x8x2" on the 'x' left in "8x2". The zero tests stand last because a
    // and b are set only once both halves have parsed. w and h are written only when the whole
    // text is good.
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
    // Help is searched for in a pass of its own, so it wins wherever it stands, even after an
    // argument that would be an error.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            out.mode = RunMode::Help;
            return true;
        }
    }
    bool haveMode = false, haveScript = false, haveFrames = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the argument after the option and moves i, captured by reference, past it, so the
        // loop does not read the value as an argument of its own. It does not look at the text:
        // one that starts with '-' is taken as well.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless" || arg == "--bench" || arg == "--gallery") {
            // Giving the same mode twice is refused too, not just two different ones.
            if (haveMode) {
                error = "only one of --headless, --bench and --gallery may be given";
                return false;
            }
            haveMode = true;
            out.mode = arg == "--headless" ? RunMode::Headless : arg == "--bench" ? RunMode::Bench : RunMode::Gallery;
            // The value is fetched only for --gallery, and the empty test must precede the look at
            // its first character. A leading '-' is refused so that in "--gallery --frames 5" the
            // option is not taken for the picture's name. The message set here replaces the one
            // from value().
            if (out.mode == RunMode::Gallery && (!value(out.galleryPath) || out.galleryPath.empty() || out.galleryPath[0] == '-')) {
                error = "--gallery needs the name of the picture to write, such as gallery.png";
                return false;
            }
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
            // Zero is a valid seed, so a separate flag tells "--seed 0" from no seed at all.
            out.seeded = true;
        } else if (arg == "--script") {
            if (!value(out.scriptPath))
                return false;
            haveScript = true;
        } else if (arg == "--frames") {
            if (!value(v))
                return false;
            uint64_t n;
            // The upper limit also keeps the later conversion to int within range.
            if (!ParseUnsigned(v, 1000000, n) || n == 0) {
                error = "--frames wants a count from 1 to 1000000, not '" + v + "'";
                return false;
            }
            out.frames = int(n);
            haveFrames = true;
        } else if (arg == "--model") {
            if (!value(v))
                return false;
            uint64_t m;
            if (!ParseUnsigned(v, DrawModelCount - 1, m)) {
                error = "--model wants a drawing model from 0 to 13, not '" + v + "'";
                return false;
            }
            // Repeated options add up: "--model 3 --model 5" gives 8 | 32 = 40, and naming a model
            // twice changes nothing. The mask stays 0 only if no model was named.
            out.benchModels |= uint16_t(1u << m);
        } else if (arg == "--threads") {
            if (!value(v))
                return false;
            uint64_t n;
            if (!ParseUnsigned(v, MaxFrameThreads, n) || n == 0) {
                error = "--threads wants a count from 1 to 64, not '" + v + "'";
                return false;
            }
            out.threads = int(n);
        } else if (arg == "--blur") {
            out.benchBlur = true;
        } else if (arg == "--csv") {
            if (!value(out.csvPath))
                return false;
        } else if (arg.size() > 1 && arg[0] == '-') {
            // Only text longer than one character counts as an option here, so a lone "-" is taken
            // as the object path.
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
    // The combinations are checked after the loop because the mode may come after the options that
    // depend on it, as in "--frames 50 --bench".
    const bool bench = out.mode == RunMode::Bench, gallery = out.mode == RunMode::Gallery;
    if (haveScript && out.mode != RunMode::Headless) {
        error = "--script needs --headless";
        return false;
    }
    if (haveFrames && !bench && !gallery) {
        error = "--frames needs --bench or --gallery";
        return false;
    }
    if (!bench && (out.benchModels != 0 || !out.csvPath.empty())) {
        // With both given, the message names --model.
        error = out.benchModels != 0 ? "--model needs --bench" : "--csv needs --bench";
        return false;
    }
    if (!bench && out.benchBlur) {
        error = "--blur needs --bench";
        return false;
    }
    // Window mode is the only one left that can do without a path, since help has already
    // returned.
    if (out.mode != RunMode::Window && out.objectPath.empty()) {
        error = "an object file is needed with --headless, --bench and --gallery";
        return false;
    }
    // The default depends on the final mode, so it can be set only here; haveFrames keeps a count
    // from the command line from being overwritten.
    if (!haveFrames)
        out.frames = gallery ? 10 : 200;
    return true;
}
