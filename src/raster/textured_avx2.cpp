// raster/textured.cpp built for AVX2 (see raster/avx2_build.h).
#include "raster/avx2_build.h"

TRIVOLTA_AVX2_BEGIN
#include "raster/textured.cpp"
TRIVOLTA_AVX2_END
