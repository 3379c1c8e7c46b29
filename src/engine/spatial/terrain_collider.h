#pragma once
// The ground: a height grid standing at its object's world position (its first sample there),
// upright and unscaled whatever the object's rotation and scale, as terrains are authored. Rays
// hit its upper side only, so a ray from below the ground passes out through it. Walkers stand
// on SampleHeight().

#include <memory>
#include <vector>

#include "engine/spatial/collider.h"
#include "engine/spatial/height_grid.h"

namespace engine {

class TerrainCollider : public Collider {
  public:
    TerrainCollider() : Collider(ColliderShape::Terrain) {}

    // Shared with the terrain's mesh. An invalid grid is refused with an error and leaves the
    // collider without ground.
    void SetGrid(std::shared_ptr<const HeightGrid> grid);
    const std::shared_ptr<const HeightGrid>& grid() const { return grid_; }

    // The world height of the surface under world (x, z); beyond the edges, the height at the
    // nearest edge. The object's own height is included. Without a grid: the object's height.
    float SampleHeight(float x, float z) const;
    // Whether world (x, z) lies over the grid, edges included.
    bool Covers(float x, float z) const;

    Bounds worldBounds() const override;

  protected:
    bool Enter(Vector3 origin, Vector3 direction, float maxDistance,
               RaycastHit& hit) const override;

  private:
    std::shared_ptr<const HeightGrid> grid_;
    float lowest_ = 0, highest_ = 0;
    // The highest corner of each cell, row by row: cells the ray passes high above are skipped.
    std::vector<float> cellHighest_;
};

}  // namespace engine
