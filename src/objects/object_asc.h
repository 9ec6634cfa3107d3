// ASC reader: finds keywords by searching the bytes of a text file held in memory and takes
// numbers from the first digits after them. It reads the first mesh only.
//
// Trust boundary: the bytes are an untrusted file. Every search, skip and digit read stops
// at the end of the data; reaching it before a keyword, number, vertex or face is found
// refuses the file.
#pragma once
#include <cstdint>

#include "objects/object_arrays.h"

// 1, 10, ..., 100000000: the weights of integer digits; entries 1..7 also divide the
// fraction digits of a real number.
extern const uint32_t PowersOfTen[9];

// Sets object.VertexCount and object.FaceCount from the numbers after "Vertices" and the
// following "Face". Fails (counts 0) when the data ends first, when a count has more than 9
// digits, or when a count is 0 or above 65535.
bool CountAscObject(const uint8_t* data, uint32_t size, ObjectState& object);

// Sets the counts again and fills object.Vertices and object.Faces, whose arrays must be
// sized for the counts that CountAscObject left in `object`. Fails when the data ends before
// every vertex and face is read, when an index has more than 9 digits or is not below
// VertexCount.
bool LoadAscObject(const uint8_t* data, uint32_t size, ObjectState& object);

// The real number at data[pos]: optional '-', integer digits, optional '.' and up to seven
// fraction digits (an eighth ends the number), in extended precision. No exponent.
long double ParseAscNumber(const uint8_t* data, uint32_t size, uint32_t pos);
