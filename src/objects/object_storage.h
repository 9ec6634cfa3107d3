// Array storage for any ObjectState, so that a file can be read into a staging object and
// swapped in only once it has been accepted. The global Object uses the same routines.
#pragma once
#include "objects/object_arrays.h"

// Sizes the arrays of `object` for its counts: all of them, or only the derived ones when
// `withMesh` is false (Vertices and Faces are then left alone and must already hold the
// counts). Every new array is zero-filled. All or nothing: if memory ran out it returns false
// and `object` keeps the arrays it had.
bool AllocateObjectArraysOf(ObjectState& object, bool withMesh);

// Releases the arrays of `object` (or only the derived ones when `withMesh` is false)
// and clears the pointers; the counts stay.
void FreeObjectArraysOf(ObjectState& object, bool withMesh);
