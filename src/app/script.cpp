/*
 * Headless scripts. Every line is checked before the first one runs, so a malformed line never
 * leaves a half-run script behind:
 *
 *   frame [N]                  N passes of the main loop (default 1)
 *   key K                      key press: hex code (0x71) or F1..F12, TAB, SPACE, ESCAPE,
 *                              ADD, SUBTRACT, A..Z, 0..9
 *   ldown X Y, lup X Y, rdown X Y, rup X Y, move X Y, click X Y (= ldown, lup)
 *   dialog PATH | cancel       the answer of the next open-file dialog
 *   drop PATH                  a file dropped on the window
 *   dump frame|depth|panel|editor PATH   PNG when PATH ends in .png, else raw 32-bit elements
 *
 * '#' starts a comment that runs to the end of the line; blank lines are ignored.
 * Events go straight to the window procedure, as the desktop loop delivers them.
 */
#include "app/script.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "app/panel.h"
#include "app/shell.h"
#include "app/window_proc.h"
#include "objects/profile.h"
#include "pipeline/render_frame.h"
#include "pipeline/screen.h"
#include "platform/platform.h"

namespace {

enum class Op { Frame, Key, Mouse, Click, Dialog, Drop, Dump };

// One parsed script line. The op decides which of the other fields count; it has no default, and
// ParseLine sets it on every path that returns success.
struct Command {
    Op op;
    int line;
    uint32_t message = 0; // Mouse: the message id
    int64_t count = 1;    // Frame
    uint32_t key = 0;
    int x = 0, y = 0;
    bool chosen = false;  // Dialog
    std::string what, path;
};

// The carriage return is trimmed too, so a script with CR LF line ends parses like one with LF
// alone.
std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return std::string();
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Without a '#', find returns npos and the whole line is kept. The cut comes before parsing, so a
// path in a script cannot contain '#'.
std::string StripComment(const std::string& s)
{
    return s.substr(0, s.find('#'));
}

// Succeeds only when the whole text is a decimal number within lo..hi, both ends included: "12x"
// fails. On failure v keeps its old value, which lets the caller leave a default in it.
bool ParseInteger(const std::string& t, int64_t lo, int64_t hi, int64_t& v)
{
    if (t.empty())
        return false;
    char* end = nullptr;
    // strtoll reports overflow through errno but never resets it, so an older error has to be
    // cleared first.
    errno = 0;
    const long long r = std::strtoll(t.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || r < lo || r > hi)
        return false;
    v = r;
    return true;
}

// Tries the hex form, the names, a single letter or digit, and last the function keys. Case does
// not matter; t is a copy, so the caller's error text still shows the key as it was written.
bool ParseKey(std::string t, uint32_t& key)
{
    for (char& c : t)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    if (t.size() > 2 && t[0] == '0' && t[1] == 'X') {
        char* end = nullptr;
        errno = 0;
        const unsigned long v = std::strtoul(t.c_str() + 2, &end, 16);
        // The size limit allows "0x" and at most four digits, so 0x00071 is refused although its
        // value would fit.
        if (errno != 0 || *end != '\0' || v > 0xffff || t.size() > 6)
            return false;
        key = uint32_t(v);
        return true;
    }
    static const struct {
        const char* name;
        uint32_t code;
    } named[] = {{"TAB", VkTab}, {"SPACE", VkSpace}, {"ESCAPE", VkEscape}, {"ADD", VkAdd}, {"SUBTRACT", VkSubtract}};
    for (const auto& n : named)
        if (t == n.name) {
            key = n.code;
            return true;
        }
    // Letters and digits use their character code as key code. A lone F is taken here as the
    // letter, while F11 goes on to the test below and becomes VkF1 + 10.
    if (t.size() == 1 && ((t[0] >= 'A' && t[0] <= 'Z') || (t[0] >= '0' && t[0] <= '9'))) {
        key = uint32_t(t[0]);
        return true;
    }
    int64_t f;
    if (t.size() >= 2 && t[0] == 'F' && ParseInteger(t.substr(1), 1, 12, f)) {
        key = VkF1 + uint32_t(f - 1);
        return true;
    }
    return false;
}

// Parses one non-empty line; returns an error text, empty on success.
std::string ParseLine(const std::string& text, Command& c)
{
    std::istringstream in(text);
    std::vector<std::string> w;
    // The words serve to count arguments and read numbers. Paths are cut from the text itself
    // instead, so that spaces inside them survive.
    for (std::string t; in >> t;)
        w.push_back(t);
    const std::string& name = w[0];
    auto wantArgs = [&](size_t n, const char* form) -> std::string {
        if (w.size() != n + 1)
            return "'" + name + "' wants " + form;
        return std::string();
    };
    if (name == "frame") {
        c.op = Op::Frame;
        if (w.size() > 2)
            return "'frame' wants at most one count";
        // Without a count the default of 1 stays; "frame 0" is accepted and runs no pass.
        if (w.size() == 2 && !ParseInteger(w[1], 0, 100000000, c.count))
            return "'frame' wants a count from 0 to 100000000, not '" + w[1] + "'";
        return std::string();
    }
    if (name == "key") {
        c.op = Op::Key;
        if (auto e = wantArgs(1, "one key"); !e.empty())
            return e;
        if (!ParseKey(w[1], c.key))
            return "unknown key '" + w[1] + "' (use a hex code such as 0x71, F1..F12, TAB, SPACE, ESCAPE, ADD, SUBTRACT, A..Z or 0..9)";
        return std::string();
    }
    static const struct {
        const char* name;
        uint32_t message;
    } mouse[] = {{"ldown", MsgLButtonDown}, {"lup", MsgLButtonUp}, {"rdown", MsgRButtonDown},
                 {"rup", MsgRButtonUp},     {"move", MsgMouseMove}, {"click", 0}};
    for (const auto& m : mouse) {
        if (name != m.name)
            continue;
        // The 0 in the table marks click, which has no message of its own; RunScript sends it as a
        // press and a release.
        c.op = m.message ? Op::Mouse : Op::Click;
        c.message = m.message;
        if (auto e = wantArgs(2, "the client coordinates X Y"); !e.empty())
            return e;
        int64_t x, y;
        // The limits are those of a signed 16-bit number, as both coordinates are later packed
        // into one 32-bit lParam.
        if (!ParseInteger(w[1], -32768, 32767, x) || !ParseInteger(w[2], -32768, 32767, y))
            return "'" + name + "' wants two integers from -32768 to 32767";
        c.x = int(x);
        c.y = int(y);
        return std::string();
    }
    if (name == "dialog") {
        c.op = Op::Dialog;
        const std::string rest = Trim(text.substr(text.find("dialog") + 6));
        if (rest.empty())
            return "'dialog' wants a file path or 'cancel'";
        // Only the exact word cancels; a file of that name can still be given as ./cancel.
        c.chosen = rest != "cancel";
        c.path = rest;
        return std::string();
    }
    if (name == "drop") {
        c.op = Op::Drop;
        c.path = Trim(text.substr(text.find("drop") + 4));
        if (c.path.empty())
            return "'drop' wants a file path";
        return std::string();
    }
    if (name == "dump") {
        c.op = Op::Dump;
        if (w.size() < 3)
            return "'dump' wants frame, depth, panel or editor and a file path";
        c.what = w[1];
        if (c.what != "frame" && c.what != "depth" && c.what != "panel" && c.what != "editor")
            return "'dump' can write frame, depth, panel or editor, not '" + c.what + "'";
        // The search starts behind "dump", so it finds the second word and not the same word
        // inside the path: "dump frame out/frame.png" gives out/frame.png.
        const size_t at = text.find(c.what, text.find("dump") + 4) + c.what.size();
        c.path = Trim(text.substr(at));
        return std::string();
    }
    return "unknown command '" + name + "'";
}

bool Dump(const std::string& script, const Command& c)
{
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    if (c.what == "frame" || c.what == "depth") {
        // The depth elements are handed on as their 32-bit patterns, without conversion to a
        // colour or a grey level.
        pixels = c.what == "frame" ? Screen.FrameBuffer : reinterpret_cast<const uint32_t*>(Screen.DepthBuffer);
        width = Screen.ViewWidth;
        height = Screen.ViewHeight;
    } else if (c.what == "panel") {
        pixels = Panel.PanelImage;
        width = PanelWidth;
        height = PanelHeight;
    } else {
        // ParseLine lets only four names through, so what remains here is the editor.
        pixels = Profile.EditorImage;
        width = height = EditorSize;
    }
    std::string error;
    // The comparison is case-sensitive: a path ending in .PNG gets raw elements.
    const bool png = c.path.size() >= 4 && c.path.compare(c.path.size() - 4, 4, ".png") == 0;
    bool ok;
    if (png) {
        ok = PlatformWritePng(c.path, pixels, width, height, error);
    } else {
        // Raw elements as stored: little-endian on this processor already.
        ok = PlatformWriteFileReplacing(c.path, pixels, size_t(width) * height * 4, error);
    }
    if (!ok)
        std::fprintf(stderr, "%s:%d: cannot write %s: %s\n", script.c_str(), c.line, c.path.c_str(), error.c_str());
    return ok;
}

void Deliver(uint32_t message, uint32_t wParam, int32_t lParam)
{
    MainWindowProc(message, wParam, lParam);
}

} // namespace

// Works in two phases: all lines are parsed into commands, then the commands run in order. Returns
// 2 when the script cannot be read or a line is malformed, 1 when a dump cannot be written, and -1
// when the script reaches its end or a quit is posted.
int RunScript(const std::string& path)
{
    std::vector<uint8_t> bytes;
    std::string readError;
    if (!PlatformReadFile(path, bytes, readError)) {
        std::fprintf(stderr, "%s: cannot read the script: %s\n", path.c_str(), readError.c_str());
        return 2;
    }
    std::istringstream file(std::string(bytes.begin(), bytes.end()));
    std::vector<Command> commands;
    std::string text;
    // Blank and comment lines are counted as well, so the number in an error message is the line's
    // place in the file.
    for (int line = 1; std::getline(file, text); ++line) {
        const std::string body = Trim(StripComment(text));
        if (body.empty())
            continue;
        Command c;
        c.line = line;
        const std::string error = ParseLine(body, c);
        if (!error.empty()) {
            std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), line, error.c_str());
            return 2;
        }
        commands.push_back(c);
    }
    // A depth dump reads the depth buffer as the frame before it left it.
    for (const Command& c : commands)
        if (c.op == Op::Dump && c.what == "depth")
            Drawing.sliceDepth = false;

    for (const Command& c : commands) {
        switch (c.op) {
        case Op::Frame:
            for (int64_t i = 0; i < c.count; ++i)
                RunFramePass();
            break;
        case Op::Key:
            Deliver(MsgKeyDown, c.key, 0);
            break;
        case Op::Mouse:
            Deliver(c.message, 0, PackPointParam(c.x, c.y));
            break;
        case Op::Click:
            Deliver(MsgLButtonDown, 0, PackPointParam(c.x, c.y));
            // Handling the press may post a quit, and then the release is not delivered.
            if (!PlatformQuitPosted())
                Deliver(MsgLButtonUp, 0, PackPointParam(c.x, c.y));
            break;
        case Op::Dialog:
            // The answer is only queued here, so the dialog line has to come before the line that
            // opens the dialog, as "dialog a.raw" before "key X".
            PlatformQueueDialogAnswer(c.chosen, c.path);
            break;
        case Op::Drop:
            // The drop message carries no path, so the path has to be stored before the message is
            // delivered.
            PlatformKeepDroppedFile(c.path);
            Deliver(MsgDropFiles, 0, 0);
            break;
        case Op::Dump:
            // A failed dump ends the script at once; the lines after it do not run.
            if (!Dump(path, c))
                return 1;
            break;
        }
        // Checked after each command, so the rest of the script is skipped once a quit is posted.
        if (PlatformQuitPosted())
            break;
    }
    return -1;
}
