#include "app/object_open.h"

#include <cstdio>

#include "app/panel.h"
#include "app/shell.h"
#include "objects/object_file.h"
#include "platform/platform.h"

bool ReadObjectFileBytes(const std::string& path, std::vector<uint8_t>& bytes)
{
    // Object files are measured with 32 bits; a longer one is refused, not read in part.
    std::string error;
    if (!PlatformReadFile(path, bytes, error, UINT32_MAX)) {
        std::fprintf(stderr, "trivolta: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    if (bytes.empty()) {
        std::fprintf(stderr, "trivolta: %s: empty file\n", path.c_str());
        return false;
    }
    return true;
}

void OpenDroppedObject(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!ReadObjectFileBytes(path, bytes))
        return PlatformMessageBox(OpenFailureText, false);
    if (!ReplaceObjectFile(bytes)) {
        std::fprintf(stderr, "trivolta: %s: not a usable 3DS or ASC object\n", path.c_str());
        return PlatformMessageBox(OpenFailureText, false);
    }
    // The dropped file is shown at once, as the "file" choice shows the kept file; an editor
    // that was shown for a generated object is erased with the rest of the window.
    Panel.Buttons[BtnCurrentObject].option = 0;
    PlatformRequestRepaint();
    ClearPanelImage();
    RedrawPanel();
}
