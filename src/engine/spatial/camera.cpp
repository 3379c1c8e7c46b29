/*
 * Converts between world space, viewport fractions and screen pixels for a perspective camera, and
 * finds the cameras to use. The pixel rect, cut to the screen, gives the aspect ratio, which the
 * rays, the point projection and the projection matrix all share, so picking agrees with drawing.
 * Nothing is cached: each call reads the current screen size, fields and object placement.
 */
#include "engine/spatial/camera.h"

#include <algorithm>

#include "engine/object.h"
#include "engine/runtime.h"

namespace engine {

Rect Camera::pixelRect() const {
    const Application& app = runtime().application();
    const float width = static_cast<float>(app.screenWidth());
    const float height = static_cast<float>(app.screenHeight());
    // A viewport reaching past the screen's edges draws only what is on the screen.
    const float left = std::clamp(viewport.min.x, 0.0f, 1.0f);
    const float bottom = std::clamp(viewport.min.y, 0.0f, 1.0f);
    // The far edge is clamped on its own, so the rect shrinks instead of shifting: x -0.25 with
    // width 0.5 covers 0 to 0.25, or 250 pixels of a 1000-pixel screen.
    const float right = std::clamp(viewport.min.x + viewport.size.x, 0.0f, 1.0f);
    const float top = std::clamp(viewport.min.y + viewport.size.y, 0.0f, 1.0f);
    return {{left * width, bottom * height}, {(right - left) * width, (top - bottom) * height}};
}

float Camera::aspect() const {
    const Rect pixels = pixelRect();
    return pixels.size.y > 0 ? pixels.size.x / pixels.size.y : 1.0f;
}

Ray Camera::ViewportPointToRay(Vector2 point) const {
    const float halfHeight = nearClip * std::tan(fieldOfView * kDegreesToRadians * 0.5f);
    const float halfWidth = halfHeight * aspect();
    // Fractions 0 to 1 become -1 to 1 about the centre. With a 60 degree view, near clip 0.3 and
    // aspect 2, point (1, 1) lands at about (0.346, 0.173, 0.3).
    const Vector3 onNearPlane{(point.x * 2 - 1) * halfWidth, (point.y * 2 - 1) * halfHeight,
                              nearClip};
    const Quaternion rotation = object().worldRotation();
    const Vector3 position = object().worldPosition();
    return {position + rotation * onNearPlane, (rotation * onNearPlane).Normalized()};
}

Ray Camera::ScreenPointToRay(Vector2 pixel) const {
    const Rect pixels = pixelRect();
    const auto fraction = [](float value, float start, float size) {
        // Pixels outside the rect give fractions outside 0 to 1, not clamped; an empty rect gives
        // its middle.
        return size > 0 ? (value - start) / size : 0.5f;
    };
    return ViewportPointToRay({fraction(pixel.x, pixels.min.x, pixels.size.x),
                               fraction(pixel.y, pixels.min.y, pixels.size.y)});
}

Vector3 Camera::WorldToViewportPoint(Vector3 point) const {
    const Vector3 local = object().worldRotation().Inverse() * (point - object().worldPosition());
    const float halfHeight = std::tan(fieldOfView * kDegreesToRadians * 0.5f) * local.z;
    const float halfWidth = halfHeight * aspect();
    // Must precede the divisions below, since the half extents are zero at the camera's own depth
    // and negative behind it.
    if (local.z <= 0) return {0.5f, 0.5f, local.z};
    return {0.5f + 0.5f * local.x / halfWidth, 0.5f + 0.5f * local.y / halfHeight, local.z};
}

Matrix4x4 Camera::viewMatrix() const {
    Matrix4x4 view =
        Matrix4x4::TRS(object().worldPosition(), object().worldRotation(), Vector3::One())
            .InverseAffine();
    // Our forward is +z; OpenGL's view looks down −z.
    for (int column = 0; column < 4; ++column) view.at(2, column) = -view.at(2, column);
    return view;
}

Matrix4x4 Camera::projectionMatrix() const {
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClip, farClip);
}

Camera* Camera::Main(Runtime& runtime) {
    return runtime.FindObjectOfType<Camera>(
        [](const Camera& camera) { return camera.enabled() && camera.object().tag() == kMainTag; });
}

std::vector<Camera*> Camera::AllByDepth(Runtime& runtime) {
    auto cameras = runtime.FindObjectsOfType<Camera>();
    std::erase_if(cameras, [](const Camera* camera) { return !camera->enabled(); });
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

}  // namespace engine
