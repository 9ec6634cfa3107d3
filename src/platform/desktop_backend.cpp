// The desktop backend: one SDL2 window whose client area is a 32-bit image kept here, and the
// translation of SDL events into the messages the window procedure expects.
#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/desktop_shared.h"

namespace {
// The window background: the light grey of the system scrollbar colour.
constexpr uint32_t WindowBackground = 0x00c8c8c8;

struct DesktopState {
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    uint32_t windowId = 0;
    // The client image (blue, green, red, unused; rows top first) and a surface over it, so that
    // presenting is one blit into the window surface and nothing is allocated per frame.
    std::vector<uint32_t> clientPixels;
    SDL_Surface* clientSurface = nullptr;
    int clientWidth = 0, clientHeight = 0;
    bool destroyQueued = false;
    std::string videoDriver;
    bool dropTaken = false; // the current drop has given its file
};
DesktopState D;

// Keys whose virtual-key code does not follow from the key's character, by position.
struct KeyCode {
    SDL_Scancode scancode;
    uint32_t virtualKey;
};
constexpr KeyCode KeyTable[] = {
    {SDL_SCANCODE_BACKSPACE, 0x08}, {SDL_SCANCODE_TAB, VkTab}, {SDL_SCANCODE_RETURN, 0x0d},
    {SDL_SCANCODE_KP_ENTER, 0x0d}, {SDL_SCANCODE_LSHIFT, 0x10}, {SDL_SCANCODE_RSHIFT, 0x10},
    {SDL_SCANCODE_LCTRL, 0x11}, {SDL_SCANCODE_RCTRL, 0x11}, {SDL_SCANCODE_PAUSE, 0x13},
    {SDL_SCANCODE_CAPSLOCK, 0x14}, {SDL_SCANCODE_ESCAPE, VkEscape}, {SDL_SCANCODE_SPACE, VkSpace},
    {SDL_SCANCODE_PAGEUP, 0x21}, {SDL_SCANCODE_PAGEDOWN, 0x22}, {SDL_SCANCODE_END, 0x23},
    {SDL_SCANCODE_HOME, 0x24}, {SDL_SCANCODE_LEFT, 0x25}, {SDL_SCANCODE_UP, 0x26},
    {SDL_SCANCODE_RIGHT, 0x27}, {SDL_SCANCODE_DOWN, 0x28}, {SDL_SCANCODE_INSERT, 0x2d},
    {SDL_SCANCODE_DELETE, 0x2e}, {SDL_SCANCODE_KP_MULTIPLY, 0x6a}, {SDL_SCANCODE_KP_PLUS, VkAdd},
    {SDL_SCANCODE_KP_MINUS, VkSubtract}, {SDL_SCANCODE_KP_PERIOD, 0x6e}, {SDL_SCANCODE_KP_DIVIDE, 0x6f},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x90}, {SDL_SCANCODE_SCROLLLOCK, 0x91}, {SDL_SCANCODE_SEMICOLON, 0xba},
    {SDL_SCANCODE_EQUALS, 0xbb}, {SDL_SCANCODE_COMMA, 0xbc}, {SDL_SCANCODE_MINUS, 0xbd},
    {SDL_SCANCODE_PERIOD, 0xbe}, {SDL_SCANCODE_SLASH, 0xbf}, {SDL_SCANCODE_GRAVE, 0xc0},
    {SDL_SCANCODE_LEFTBRACKET, 0xdb}, {SDL_SCANCODE_BACKSLASH, 0xdc}, {SDL_SCANCODE_RIGHTBRACKET, 0xdd},
    {SDL_SCANCODE_APOSTROPHE, 0xde},
};

// ----------------------------------------------------------------------------------------------
// VirtualKeyOf: the virtual-key code of a key, 0 for keys the program has no code for (Alt and
// the like, which reach a window procedure as system keys, if at all). Letters follow the
// keyboard layout as their codes do; digits and the other keys follow their position.
// ----------------------------------------------------------------------------------------------
uint32_t VirtualKeyOf(const SDL_Keysym& key)
{
    if (key.sym >= SDLK_a && key.sym <= SDLK_z)
        return 0x41 + uint32_t(key.sym - SDLK_a);
    const SDL_Scancode s = key.scancode;
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return 0x31 + uint32_t(s - SDL_SCANCODE_1);
    if (s == SDL_SCANCODE_0)
        return 0x30;
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return VkF1 + uint32_t(s - SDL_SCANCODE_F1);
    if (s >= SDL_SCANCODE_F13 && s <= SDL_SCANCODE_F24)
        return 0x7c + uint32_t(s - SDL_SCANCODE_F13);
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
        return 0x61 + uint32_t(s - SDL_SCANCODE_KP_1);
    if (s == SDL_SCANCODE_KP_0)
        return 0x60;
    for (const KeyCode& k : KeyTable)
        if (k.scancode == s)
            return k.virtualKey;
    return 0;
}

bool InsideClient(int x, int y)
{
    return x >= 0 && y >= 0 && x < D.clientWidth && y < D.clientHeight;
}

void QueueDestroyOnce()
{
    if (D.destroyQueued)
        return;
    D.destroyQueued = true;
    PlatformQueueMessage(Message{MsgDestroy, 0, 0});
}

bool Set(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != 0;
}

// ----------------------------------------------------------------------------------------------
// DesktopVideoDrivers: the window systems a desktop user has, X11 and Wayland, in the order
// SDL_VIDEODRIVER gives (x11 first by default). SDL would otherwise go on to the console's DRM
// device or an offscreen driver and run with a window no one sees. Wayland is tried only when
// a compositor can be named: without XDG_RUNTIME_DIR its client library only complains.
// ----------------------------------------------------------------------------------------------
std::string DesktopVideoDrivers()
{
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool waylandNamed = Set("XDG_RUNTIME_DIR") || (wayland != nullptr && wayland[0] == '/');
    const std::string wanted = Set("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "x11,wayland";
    std::string drivers;
    size_t start = 0;
    while (start <= wanted.size()) {
        size_t end = wanted.find(',', start);
        if (end == std::string::npos)
            end = wanted.size();
        const std::string name = wanted.substr(start, end - start);
        if (name == "x11" || (name == "wayland" && waylandNamed))
            drivers += (drivers.empty() ? "" : ",") + name;
        start = end + 1;
    }
    return drivers;
}

// Why no window system could be reached, for the message that ends the program.
std::string NoDisplayReason(const std::string& drivers)
{
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY"))
        return "DISPLAY is not set";
    if (drivers.empty())
        return std::string("SDL_VIDEODRIVER=") + std::getenv("SDL_VIDEODRIVER") + " names neither x11 nor wayland";
    std::string reason = SDL_GetError();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (Set(name))
            reason += std::string(", ") + name + "=" + std::getenv(name);
    return reason;
}

// ----------------------------------------------------------------------------------------------
// TranslateEvent: one SDL event to at most one message. While a modal dialog runs (withInput
// false) input is dropped, as for a window that its modal dialog disables; repainting and the
// window's destruction still go through. Pointer events outside the client area are dropped:
// the pointer is not captured, so a release outside the window is not seen.
// ----------------------------------------------------------------------------------------------
void TranslateEvent(const SDL_Event& event, bool withInput)
{
    switch (event.type) {
    case SDL_QUIT:
        QueueDestroyOnce();
        return;
    case SDL_SYSWMEVENT:
        X11NoteEvent(*event.syswm.msg);
        return;
    case SDL_WINDOWEVENT:
        if (event.window.windowID != D.windowId)
            return;
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
            DesktopShowClient();
        else if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            QueueDestroyOnce();
        return;
    case SDL_DROPBEGIN:
        D.dropTaken = false;
        return;
    case SDL_DROPFILE:
    case SDL_DROPTEXT: {
        // One object per drop: of several files the first is opened. A drop while a modal
        // dialog runs is input and is dropped. SDL hands over the text either way.
        char* file = event.drop.file;
        if (event.type == SDL_DROPFILE && withInput && !D.dropTaken && file && event.drop.windowID == D.windowId) {
            PlatformKeepDroppedFile(file);
            PlatformQueueMessage(Message{MsgDropFiles, 0, 0});
            D.dropTaken = true;
        }
        SDL_free(file);
        return;
    }
    default:
        break;
    }
    if (!withInput)
        return;
    switch (event.type) {
    case SDL_KEYDOWN: {
        // Auto-repeat arrives as further key-down events: each is a press of its own.
        const uint32_t key = VirtualKeyOf(event.key.keysym);
        if (key != 0 && event.key.windowID == D.windowId)
            PlatformQueueMessage(Message{MsgKeyDown, key, 0});
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const SDL_MouseButtonEvent& b = event.button;
        if (b.windowID != D.windowId || !InsideClient(b.x, b.y))
            return;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        uint32_t id = MsgNone;
        if (b.button == SDL_BUTTON_LEFT)
            id = down ? MsgLButtonDown : MsgLButtonUp;
        else if (b.button == SDL_BUTTON_RIGHT)
            id = down ? MsgRButtonDown : MsgRButtonUp;
        if (id != MsgNone)
            PlatformQueueMessage(Message{id, 0, PackPointParam(b.x, b.y)});
        return;
    }
    case SDL_MOUSEMOTION: {
        const SDL_MouseMotionEvent& m = event.motion;
        if (m.windowID == D.windowId && InsideClient(m.x, m.y))
            PlatformQueueMessage(Message{MsgMouseMove, 0, PackPointParam(m.x, m.y)});
        return;
    }
    default:
        return;
    }
}

// ----------------------------------------------------------------------------------------------
// DrainEvents: translates every waiting event, starting with an optional one already taken.
// Runs of pointer moves collapse into their last one, as a window system reports only the
// latest position: the main loop takes one message per frame and would fall behind a drag.
// ----------------------------------------------------------------------------------------------
void DrainEvents(const SDL_Event* first, bool withInput)
{
    SDL_Event event;
    SDL_Event pendingMove;
    bool movePending = false;
    auto next = [&](SDL_Event& e) {
        if (first) {
            e = *first;
            first = nullptr;
            return true;
        }
        return SDL_PollEvent(&e) == 1;
    };
    while (next(event)) {
        if (event.type == SDL_MOUSEMOTION) {
            pendingMove = event;
            movePending = true;
            continue;
        }
        if (movePending) {
            TranslateEvent(pendingMove, withInput);
            movePending = false;
        }
        TranslateEvent(event, withInput);
    }
    if (movePending)
        TranslateEvent(pendingMove, withInput);
    if (X11WindowLost())
        QueueDestroyOnce();
}
} // namespace

bool DesktopStart()
{
    // No implicit pointer capture: the window sees the pointer only while it is over it.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    const std::string drivers = DesktopVideoDrivers();
    if (drivers.empty() || !SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE) ||
        SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "trivolta: no display (%s); use --headless to run without a window\n",
                     NoDisplayReason(drivers).c_str());
        SDL_Quit();
        return false;
    }
    // On X11 the window surface is shared memory that the server copies from. SDL would
    // otherwise go through an OpenGL texture, which on a machine without graphics hardware
    // means a software GL with its threads, only to copy the same pixels. (Other drivers, such
    // as Wayland's, have no framebuffer of their own and keep the texture.)
    if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    D = DesktopState();
    D.videoStarted = true;
    D.videoDriver = SDL_GetCurrentVideoDriver();
    return true;
}

void DesktopStop()
{
    DesktopDestroyWindow();
    if (D.videoStarted)
        SDL_Quit();
    D.videoStarted = false;
}

bool DesktopScreenSize(uint16_t& width, uint16_t& height)
{
    SDL_DisplayMode mode;
    if (!D.videoStarted || SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0)
        return false;
    width = uint16_t(mode.w);
    height = uint16_t(mode.h);
    return true;
}

bool DesktopCreateWindow(const char* caption, int clientWidth, int clientHeight)
{
    if (!D.videoStarted || clientWidth <= 0 || clientHeight <= 0)
        return false;
    DesktopDestroyWindow();
    // Not resizable: the layout is fixed from the screen size at start-up.
    D.window = SDL_CreateWindow(caption, 0, 0, clientWidth, clientHeight, SDL_WINDOW_SHOWN);
    if (!D.window) {
        std::fprintf(stderr, "trivolta: cannot create the window: %s\n", SDL_GetError());
        return false;
    }
    D.windowId = SDL_GetWindowID(D.window);
    X11WatchWindow(D.window);
    D.clientWidth = clientWidth;
    D.clientHeight = clientHeight;
    D.clientPixels.assign(size_t(clientWidth) * size_t(clientHeight), WindowBackground);
    D.clientSurface = SDL_CreateRGBSurfaceWithFormatFrom(D.clientPixels.data(), clientWidth, clientHeight, 32,
                                                         clientWidth * 4, SDL_PIXELFORMAT_RGB888);
    if (!D.clientSurface) {
        std::fprintf(stderr, "trivolta: cannot create the window image: %s\n", SDL_GetError());
        DesktopDestroyWindow();
        return false;
    }
    D.destroyQueued = false;
    DesktopShowClient();
    return true;
}

void DesktopDestroyWindow()
{
    if (D.clientSurface)
        SDL_FreeSurface(D.clientSurface);
    D.clientSurface = nullptr;
    if (D.window) {
        SDL_DestroyWindow(D.window);
        X11ForgetWindow();
    }
    D.window = nullptr;
    D.windowId = 0;
    D.clientPixels = std::vector<uint32_t>();
    D.clientWidth = D.clientHeight = 0;
}

uint32_t* DesktopClientPixels()
{
    return D.window ? D.clientPixels.data() : nullptr;
}

void DesktopShowClient()
{
    if (!D.window || X11WindowLost())
        return;
    // The window surface is the framebuffer of the window; it stays valid while the size does.
    SDL_Surface* target = SDL_GetWindowSurface(D.window);
    if (!target)
        return;
    SDL_BlitSurface(D.clientSurface, nullptr, target, nullptr);
    SDL_UpdateWindowSurface(D.window);
}

void DesktopEraseClient()
{
    std::fill(D.clientPixels.begin(), D.clientPixels.end(), WindowBackground);
}

void DesktopPumpEvents()
{
    DrainEvents(nullptr, true);
}

void DesktopWaitEvents()
{
    SDL_Event event;
    if (SDL_WaitEvent(&event) == 1)
        DrainEvents(&event, true);
}

// The dialog's own loop calls this between its iterations.
bool DesktopServeModal()
{
    DrainEvents(nullptr, false);
    return !D.destroyQueued;
}

const char* DesktopVideoDriver()
{
    return D.videoDriver.c_str();
}

bool DesktopX11WindowId(unsigned long& id)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!D.window || X11WindowLost() || !SDL_GetWindowWMInfo(D.window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    id = info.info.x11.window;
    return true;
}

// A GTK dialog, as the file chooser is; SDL's own box draws with the server's core fonts,
// which a machine may not have; standard error when neither can show.
void DesktopMessageBox(const char* text, bool errorIcon)
{
    if (GtkMessageBox(text, errorIcon))
        return;
    const Uint32 flags = errorIcon ? SDL_MESSAGEBOX_ERROR : 0;
    // "Error" is the caption a box gets when its caller names none.
    if (SDL_ShowSimpleMessageBox(flags, "Error", text, D.window) != 0)
        std::fprintf(stderr, "%s\n", text);
}
