// Shared by the Win32 window system's files: the main window and the modal state.
#pragma once
#include <windows.h>

#include <string>

// The system's text for an error code, without its line end.
std::string Win32ErrorText(DWORD code);

// The main window, or null before it is created and after it is destroyed.
HWND Win32MainWindow();

// While a modal dialog or box runs, its own message loop also serves the main window. Input
// that arrives then is not handed to the window procedure: nothing is there yet for a command
// to work on during the start-up dialog, and a command must not run inside another one.
struct Win32ModalScope {
    Win32ModalScope();
    ~Win32ModalScope();
    Win32ModalScope(const Win32ModalScope&) = delete;
    Win32ModalScope& operator=(const Win32ModalScope&) = delete;
};
