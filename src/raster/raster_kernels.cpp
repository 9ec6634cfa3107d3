/*
 * Fills two tables of function pointers, one per build of the same raster routines, and answers
 * whether the processor can run the second. A caller picks a table once the check has passed and
 * then draws through its pointers, so both tables must list the routines in the member order of
 * RasterKernels.
 */
#include "raster/raster_kernels.h"

// The AVX2 build's routines, of the same types as the baseline's.
namespace avx2 {
// Each decltype names a function type, so these lines declare functions, not variables. A changed
// signature in a header carries over here by itself, but a new routine needs its own line.
decltype(::DrawFlatTriangle) DrawFlatTriangle;
decltype(::DrawFlatSpan) DrawFlatSpan;
decltype(::DrawFlatTriangleFloat) DrawFlatTriangleFloat;
decltype(::DrawFlatSpanFloat) DrawFlatSpanFloat;
decltype(::DrawGouraudTriangle) DrawGouraudTriangle;
decltype(::DrawGouraudSpan) DrawGouraudSpan;
decltype(::DrawTexturedTriangle) DrawTexturedTriangle;
decltype(::DrawTexturedSpan) DrawTexturedSpan;
decltype(::DrawGouraudTexturedTriangle) DrawGouraudTexturedTriangle;
decltype(::DrawGouraudTexturedSpan) DrawGouraudTexturedSpan;
decltype(::DrawBumpTriangle) DrawBumpTriangle;
decltype(::DrawBumpSpan) DrawBumpSpan;
decltype(::DrawBumpTexturedTriangle) DrawBumpTexturedTriangle;
decltype(::DrawBumpTexturedSpan) DrawBumpTexturedSpan;
decltype(::DrawDoubleTexturedTriangle) DrawDoubleTexturedTriangle;
decltype(::DrawDoubleTexturedSpan) DrawDoubleTexturedSpan;
decltype(::ResolveBumpTextured) ResolveBumpTextured;
decltype(::ResolveDoubleTextured) ResolveDoubleTextured;
decltype(::BumpTexturedRowsDefer) BumpTexturedRowsDefer;
} // namespace avx2

// Both resolve entries hang on the one BumpTexturedRowsDefer() answer, so they are set together or
// null together, and a caller must test for null before calling.
const RasterKernels Sse2Raster{
    ::DrawFlatTriangle,          ::DrawFlatSpan,          ::DrawFlatTriangleFloat,       ::DrawFlatSpanFloat,
    ::DrawGouraudTriangle,       ::DrawGouraudSpan,       ::DrawTexturedTriangle,        ::DrawTexturedSpan,
    ::DrawGouraudTexturedTriangle, ::DrawGouraudTexturedSpan, ::DrawBumpTriangle,        ::DrawBumpSpan,
    ::DrawBumpTexturedTriangle,  ::DrawBumpTexturedSpan,  ::DrawDoubleTexturedTriangle,  ::DrawDoubleTexturedSpan,
    ::BumpTexturedRowsDefer() ? ::ResolveBumpTextured : nullptr,
    ::BumpTexturedRowsDefer() ? ::ResolveDoubleTextured : nullptr,
};

// The avx2:: qualifier is needed on every entry: a bare name would find the global baseline
// routine, which has the same type and would compile unnoticed.
const RasterKernels Avx2Raster{
    avx2::DrawFlatTriangle,          avx2::DrawFlatSpan,          avx2::DrawFlatTriangleFloat,
    avx2::DrawFlatSpanFloat,         avx2::DrawGouraudTriangle,   avx2::DrawGouraudSpan,
    avx2::DrawTexturedTriangle,      avx2::DrawTexturedSpan,      avx2::DrawGouraudTexturedTriangle,
    avx2::DrawGouraudTexturedSpan,   avx2::DrawBumpTriangle,      avx2::DrawBumpSpan,
    avx2::DrawBumpTexturedTriangle,  avx2::DrawBumpTexturedSpan,  avx2::DrawDoubleTexturedTriangle,
    avx2::DrawDoubleTexturedSpan,    avx2::BumpTexturedRowsDefer() ? avx2::ResolveBumpTextured : nullptr,
    avx2::BumpTexturedRowsDefer() ? avx2::ResolveDoubleTextured : nullptr,
};

// Clang defines __GNUC__ too, hence the second test.
bool ProcessorHasAvx2()
{
#if defined(__GNUC__) && !defined(__clang__)
    // Fills the feature data that the next call reads, which matters if this runs before the
    // program's constructors have.
    __builtin_cpu_init();
    // The builtin yields an int, any nonzero value meaning supported; the bool return reduces it
    // to true.
    return __builtin_cpu_supports("avx2");
#else
    return false; // the second build is the baseline code there
#endif
}
