#pragma once
// A grid of heights: the shape of a terrain, shared by its collider and its mesh so that what is
// drawn is what rays hit and walkers stand on.
//
// Sample (column, row) stands at local x = column × cellSize, z = row × cellSize. Each cell is
// split into two triangles along the diagonal from its (0, 0) corner to its (1, 1) corner; the
// surface between samples is those flat triangles, not a curved blend.

#include <vector>

#include "engine/math.h"

namespace engine {

struct HeightGrid {
    int columns = 0;     // samples along x, at least 2
    int rows = 0;        // samples along z, at least 2
    float cellSize = 1;  // metres between neighbouring samples, above 0
    // rows × columns heights in metres, row by row from z = 0: heights[row * columns + column].
    std::vector<float> heights;

    // Every sample at `height`.
    static HeightGrid Flat(int columns, int rows, float cellSize, float height = 0);

    bool IsValid() const;
    // The local size covered: (columns − 1) and (rows − 1) cells.
    float width() const { return static_cast<float>(columns - 1) * cellSize; }
    float depth() const { return static_cast<float>(rows - 1) * cellSize; }
    float At(int column, int row) const { return heights[row * columns + column]; }
    // The surface height at local (x, z); points beyond the edges take the height at the nearest
    // edge. 0 for an invalid grid.
    float Sample(float x, float z) const;
    // The corners of the two triangles of cell (column, row), each wound so that
    // Cross(b − a, c − a) points up.
    void CellTriangles(int column, int row, Vector3 (&first)[3], Vector3 (&second)[3]) const;
};

}  // namespace engine
