#include "app/raw_texture.h"

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shading/texture.h"

namespace {

const FileFilter RawFileFilters[] = {
    {"raw file 512X512 (*.raw)", "*.raw"},
    {"All files (*.*)", "*.*"},
};

// The whole file, or false: it cannot be opened, is no regular file, cannot be read to its
// end (a read that stops short of the size counts as failed, so that no stale byte is
// expanded), or is too large to hold in memory.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::string error;
    try {
        return PlatformReadFile(path, bytes, error);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

} // namespace

void LoadRawTexture()
{
    std::string path;
    if (!PlatformOpenFileDialog(RawFileFilters, 2, Textures.RawFileName, path))
        return;
    Textures.RawFileName = path;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes) || !ExpandRawTexture(bytes.data(), bytes.size())) {
        PlatformMessageBox(RawFailureText, false);
        return;
    }
    PlatformRequestRepaint();
}
