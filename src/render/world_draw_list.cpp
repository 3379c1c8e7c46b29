#include "render/world_draw_list.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/spatial/camera.h"
#include "engine/spatial/mesh_renderer.h"
#include "platform/outline_kit.h"

namespace render {

namespace {

// Surfaces wider than this each way (metres) are the ground and its kind: they get a little
// texture, since nothing else shows their slope or distance.
constexpr float kBroadSize = 50;

}  // namespace

bool TouchesClipSpace(const engine::Matrix4x4& clip, const engine::Bounds& box) {
    for (int plane = 0; plane < 6; ++plane) {
        // Each plane is row 3 plus or minus row 0, 1 or 2 of the clip matrix.
        const int row = plane / 2;
        const float sign = plane % 2 == 0 ? 1.0f : -1.0f;
        const float a = clip.at(3, 0) + sign * clip.at(row, 0);
        const float b = clip.at(3, 1) + sign * clip.at(row, 1);
        const float c = clip.at(3, 2) + sign * clip.at(row, 2);
        const float d = clip.at(3, 3) + sign * clip.at(row, 3);
        const float x = a > 0 ? box.max.x : box.min.x;
        const float y = b > 0 ? box.max.y : box.min.y;
        const float z = c > 0 ? box.max.z : box.min.z;
        if (a * x + b * y + c * z + d < 0) return false;
    }
    return true;
}

void ViewportPixels(engine::Rect viewport, int widthPixels, int heightPixels, int& x, int& y,
                    int& width, int& height) {
    const float left = std::clamp(viewport.min.x, 0.0f, 1.0f);
    const float bottom = std::clamp(viewport.min.y, 0.0f, 1.0f);
    const float right = std::clamp(viewport.min.x + viewport.size.x, 0.0f, 1.0f);
    const float top = std::clamp(viewport.min.y + viewport.size.y, 0.0f, 1.0f);
    const auto pixel = [](float fraction, int size) {
        return static_cast<int>(std::lround(fraction * static_cast<float>(size)));
    };
    x = pixel(left, widthPixels);
    y = pixel(bottom, heightPixels);
    width = std::max(pixel(right, widthPixels) - x, 0);
    height = std::max(pixel(top, heightPixels) - y, 0);
}

void WorldDrawList::Build(const engine::Runtime& runtime, int widthPixels, int heightPixels) {
    hasFocus_ = false;
    shadow_ = {};
    casters_.clear();
    views_.clear();
    items_.clear();
    cameras_.clear();
    outlines_.clear();

    // The matching form of the search collects into our kept lists instead of returning fresh
    // ones every frame.
    runtime.FindObjectOfType<engine::Camera>([this](const engine::Camera& camera) {
        if (camera.enabled()) cameras_.push_back(&camera);
        return false;
    });
    // Insertion sort: stable like the engine's ordering, and never takes a buffer.
    for (std::size_t i = 1; i < cameras_.size(); ++i) {
        const engine::Camera* moving = cameras_[i];
        std::size_t j = i;
        for (; j > 0 && cameras_[j - 1]->depth > moving->depth; --j) cameras_[j] = cameras_[j - 1];
        cameras_[j] = moving;
    }
    bool focusIsMain = false;
    for (const engine::Camera* camera : cameras_) {
        // The shadow map follows the main camera, or else the lowest one.
        const bool main = camera->object().tag() == engine::Camera::kMainTag;
        if (!hasFocus_ || (main && !focusIsMain)) {
            hasFocus_ = true;
            focusIsMain = main;
            focusPosition_ = camera->object().worldPosition();
            focusForward_ = camera->object().forward();
        }
        WorldView view;
        ViewportPixels(camera->viewport, widthPixels, heightPixels, view.x, view.y, view.width,
                       view.height);
        if (view.width <= 0 || view.height <= 0) continue;
        const float nearClip = std::max(camera->nearClip, 1e-3f);
        const float farClip = std::max(camera->farClip, nearClip * 1.001f);
        view.view = camera->viewMatrix();
        // From the drawable's own rectangle rather than the engine's screen size, so that the
        // picture keeps its proportions while the two differ (during a resize).
        view.projection = engine::Matrix4x4::Perspective(
            std::clamp(camera->fieldOfView, 1.0f, 179.0f),
            static_cast<float>(view.width) / static_cast<float>(view.height), nearClip, farClip);
        view.viewProjection = view.projection * view.view;
        view.position = camera->object().worldPosition();
        view.farClip = farClip;
        views_.push_back(view);
    }

    runtime.FindObjectOfType<outline_kit::Outline>([this](const outline_kit::Outline& outline) {
        if (outline.enabled() && outline.width > 0 && outline.color.a > 0) {
            outlines_.push_back(&outline);
        }
        return false;
    });

    runtime.FindObjectOfType<engine::MeshRenderer>([this](const engine::MeshRenderer& renderer) {
        if (!renderer.enabled() || !renderer.mesh || renderer.mesh->triangleCount() == 0) {
            return false;
        }
        WorldItem item;
        item.model = renderer.object().localToWorldMatrix();
        const float determinant = item.model.LinearDeterminant();
        if (!std::isfinite(determinant) || std::abs(determinant) < 1e-12f) return false;
        item.mesh = &renderer.mesh;
        item.mirrored = determinant < 0;
        // Normals go by the inverse transpose, so that uneven scales keep them perpendicular.
        const engine::Matrix4x4 inverse = item.model.InverseAffine();
        for (int column = 0; column < 3; ++column) {
            for (int row = 0; row < 3; ++row)
                item.normalMatrix[column * 3 + row] = inverse.at(column, row);
        }
        item.bounds = renderer.mesh->bounds().Transformed(item.model);
        item.color = renderer.material.baseColor;
        if (renderer.material.emissive) item.emissive = *renderer.material.emissive;
        item.transparent = item.color.a < 1;
        item.castsShadow = renderer.castShadows;
        const engine::Vector3 size = item.bounds.size();
        item.broad = size.x > kBroadSize && size.z > kBroadSize;
        if (!outlines_.empty()) {
            for (const engine::Object* at = &renderer.object(); at && !item.outlined;
                 at = at->parent()) {
                for (const outline_kit::Outline* outline : outlines_) {
                    if (&outline->object() != at) continue;
                    item.outlined = true;
                    item.outlineColor = outline->color;
                    item.outlineWidth = outline->width;
                    break;
                }
            }
        }
        items_.push_back(item);
        return false;
    });
}

void WorldDrawList::Cull(const WorldView& view) {
    opaque_.clear();
    transparent_.clear();
    outlined_.clear();
    depths_.resize(items_.size());
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const WorldItem& item = items_[i];
        if (!TouchesClipSpace(view.viewProjection, item.bounds)) continue;
        const auto index = static_cast<std::uint32_t>(i);
        if (item.transparent) {
            depths_[i] = (item.bounds.center() - view.position).SquaredLength();
            transparent_.push_back(index);
        } else {
            opaque_.push_back(index);
        }
        if (item.outlined) outlined_.push_back(index);
    }
    std::sort(transparent_.begin(), transparent_.end(),
              [this](std::uint32_t a, std::uint32_t b) { return depths_[a] > depths_[b]; });
    // Ties go by list order, so that the order within a group is the same every frame and two
    // items meeting at equal depth don't flicker.
    const auto byGroup = [this](std::uint32_t a, std::uint32_t b) {
        const WorldItem& x = items_[a];
        const WorldItem& y = items_[b];
        const std::less<const engine::Mesh*> before;
        if (x.mesh->get() != y.mesh->get()) return before(x.mesh->get(), y.mesh->get());
        if (x.mirrored != y.mirrored) return y.mirrored;
        return a < b;
    };
    // Broad surfaces after everything else: what stands on the ground, and the gun before it,
    // takes its pixels first, so the ground's costly shading runs only where nothing hides it.
    const auto groundLast = [this, &byGroup](std::uint32_t a, std::uint32_t b) {
        if (items_[a].broad != items_[b].broad) return items_[b].broad;
        return byGroup(a, b);
    };
    std::sort(opaque_.begin(), opaque_.end(), groundLast);
    std::sort(outlined_.begin(), outlined_.end(), byGroup);
}

void WorldDrawList::PlanShadow(engine::Vector3 towardSun, float halfExtent, float halfDepth,
                               int mapSize) {
    shadow_ = {};
    casters_.clear();
    const engine::Vector3 toward = towardSun.Normalized();
    if (!hasFocus_ || toward.SquaredLength() == 0 || halfExtent <= 0 || halfDepth <= 0 ||
        mapSize <= 0) {
        return;
    }
    // Map axes across the sun's rays; any pair at right angles to them will do.
    engine::Vector3 right = engine::Cross(engine::Vector3::Up(), toward);
    if (right.SquaredLength() < 1e-6f) right = engine::Cross(engine::Vector3::Forward(), toward);
    right = right.Normalized();
    const engine::Vector3 up = engine::Cross(toward, right).Normalized();
    // More of the map ahead of the camera than behind it, where the player looks.
    engine::Vector3 ahead{focusForward_.x, 0, focusForward_.z};
    ahead = ahead.Normalized();
    const engine::Vector3 centre = focusPosition_ + ahead * (halfExtent * 0.5f);
    const float texel = 2 * halfExtent / static_cast<float>(mapSize);
    const float across = std::floor(engine::Dot(right, centre) / texel) * texel;
    const float along = std::floor(engine::Dot(up, centre) / texel) * texel;

    engine::Matrix4x4& m = shadow_.worldToMap;
    const engine::Vector3 rows[3] = {right / halfExtent, up / halfExtent,
                                     toward * (-1 / halfDepth)};
    const float offsets[3] = {-across / halfExtent, -along / halfExtent,
                              engine::Dot(toward, centre) / halfDepth};
    for (int row = 0; row < 3; ++row) {
        m.at(row, 0) = rows[row].x;
        m.at(row, 1) = rows[row].y;
        m.at(row, 2) = rows[row].z;
        m.at(row, 3) = offsets[row];
    }
    shadow_.active = true;
    shadow_.texelSize = texel;

    for (std::size_t i = 0; i < items_.size(); ++i) {
        const WorldItem& item = items_[i];
        if (!item.castsShadow || item.broad || item.transparent) continue;
        if (TouchesClipSpace(m, item.bounds)) casters_.push_back(static_cast<std::uint32_t>(i));
    }
    std::sort(casters_.begin(), casters_.end(), [this](std::uint32_t a, std::uint32_t b) {
        const std::less<const engine::Mesh*> before;
        const engine::Mesh* x = items_[a].mesh->get();
        const engine::Mesh* y = items_[b].mesh->get();
        return x != y ? before(x, y) : a < b;
    });
}

}  // namespace render
