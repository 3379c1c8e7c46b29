// Private to the renderer (its tests aside): the world of a frame as draw items.
#pragma once
// The world of a frame as plain data, built from the engine's cameras and mesh renderers without
// any OpenGL, so that views, culling and outlines can be tested without a display. The GL side
// draws, for each view in order, the items its Cull() leaves.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/color.h"
#include "engine/math.h"
#include "engine/spatial/geometry.h"
#include "engine/spatial/mesh.h"

namespace engine {
class Runtime;
class Camera;
class MeshRenderer;
class Object;
}  // namespace engine

namespace outline_kit {
class Outline;
}

namespace render {

// One mesh renderer as placed this frame.
struct WorldItem {
    // The renderer's own pointer: alive for the frame, and the key of the GPU mesh cache.
    const std::shared_ptr<const engine::Mesh>* mesh = nullptr;
    engine::Matrix4x4 model;
    float normalMatrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // column by column, as GL reads mat3
    bool mirrored = false;  // the placement turns the mesh inside out: its winding flips
    engine::Bounds bounds;  // world space
    engine::Color color;
    engine::Color emissive{0, 0, 0, 0};
    bool transparent = false;
    bool castsShadow = false;
    bool broad = false;  // a large surface such as the ground, given a little texture
    bool outlined = false;
    engine::Color outlineColor;
    float outlineWidth = 0;  // screen pixels
};

// One camera's view of the frame.
struct WorldView {
    engine::Matrix4x4 view;        // world to view (looking along −z)
    engine::Matrix4x4 projection;  // view to clip
    engine::Matrix4x4 viewProjection;
    engine::Vector3 position;
    int x = 0, y = 0, width = 0, height = 0;  // drawable pixels, from the lower-left corner
    float farClip = 1000;
};

// The sun's shadow map of a frame: an orthographic view along the sun's rays over the ground
// around the main camera.
struct ShadowView {
    bool active = false;           // false when there is no camera to centre it on
    engine::Matrix4x4 worldToMap;  // world to the map's clip space: x, y and depth in −1..1
    float texelSize = 0;           // metres across one texel of the map
};

class WorldDrawList {
  public:
    // Rebuilds the views (enabled cameras on active objects, lowest depth first, equal depths in
    // the order they were added) and the items (enabled renderers with a mesh on active objects)
    // for a drawable of the given size.
    void Build(const engine::Runtime& runtime, int widthPixels, int heightPixels);

    const std::vector<WorldView>& views() const { return views_; }
    const std::vector<WorldItem>& items() const { return items_; }

    // The items whose bounds touch `view`'s frustum: the opaque ones grouped by mesh (and, within
    // a mesh, by winding), so that each group draws in one call, broad ones last; the
    // transparent ones farthest first; and the outlined ones among either, grouped like the opaque
    // ones. Indices into items().
    void Cull(const WorldView& view);
    const std::vector<std::uint32_t>& opaque() const { return opaque_; }
    const std::vector<std::uint32_t>& transparent() const { return transparent_; }
    const std::vector<std::uint32_t>& outlined() const { return outlined_; }

    // Places the shadow map for the frame (after Build): `halfExtent` metres each way around a
    // point ahead of the main camera (the camera tagged as main, else the first view's), up to
    // `halfDepth` metres towards and away from the sun, on `mapSize` texels, snapped to whole
    // texels so that shadows don't shimmer as the camera moves. The casters are the items that
    // cast shadows, other than broad ones (the ground's gentle hills need none), whose bounds
    // touch it, grouped like the opaque items.
    void PlanShadow(engine::Vector3 towardSun, float halfExtent, float halfDepth, int mapSize);
    const ShadowView& shadow() const { return shadow_; }
    const std::vector<std::uint32_t>& casters() const { return casters_; }

  private:
    std::vector<WorldView> views_;
    std::vector<WorldItem> items_;
    std::vector<std::uint32_t> opaque_, transparent_, outlined_, casters_;
    ShadowView shadow_;
    bool hasFocus_ = false;
    engine::Vector3 focusPosition_, focusForward_;  // the main camera's, for the shadow map
    // Scratch kept from frame to frame so that a steady frame doesn't allocate.
    std::vector<const engine::Camera*> cameras_;
    std::vector<const outline_kit::Outline*> outlines_;
    std::vector<float> depths_;
};

// Whether the box lies at least partly on the inner side of every plane of the clip space of
// `clip` (a view's frustum, or the shadow map's box).
bool TouchesClipSpace(const engine::Matrix4x4& clip, const engine::Bounds& box);

// A world view's pixel rectangle for a viewport given in fractions of the drawable, clamped to
// the drawable as the engine clamps a camera's pixel rectangle.
void ViewportPixels(engine::Rect viewport, int widthPixels, int heightPixels, int& x, int& y,
                    int& width, int& height);

}  // namespace render
