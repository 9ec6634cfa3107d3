// The triangle and span routines of one instruction set: the baseline (SSE2) build, and the same
// sources built for AVX2, chosen at run time. Both draw the same pixels bit for bit.
#pragma once
#include "raster/bump.h"
#include "raster/bump_textured.h"
#include "raster/double_textured.h"
#include "raster/flat.h"
#include "raster/gouraud.h"
#include "raster/gouraud_textured.h"
#include "raster/textured.h"

struct RasterKernels {
    decltype(&DrawFlatTriangle) flatTriangle;
    decltype(&DrawFlatSpan) flatSpan;
    decltype(&DrawFlatTriangleFloat) flatTriangleFloat;
    decltype(&DrawFlatSpanFloat) flatSpanFloat;
    decltype(&DrawGouraudTriangle) gouraudTriangle;
    decltype(&DrawGouraudSpan) gouraudSpan;
    decltype(&DrawTexturedTriangle) texturedTriangle;
    decltype(&DrawTexturedSpan) texturedSpan;
    decltype(&DrawGouraudTexturedTriangle) gouraudTexturedTriangle;
    decltype(&DrawGouraudTexturedSpan) gouraudTexturedSpan;
    decltype(&DrawBumpTriangle) bumpTriangle;
    decltype(&DrawBumpSpan) bumpSpan;
    decltype(&DrawBumpTexturedTriangle) bumpTexturedTriangle;
    decltype(&DrawBumpTexturedSpan) bumpTexturedSpan;
    decltype(&DrawDoubleTexturedTriangle) doubleTexturedTriangle;
    decltype(&DrawDoubleTexturedSpan) doubleTexturedSpan;
    // Set where the rows can defer their shading: the bump models' (BumpTexturedMaps, BumpMaps)
    // and the double-textured model's (DoubleTexturedMaps).
    decltype(&ResolveBumpTextured) resolveBumpTextured;
    decltype(&ResolveDoubleTextured) resolveDoubleTextured;
};

extern const RasterKernels Sse2Raster; // the routines declared in the headers above
extern const RasterKernels Avx2Raster; // the same sources built for AVX2

// Whether the processor and the system run AVX2 code.
bool ProcessorHasAvx2();
