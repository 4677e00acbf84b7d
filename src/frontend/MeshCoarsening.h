#pragma once
// Coarser versions of a mesh for drawing it far away, where its small details fall under a pixel.
// The mesh's box is cut into a grid of cells; every vertex moves to the middle of its cell's
// vertices, triangles that collapse are dropped, and what is left is drawn flat in the colours
// it had. No corner moves by more than one cell's diagonal, so at a distance where a cell covers
// well under a pixel the picture is the same.
#include "frontend/MeshData.h"

#include <memory>
#include <vector>

namespace frontend {

// Flat: each face keeps its own direction at its corners; Smooth: faces meeting at a cell share
// their corners there, in the mean of their directions.
enum class CoarseNormals { Flat, Smooth };

// The mesh with its vertices gathered into `cellsAcross` cells along its longest side.
MeshData coarseVersion(const MeshData& mesh, int cellsAcross, CoarseNormals normals = CoarseNormals::Flat);

// One version of a mesh and the edge of its grid's cells (0 for the mesh as authored).
struct MeshLevel {
    MeshData mesh;
    float cellSize = 0;
};

// The authored mesh first, then coarser versions, each kept only when it saves at least a third of
// the vertices of the one before.
std::vector<MeshLevel> levelsOf(const MeshData& mesh);

// The level to draw an instance with: the coarsest whose cell (scaled like the instance) still
// spans at most `pixelsPerCell` pixels at that distance. `pixelAngle` is one pixel's angle
// (radians) at the centre of the view.
std::size_t levelFor(const std::vector<float>& cellSizes, float distance, float scale, float pixelAngle,
                     float pixelsPerCell = 1.0f);

}  // namespace frontend
