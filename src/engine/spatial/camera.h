#pragma once
// A camera: a perspective view from its object's world placement (looking along the object's
// forward, the object's scale playing no part), drawn into a part of the screen. The renderer
// draws every enabled camera in depth order; the game asks the main camera for rays through
// screen points.
//
// Viewport points are fractions of the camera's own viewport rect: (0, 0) its lower-left corner,
// (1, 1) its upper-right. Screen points are pixels from the screen's lower-left corner.

#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/spatial/geometry.h"

namespace engine {

class Runtime;

class Camera : public Component {
  public:
    // The tag that marks the main camera.
    static constexpr const char* kMainTag = "MainCamera";

    float fieldOfView = 60;  // vertical, in degrees
    float nearClip = 0.3f;   // metres in front of the camera
    float farClip = 1000;
    // The part of the screen drawn into, in fractions of the screen: {{0.75, 0.75}, {0.25, 0.25}}
    // is a corner view in the upper right, such as a minimap.
    Rect viewport{{0, 0}, {1, 1}};
    // Drawing order: lower first, so a corner view with a higher depth draws over the main view.
    float depth = 0;

    // The viewport rect in pixels of the application's current screen size.
    Rect pixelRect() const;
    // Width over height of pixelRect(); 1 when the screen has no height.
    float aspect() const;

    // The ray from the near plane through a viewport point, pointing away from the camera.
    Ray ViewportPointToRay(Vector2 point) const;
    Ray ScreenPointToRay(Vector2 pixel) const;
    // x and y as a viewport point; z is the distance in front of the camera along its forward
    // (zero or negative for a point level with or behind it, whose x and y mean nothing).
    Vector3 WorldToViewportPoint(Vector3 point) const;

    // For the renderer: world to view space (the view looking along −z, as OpenGL expects), and
    // view to OpenGL clip space.
    Matrix4x4 viewMatrix() const;
    Matrix4x4 projectionMatrix() const;

    // The first enabled camera on an active object tagged kMainTag, or nullptr when there is none.
    static Camera* Main(Runtime& runtime);
    // Every enabled camera on an active object, lowest depth first (cameras of equal depth in
    // the order they were added).
    static std::vector<Camera*> AllByDepth(Runtime& runtime);
};

}  // namespace engine
