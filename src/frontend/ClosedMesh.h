#pragma once
// Which faces of a mesh can never be seen from outside it. Figures and props are built of closed
// pieces (boxes, spheres, cylinders); the faces turned into such a piece are always behind its
// outer ones, and a software renderer that is told to skip them sets up half the triangles.
#include "frontend/MeshData.h"

namespace frontend {

// Back: every edge is run once each way by the triangles meeting there and the faces turn out
// (counter-clockwise seen from outside); Front: the same, wound the other way; None: open, or
// not sure (such a mesh is drawn two-sided as before).
enum class HiddenSide { None, Back, Front };
HiddenSide hiddenSideOf(const MeshData& mesh);

// Whether a model matrix mirrors what it places (which swaps the side that is hidden).
bool mirrors(const Mat4& model);

}  // namespace frontend
