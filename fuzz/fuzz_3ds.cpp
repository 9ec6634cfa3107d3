// libFuzzer target: any bytes read as a 3DS file. The main chunk length is set to the input
// size first, so that mutations get past the first check and reach the chunk walk (the
// length check itself is covered by the unit tests).
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    if (size >= 6)
        for (int i = 0; i < 4; ++i)
            bytes[2 + i] = uint8_t(size >> (8 * i));
    fuzz::CheckOneInput(bytes.data(), bytes.size(), ObjectFileKind3ds);
    return 0;
}
