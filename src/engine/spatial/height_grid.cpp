/*
 * Builds a grid of heights, checks it and reads its surface, as a height at a point or as a cell's
 * two triangles. Sample and CellTriangles cut cells along the same diagonal, so a change to one
 * split must be made in both.
 */
#include "engine/spatial/height_grid.h"

#include <algorithm>
#include <cmath>

namespace engine {

HeightGrid HeightGrid::Flat(int columns, int rows, float cellSize, float height) {
    HeightGrid grid{columns, rows, cellSize, {}};
    if (columns > 0 && rows > 0) grid.heights.assign(std::size_t(columns) * rows, height);
    return grid;
}

bool HeightGrid::IsValid() const {
    // The counts are tested before the casts, so a negative one never turns into a huge size.
    return columns >= 2 && rows >= 2 && cellSize > 0 &&
           heights.size() == std::size_t(columns) * std::size_t(rows);
}

float HeightGrid::Sample(float x, float z) const {
    if (!IsValid()) return 0;
    const float fx = std::clamp(x / cellSize, 0.0f, static_cast<float>(columns - 1));
    const float fz = std::clamp(z / cellSize, 0.0f, static_cast<float>(rows - 1));
    // On the far edge of 5 columns fx is 4; column stays 3 and u becomes 1, so column + 1 is still
    // a sample.
    const int column = std::min(static_cast<int>(fx), columns - 2);
    const int row = std::min(static_cast<int>(fz), rows - 2);
    const float u = fx - static_cast<float>(column);
    const float v = fz - static_cast<float>(row);
    const float h00 = At(column, row), h10 = At(column + 1, row);
    const float h01 = At(column, row + 1), h11 = At(column + 1, row + 1);
    // Above the diagonal (v ≥ u) the triangle is (0,0) (0,1) (1,1); below it (0,0) (1,1) (1,0).
    if (v >= u) return h00 + v * (h01 - h00) + u * (h11 - h01);
    // With h00 = 0, h10 = 2, h11 = 3, u = 0.75 and v = 0.25 this gives 1.5 + 0.25 = 1.75.
    return h00 + u * (h10 - h00) + v * (h11 - h10);
}

// Needs a valid grid, column at most columns − 2 and row at most rows − 2, since nothing is
// clamped here.
void HeightGrid::CellTriangles(int column, int row, Vector3 (&first)[3],
                               Vector3 (&second)[3]) const {
    const auto corner = [&](int c, int r) {
        return Vector3{static_cast<float>(c) * cellSize, At(c, r),
                       static_cast<float>(r) * cellSize};
    };
    const Vector3 p00 = corner(column, row), p10 = corner(column + 1, row);
    const Vector3 p01 = corner(column, row + 1), p11 = corner(column + 1, row + 1);
    first[0] = p00, first[1] = p01, first[2] = p11;
    second[0] = p00, second[1] = p11, second[2] = p10;
}

}  // namespace engine
