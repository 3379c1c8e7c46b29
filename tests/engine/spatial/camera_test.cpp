// Cameras: rays through viewport points (the centre ray of the crosshair, the corners), corner
// views with their own aspect, the renderer's matrices agreeing with the queries, and finding the
// main camera.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/spatial/camera.h"
#include "support/engine_fixture.h"
#include "support/spatial_matchers.h"

namespace {

using engine::Camera;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using testing_support::EngineTest;
using testing_support::Near;

// A camera on a 1280 × 720 screen, moved and turned so that no axis is left as it was.
class CameraTest : public EngineTest {
  protected:
    CameraTest() : camera_(runtime().CreateObject("eye").AddComponent<Camera>()) {
        camera_.object().transform().localPosition = {3, 2, -5};
        camera_.object().transform().localRotation = Quaternion::FromEuler(10, 30, 0);
    }
    // A direction in the camera's own space.
    Vector3 Local(Vector3 world) const {
        return camera_.object().worldRotation().Inverse() * world;
    }
    Camera& camera_;
};

TEST_F(CameraTest, CentreRayLeavesTheNearPlaneAlongForward) {
    const engine::Ray ray = camera_.ViewportPointToRay({0.5f, 0.5f});
    EXPECT_THAT(ray.direction, Near(camera_.object().forward()));
    EXPECT_THAT(ray.origin,
                Near(camera_.object().worldPosition() + camera_.object().forward() * 0.3f));
}

TEST_F(CameraTest, ViewportPointsMapToTheFrustumAndBack) {
    const float up = std::tan(30 * engine::kDegreesToRadians);  // half of the 60° field of view
    const float side = up * 1280.0f / 720.0f;
    struct Case {
        Vector2 point;
        Vector3 localDirection;  // unnormalized, at distance 1
    };
    const Case cases[] = {
        {{0, 0}, {-side, -up, 1}},          {{1, 1}, {side, up, 1}},
        {{1, 0}, {side, -up, 1}},           {{0.5f, 1}, {0, up, 1}},
        {{0.25f, 0.5f}, {-side / 2, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(Vector3{c.point.x, c.point.y, 0}));
        const engine::Ray ray = camera_.ViewportPointToRay(c.point);
        EXPECT_THAT(Local(ray.direction), Near(c.localDirection.Normalized()));
        // It starts on the near plane, 0.3 m in front of the camera.
        EXPECT_NEAR(Local(ray.origin - camera_.object().worldPosition()).z, 0.3f, 1e-5f);
        const Vector3 back = camera_.WorldToViewportPoint(ray.GetPoint(40));
        // z is the distance in front of the camera, not along the ray.
        const float ahead = 0.3f + 40 * c.localDirection.Normalized().z;
        EXPECT_THAT(back, Near({c.point.x, c.point.y, ahead}, 1e-4f));
    }
}

TEST_F(CameraTest, CornerViewsHaveTheirOwnPixelsAndAspect) {
    struct Case {
        const char* name;
        engine::Rect viewport;
        engine::Rect pixels;
    };
    const Case cases[] = {
        {"whole screen", {{0, 0}, {1, 1}}, {{0, 0}, {1280, 720}}},
        {"minimap in the upper right", {{0.75f, 0.75f}, {0.25f, 0.25f}}, {{960, 540}, {320, 180}}},
        {"left half", {{0, 0}, {0.5f, 1}}, {{0, 0}, {640, 720}}},
        {"cut at the screen's edge", {{0.5f, 0.5f}, {1, 1}}, {{640, 360}, {640, 360}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        camera_.viewport = c.viewport;
        EXPECT_EQ(camera_.pixelRect(), c.pixels);
        EXPECT_FLOAT_EQ(camera_.aspect(), c.pixels.size.x / c.pixels.size.y);
        // The middle pixel of the view is its centre ray.
        EXPECT_THAT(camera_.ScreenPointToRay(c.pixels.center()).direction,
                    Near(camera_.object().forward()));
    }
    runtime().application().SetScreenSize(720, 1280);
    camera_.viewport = {{0, 0}, {1, 1}};
    EXPECT_FLOAT_EQ(camera_.aspect(), 720.0f / 1280.0f);
}

TEST_F(CameraTest, RendererMatricesAgreeWithTheQueries) {
    const Vector3 points[] = {{3, 2, 5}, {10, -1, 20}, {-4, 6, 3}};
    const auto clip = camera_.projectionMatrix() * camera_.viewMatrix();
    for (const Vector3 point : points) {
        SCOPED_TRACE(::testing::PrintToString(point));
        const Vector3 viewport = camera_.WorldToViewportPoint(point);
        ASSERT_GT(viewport.z, 0.3f);
        const Vector3 ndc = clip.ProjectPoint(point);
        const Vector3 fromMatrices{(ndc.x + 1) / 2, (ndc.y + 1) / 2, viewport.z};
        EXPECT_THAT(fromMatrices, Near(viewport, 1e-4f));
        // The view looks down −z at the same distance.
        EXPECT_NEAR(-camera_.viewMatrix().MultiplyPoint(point).z, viewport.z, 1e-4f);
    }
}

TEST_F(CameraTest, MainIsTheEnabledTaggedCameraAndDepthOrdersDrawing) {
    EXPECT_EQ(Camera::Main(runtime()), nullptr);
    auto& minimap = runtime().CreateObject("minimap").AddComponent<Camera>();
    minimap.depth = 1;
    auto& player = runtime().CreateObject("player").AddComponent<Camera>();
    player.depth = -1;
    player.object().SetTag(Camera::kMainTag);
    EXPECT_EQ(Camera::Main(runtime()), &player);
    EXPECT_THAT(Camera::AllByDepth(runtime()), ::testing::ElementsAre(&player, &camera_, &minimap));

    player.SetEnabled(false);
    EXPECT_EQ(Camera::Main(runtime()), nullptr);
    EXPECT_THAT(Camera::AllByDepth(runtime()), ::testing::ElementsAre(&camera_, &minimap));
    player.SetEnabled(true);
    player.object().SetActive(false);
    EXPECT_EQ(Camera::Main(runtime()), nullptr);
}

}  // namespace
