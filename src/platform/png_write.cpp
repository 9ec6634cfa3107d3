// A small PNG writer (8-bit RGB, no interlace) on zlib.
#include <cstdio>
#include <cstring>
#include <zlib.h>

#include "platform/platform.h"

namespace {
// PNG integers are stored most significant byte first on every machine: a width of 800 (0x320) is
// appended as 00 00 03 20.
void PutBe32(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

// Appends length, type, data and checksum. The length counts the data alone, while the checksum
// covers type and data, so start is taken after the length is written.
void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data)
{
    PutBe32(out, uint32_t(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBe32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}
} // namespace

bool PlatformEncodePng(const uint32_t* pixels, int width, int height, std::vector<uint8_t>& file, std::string& error)
{
    std::vector<uint8_t> raw;
    // One filter byte plus three bytes per pixel in each row: 4 by 2 pixels take 2 * 13 = 26
    // bytes. The casts come first so the product is not computed in int.
    raw.reserve(size_t(height) * (size_t(width) * 3 + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0); // filter: none
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[size_t(y) * width + x];
            raw.push_back(uint8_t(p >> 16)); // red
            raw.push_back(uint8_t(p >> 8));  // green
            raw.push_back(uint8_t(p));       // blue
        }
    }
    // Goes in as the worst-case capacity; compress2 overwrites it with the real length, to which
    // packed is then cut.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 6) != Z_OK) {
        error = "compression failed";
        return false;
    }
    packed.resize(packedSize);

    // Replaces whatever file held; a failed compression returns before this and leaves it
    // untouched.
    file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    PutBe32(header, uint32_t(width));
    PutBe32(header, uint32_t(height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit, RGB
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", packed);
    PutChunk(file, "IEND", {});
    return true;
}

bool PlatformWritePng(const std::string& path, const uint32_t* pixels, int width, int height, std::string& error)
{
    std::vector<uint8_t> file;
    return PlatformEncodePng(pixels, width, height, file, error) &&
           PlatformWriteFileReplacing(path, file.data(), file.size(), error);
}
