// 32-bit fixed-point arithmetic as the rasterizers do it: two's-complement wrap-around, no
// undefined behaviour. Values far outside the view may overflow; they wrap as the hardware's
// 32-bit registers would, and the rows and columns are still clipped afterwards.
#pragma once
#include <cstdint>

inline int32_t WrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t WrapSub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
inline int32_t WrapMul(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }

// end - start taken as a signed 16-bit difference (corner values are 16-bit quantities).
inline int32_t Difference16(int32_t end, int32_t start) { return int16_t(uint16_t(uint32_t(end) - uint32_t(start))); }

// Integer part of a 24.8 value, rounded down (-1.5 gives -2), as a 16-bit column.
inline int16_t Column24_8(int32_t x) { return int16_t(x >> 8); }
