// raster/flat_float.cpp built for AVX2 (see raster/avx2_build.h).
#include "raster/avx2_build.h"

TRIVOLTA_AVX2_BEGIN
#include "raster/flat_float.cpp"
TRIVOLTA_AVX2_END
