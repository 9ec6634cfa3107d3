// X11 specifics of the desktop backend. Any client of the server may destroy the window. The
// server then reports DestroyNotify, and every request that still names the window fails with
// an error that Xlib's default handler turns into the end of the process ("BadDrawable"). Both
// are taken here as the window's destruction, which ends the program as its close button does.
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/desktop_shared.h"

namespace {
struct X11State {
    Display* display = nullptr;
    Window window = 0;
    bool lost = false;
    bool handlerInstalled = false;
    XErrorHandler previous = nullptr;
};
X11State X;

// Runs inside Xlib: it may not make requests, only take note.
int OnXError(Display* display, XErrorEvent* error)
{
    if (X.window != 0 && display == X.display && error->resourceid == X.window) {
        X.lost = true;
        return 0;
    }
    return X.previous ? X.previous(display, error) : 0;
}
} // namespace

void X11WatchWindow(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    X.display = info.info.x11.display;
    X.window = info.info.x11.window;
    X.lost = false;
    if (!X.handlerInstalled) {
        X.previous = XSetErrorHandler(OnXError);
        X.handlerInstalled = true;
    }
    // The raw events carry DestroyNotify, which SDL itself does not report.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

// After SDL destroyed the window. The errors of requests that named a lost window arrive here
// and not at the end, where SDL puts Xlib's default handler back before it closes the display.
void X11ForgetWindow()
{
    if (X.display == nullptr)
        return;
    XSync(X.display, False);
    X.window = 0;
    X.display = nullptr;
}

void X11NoteEvent(const SDL_SysWMmsg& message)
{
    if (message.subsystem != SDL_SYSWM_X11 || X.window == 0)
        return;
    const XEvent& event = message.msg.x11.event;
    if (event.type == DestroyNotify && event.xdestroywindow.window == X.window)
        X.lost = true;
}

bool X11WindowLost()
{
    return X.lost;
}

void X11KeepErrorHandler()
{
    if (!X.handlerInstalled)
        return;
    const XErrorHandler current = XSetErrorHandler(OnXError);
    if (current != OnXError)
        X.previous = current;
}
