// Reading an object file into a staging object, so that a refused file changes nothing.
#pragma once
#include <cstdint>

#include "objects/object_arrays.h"

// The two kinds of object file, decided by the first 16-bit word.
constexpr uint8_t ObjectFileKind3ds = 0;
constexpr uint8_t ObjectFileKindAsc = 1;

// The kind of a file that starts with `data`: 3DS when its first word is 0x4D4D ("MM").
uint8_t ObjectFileKindOf(const uint8_t* data, uint32_t size);

// Counts, allocates fresh zero-filled arrays in `staged` (which must hold none) and loads the
// file of `kind`, then checks that the object can be prepared (finite coordinates that do not
// all coincide). Returns false, with `staged` holding no arrays, when the file is refused or
// memory ran out. Nothing global is touched.
bool ReadObjectData(const uint8_t* data, uint32_t size, uint8_t kind, ObjectState& staged);
