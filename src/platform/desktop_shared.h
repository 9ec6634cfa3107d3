// Shared between the files of the desktop backend: the SDL window (desktop_backend.cpp), its
// X11 specifics (desktop_x11.cpp) and the GTK dialogs (gtk_modal.cpp and the dialogs on it).
#pragma once

struct SDL_Window;
struct SDL_SysWMmsg;

// Serves the main window while a modal dialog runs: shows its picture again when it was
// uncovered, drops its input, and turns its close button or its destruction into the
// destruction message. Returns false once that happened: the dialog then ends.
bool DesktopServeModal();
// "x11" or "wayland" once the backend started, else "".
const char* DesktopVideoDriver();
// The main window's X11 id, for a dialog's transient parent; false on Wayland or without a window.
bool DesktopX11WindowId(unsigned long& id);

// X11: the window can be destroyed by another client. The backend then sees its destruction
// (or an error naming it, when it drew in between) instead of dying of an X error.
void X11WatchWindow(SDL_Window* window);
void X11ForgetWindow();
void X11NoteEvent(const SDL_SysWMmsg& message);
bool X11WindowLost();
// Puts the handler of X errors back in front after GTK opened its own connection.
void X11KeepErrorHandler();

// A GTK message dialog with one OK button; false when GTK cannot start.
bool GtkMessageBox(const char* text, bool errorIcon);
