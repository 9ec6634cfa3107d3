// libFuzzer target: any bytes read as a 3DS file.
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CheckOneInput(data, size, ObjectFileKind3ds);
    return 0;
}
