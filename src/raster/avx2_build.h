// The span sources built a second time, for processors with AVX2: the same code in namespace
// avx2, compiled for AVX2, where the three-operand VEX forms spare the register copies that
// two-operand SSE2 needs around every step of a lane vector. The results are the same bit for
// bit: the same operations in the same order, no fused multiply-add. Where 256-bit vectors pay
// (the groups of every triangle span), a span source holds its lanes differently under
// TRIVOLTA_AVX2_TARGET; the tests compare both builds pixel for pixel.
//
// A file of the second build includes this header, then one span source between
// TRIVOLTA_AVX2_BEGIN and TRIVOLTA_AVX2_END. The system headers, the routines' public headers
// and the scalar helpers are included here first, outside the namespace and for the baseline
// processor: the routines keep the parameter types of the baseline build, and the inline
// functions that both builds share stay the baseline's (a linker keeps one copy of each, which
// then runs on any processor). The span helpers (lanes, groups, edge walks, lookups) are then
// included by the source itself, inside the namespace: built for AVX2 under names of their own.
// Clang (the fuzzing builds) builds the second copy for the baseline processor.
#pragma once
#include <emmintrin.h>
#include <immintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "math/fixed_point.h"
#include "math/repeated_sum.h"
#include "raster/bump.h"
#include "raster/bump_textured.h"
#include "raster/divide.h"
#include "raster/double_textured.h"
#include "raster/flat.h"
#include "raster/gouraud.h"
#include "raster/gouraud_textured.h"
#include "raster/lane_constants.h"
#include "raster/raster_target.h"
#include "raster/textured.h"

#if defined(__GNUC__) && !defined(__clang__)
// 64-bit Windows GCC keeps the stack 16-byte aligned, too little for aligned 256-bit spills: there
// the build has the assembler make every vector move unaligned (see CMakeLists.txt).
#if !defined(_WIN32) || defined(TRIVOLTA_UNALIGNED_VECTOR_MOVES)
#define TRIVOLTA_AVX2_TARGET 1 // the sources may take AVX2-only forms
#endif
#define TRIVOLTA_AVX2_BEGIN _Pragma("GCC push_options") _Pragma("GCC target(\"avx2\")") namespace avx2 {
#define TRIVOLTA_AVX2_END } _Pragma("GCC pop_options")
#else
#define TRIVOLTA_AVX2_BEGIN namespace avx2 {
#define TRIVOLTA_AVX2_END }
#endif
