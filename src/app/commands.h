// What the command table and the drags share.
#pragma once

// "cur object" is one of the objects generated from the profile ("r.s.", "pipe", "r.sp").
bool GeneratedObjectCurrent();
// Rebuilds the current generated object from CurvePoints, the path ends and the segment
// parameters; does nothing (false) while the file, the heart or the tetrahedron is current.
bool RegenerateObject();
