// Stand-in for builds without SDL2: the desktop backend reports that it is not available.
#include <cstdio>

#include "platform/desktop.h"

bool DesktopStart()
{
    std::fprintf(stderr, "trivolta: this build has no desktop window; use --headless\n");
    return false;
}
void DesktopStop() {}
// Leaves width and height unwritten, so the result must be tested before they are used.
bool DesktopScreenSize(uint16_t&, uint16_t&) { return false; }
bool DesktopCreateWindow(const char*, int, int) { return false; }
void DesktopDestroyWindow() {}
uint32_t* DesktopClientPixels() { return nullptr; }
void DesktopShowClient() {}
void DesktopEraseClient() {}
void DesktopPumpEvents() {}
// Returns at once instead of blocking, since no event can arrive here.
void DesktopWaitEvents() {}
// The text still reaches the user through standard error; the icon choice is ignored.
void DesktopMessageBox(const char* text, bool) { std::fprintf(stderr, "%s\n", text); }
bool DesktopOpenFileDialog(const FileFilter*, int, const std::string&, std::string&) { return false; }
