/*
 * Answers height, coverage, box and ray queries on a height grid shifted by the object's world
 * position. SetGrid works out the lowest and highest heights and the top of each cell once, and
 * the box and ray queries rely on them, so the heights must not change while the grid is set.
 * Enter clips the ray to the grid's box, walks the cells below it from near to far, and tests a
 * cell's two triangles only where the ray comes low enough to touch them.
 */
#include "engine/spatial/terrain_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/spatial/physics.h"

namespace engine {

namespace {

// Where a ray meets the upper side of a triangle wound so that Cross(b − a, c − a) is its upper
// side (Möller and Trumbore's test).
bool HitFromAbove(Vector3 origin, Vector3 direction, const Vector3 (&triangle)[3], float& distance,
                  Vector3& normal) {
    const Vector3 edge1 = triangle[1] - triangle[0];
    const Vector3 edge2 = triangle[2] - triangle[0];
    normal = Cross(edge1, edge2);
    // A ray along the surface or coming from below has no hit. The normal keeps its raw length
    // here; Enter normalizes only the one it reports.
    if (Dot(normal, direction) >= 0) return false;
    const Vector3 p = Cross(direction, edge2);
    const float determinant = Dot(edge1, p);
    // The determinant equals minus Dot(normal, direction), so it is positive by now; this keeps a
    // grazing ray or a sliver of a triangle from dividing by almost zero.
    if (std::abs(determinant) < 1e-12f) return false;
    const float inverse = 1.0f / determinant;
    const Vector3 fromCorner = origin - triangle[0];
    const float u = Dot(fromCorner, p) * inverse;
    if (u < 0 || u > 1) return false;
    const Vector3 q = Cross(fromCorner, edge1);
    const float v = Dot(direction, q) * inverse;
    // u and v are the weights of corners 1 and 2, and corner 0 gets the rest. With u = 0.25 and v
    // = 0.5 it gets 0.25, a hit; with u = 0.75 and v = 0.5 the sum is 1.25, outside.
    if (v < 0 || u + v > 1) return false;
    distance = Dot(edge2, q) * inverse;
    return distance > 0;
}

}  // namespace

void TerrainCollider::SetGrid(std::shared_ptr<const HeightGrid> grid) {
    if (grid && !grid->IsValid()) {
        LogError("Terrain '" + object().name() +
                 "' was given an invalid height grid: it needs at least 2 × 2 samples, a cell "
                 "size above 0 and one height per sample");
        // Carries on instead of returning, so that the previous grid and its derived values are
        // cleared too.
        grid = nullptr;
    }
    grid_ = std::move(grid);
    lowest_ = highest_ = 0;
    cellHighest_.clear();
    if (!grid_) return;
    const auto [low, high] = std::minmax_element(grid_->heights.begin(), grid_->heights.end());
    lowest_ = *low;
    highest_ = *high;
    // One entry per cell, not per sample: 4 columns by 3 rows of samples give 3 × 2 = 6 entries,
    // and cell (1, 1) is at 1 × 3 + 1 = 4. Enter computes the same index.
    for (int row = 0; row + 1 < grid_->rows; ++row) {
        for (int column = 0; column + 1 < grid_->columns; ++column) {
            cellHighest_.push_back(
                std::max({grid_->At(column, row), grid_->At(column + 1, row),
                          grid_->At(column, row + 1), grid_->At(column + 1, row + 1)}));
        }
    }
}

float TerrainCollider::SampleHeight(float x, float z) const {
    const Vector3 origin = object().worldPosition();
    if (!grid_) return origin.y;
    return origin.y + grid_->Sample(x - origin.x, z - origin.z);
}

// SampleHeight also answers beyond the edges, so PhysicsWorld::Overlap asks here first whether
// there is ground at all.
bool TerrainCollider::Covers(float x, float z) const {
    if (!grid_) return false;
    const Vector3 origin = object().worldPosition();
    const float u = x - origin.x, v = z - origin.z;
    return u >= 0 && v >= 0 && u <= grid_->width() && v <= grid_->depth();
}

Bounds TerrainCollider::worldBounds() const {
    const Vector3 origin = object().worldPosition();
    if (!grid_) return {origin, origin};
    return {origin + Vector3{0, lowest_, 0},
            origin + Vector3{grid_->width(), highest_, grid_->depth()}};
}

bool TerrainCollider::Enter(Vector3 rayOrigin, Vector3 direction, float maxDistance,
                            RaycastHit& hit) const {
    if (!grid_) return false;
    const HeightGrid& grid = *grid_;
    // Only the origin is shifted, so distances along the ray are the same in grid and world space.
    const Vector3 origin = rayOrigin - object().worldPosition();
    // The stretch of the ray over the grid's box, found as for any box.
    const float low[3] = {0, lowest_, 0};
    const float high[3] = {grid.width(), highest_, grid.depth()};
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    float enter = 0, leave = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these two faces never crosses them: it is between them all the way or
        // misses the box.
        if (std::abs(d[axis]) < 1e-12f) {
            if (o[axis] < low[axis] || o[axis] > high[axis]) return false;
            continue;
        }
        float first = (low[axis] - o[axis]) / d[axis];
        float last = (high[axis] - o[axis]) / d[axis];
        // Travelling backwards meets the high face first: from 5 with direction -1 and faces at 0
        // and 4, the distances 5 and 1 become 1 and 5.
        if (first > last) std::swap(first, last);
        enter = std::max(enter, first);
        leave = std::min(leave, last);
    }
    // Equality goes on, since perfectly flat ground gives a box without height, where the two can
    // be the same.
    if (enter > leave) return false;

    // Then cell by cell over that stretch, nearest first (Amanatides and Woo's walk), so the
    // first cell with a hit holds the nearest one.
    const Vector3 entry = origin + direction * enter;
    // The clamp keeps an entry on the far edge in the last cell: with 3 samples and cell size 2,
    // the value 4 gives cell 2, clamped to 1.
    const auto cellOf = [&](float value, int samples) {
        return std::clamp(static_cast<int>(std::floor(value / grid.cellSize)), 0, samples - 2);
    };
    int column = cellOf(entry.x, grid.columns);
    int row = cellOf(entry.z, grid.rows);
    const int stepColumn = direction.x > 0 ? 1 : -1;
    const int stepRow = direction.z > 0 ? 1 : -1;
    // Measured from the ray's origin, like enter and leave, not from the entry point. With cell
    // size 2, position 1, step 0.5 and cell 0, the edge at 2 is crossed at distance 2, and later
    // ones follow every 4.
    const auto firstCrossing = [&](float position, float step, int cell) {
        if (std::abs(step) < 1e-12f) return Physics::kInfinity;
        const float edge = static_cast<float>(cell + (step > 0 ? 1 : 0)) * grid.cellSize;
        return (edge - position) / step;
    };
    float nextColumn = firstCrossing(origin.x, direction.x, column);
    float nextRow = firstCrossing(origin.z, direction.z, row);
    const float columnSpan =
        std::abs(direction.x) < 1e-12f ? Physics::kInfinity : grid.cellSize / std::abs(direction.x);
    const float rowSpan =
        std::abs(direction.z) < 1e-12f ? Physics::kInfinity : grid.cellSize / std::abs(direction.z);
    float cellEnter = enter;  // where the ray came into the current cell
    while (true) {
        // A cell whose highest corner stays below the ray all the way across holds no hit: its
        // triangle tests are left out. The ray is lowest at one end of its stretch over the
        // cell; the room to spare covers the rounding of the walk's running sums.
        const float cellLeave = std::min(nextColumn, nextRow);
        // For a ray straight down cellLeave is infinite, which makes the lowest point minus
        // infinity, so the cell is tested.
        const float at = direction.y < 0 ? cellLeave : cellEnter;
        const float lowest = origin.y + direction.y * at;
        const float top = cellHighest_[static_cast<std::size_t>(row * (grid.columns - 1) + column)];
        const float room = 1e-3f + 1e-4f * (at + std::abs(lowest) + std::abs(top));
        if (!(lowest > top + room)) {
            Vector3 triangles[2][3];
            grid.CellTriangles(column, row, triangles[0], triangles[1]);
            float best = Physics::kInfinity;
            Vector3 bestNormal;
            for (const auto& triangle : triangles) {
                float distance = 0;
                Vector3 normal;
                if (HitFromAbove(origin, direction, triangle, distance, normal) &&
                    distance < best) {
                    best = distance;
                    bestNormal = normal;
                }
            }
            if (std::isfinite(best)) {
                // The cell can reach past the end of the ray, so its hit may be too far; cells
                // further on hold only more distant ones.
                if (best > maxDistance) return false;
                hit.collider = const_cast<TerrainCollider*>(this);
                hit.point = rayOrigin + direction * best;
                hit.normal = bestNormal.Normalized();
                hit.distance = best;
                return true;
            }
        }
        // Checked after the cell's triangles, because the ray may end inside this cell and still
        // hit there.
        if (cellLeave > leave) return false;
        // On a tie, where the ray passes through a corner, the row moves first and the column
        // follows in the next round.
        if (nextColumn < nextRow) {
            column += stepColumn;
            cellEnter = nextColumn;
            nextColumn += columnSpan;
        } else {
            row += stepRow;
            cellEnter = nextRow;
            nextRow += rowSpan;
        }
        // Must come before the next round, which indexes cellHighest_ with these values.
        if (column < 0 || row < 0 || column > grid.columns - 2 || row > grid.rows - 2) {
            return false;
        }
    }
}

}  // namespace engine
