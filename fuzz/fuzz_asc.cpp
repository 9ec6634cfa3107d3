// libFuzzer target: any bytes read as an ASC text file.
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CheckOneInput(data, size, ObjectFileKindAsc);
    return 0;
}
