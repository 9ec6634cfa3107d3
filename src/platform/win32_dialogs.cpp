// The Win32 open-file dialog and message box.
#include <windows.h>
#include <commdlg.h>

#include <cstring>

#include "platform/win32_window.h"
#include "platform/window_system.h"

namespace {
constexpr DWORD NameBufferSize = 260;
} // namespace

// The standard open dialog, Explorer style, for a file and a path that must exist, with no
// owner window and the default title; the first filter is preselected.
bool WindowSystemOpenFileDialog(const FileFilter* filters, int filterCount, const std::string& initialName,
                                std::string& path)
{
    // Pairs of shown text and pattern, each ending in a NUL, and one more NUL after the last.
    std::string filterText;
    for (int i = 0; i < filterCount; ++i) {
        filterText += filters[i].shown;
        filterText += '\0';
        filterText += filters[i].pattern;
        filterText += '\0';
    }
    filterText += '\0';

    // A name that does not fit the buffer is not offered: the dialog would refuse to open.
    char name[NameBufferSize] = {};
    if (initialName.size() < NameBufferSize)
        std::memcpy(name, initialName.c_str(), initialName.size() + 1);

    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = nullptr;
    dialog.lpstrFilter = filterText.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name;
    dialog.nMaxFile = NameBufferSize;
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    Win32ModalScope modal;
    if (!GetOpenFileNameA(&dialog))
        return false;
    path = name;
    return true;
}

// One OK button and the default caption, owned by the main window once it exists.
void WindowSystemMessageBox(const char* text, bool errorIcon)
{
    Win32ModalScope modal;
    MessageBoxA(Win32MainWindow(), text, nullptr, MB_OK | (errorIcon ? MB_ICONERROR : 0));
}
