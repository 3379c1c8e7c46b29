// The renderer on a real OpenGL context: what lands on which pixels, read back the way
// screenshots are. Needs a display (an X server such as Xvfb); without one the cases skip.

#include "render/renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ads_on_screen.h"
#include "engine/spatial/camera.h"
#include "engine/spatial/mesh.h"
#include "engine/spatial/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "platform/outline_kit.h"
#include "render/ad_overlay.h"
#include "render/interface_fonts.h"
#include "render/sdl_ad_input.h"
#include "sdk/ads/ads_sandbox.h"
#include "support/engine_fixture.h"
#include "support/ui_scene.h"

namespace {

using engine::Vector3;

// The window, the application's screen and the canvases' reference resolution all take this size,
// so one canvas unit is one pixel and a sampled position can be worked out from a layout rectangle
// directly.
constexpr int kWidth = 320, kHeight = 240;

struct Pixel {
    int r, g, b, a;
};

// Each case gets a hidden window with its own OpenGL 3.3 core context and a renderer made on it. A
// case builds objects in the runtime, calls Frame to draw and read them back, and then samples the
// copy through At. Canvas and viewport coordinates count upwards from the bottom, while At counts
// rows down from the top.
class RendererTest : public testing_support::EngineTest {
  protected:
    // Every missing piece of the environment skips the case, but once a context exists a renderer
    // that can't be made is a failure. A skip returns from here at once, leaving the later members
    // null.
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display to open a GL context on";
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        sdl_ = true;
        // SDL reads these attributes when the window and its context are created, so they have to
        // be set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window_ = SDL_CreateWindow("renderer test", 0, 0, kWidth, kHeight,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) GTEST_SKIP() << SDL_GetError();
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) GTEST_SKIP() << SDL_GetError();
        runtime().application().SetScreenSize(kWidth, kHeight);
        // The renderer needs a current context; SDL_GL_CreateContext has just made this one
        // current.
        auto created = render::Renderer::Create(render::FindInterfaceFonts());
        ASSERT_TRUE(created) << created.error();
        renderer_ = std::move(created).value();
    }
    // GoogleTest calls this after a skipped or failed SetUp too, so each step checks that its
    // piece was made. The pieces go in the reverse order of their making.
    void TearDown() override {
        renderer_.reset();  // while its context is current
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (sdl_) SDL_Quit();
    }

    // `turn` holds Euler angles in degrees; with none the camera looks along +z, which is where
    // the cases place their boxes.
    engine::Camera& AddCamera(const char* name, Vector3 turn) {
        engine::Object& object = runtime().CreateObject(name);
        object.transform().localRotation = engine::Quaternion::FromEuler(turn);
        return object.AddComponent<engine::Camera>();
    }
    engine::MeshRenderer& AddBox(const char* name, Vector3 at, float size, engine::Color color) {
        engine::Object& object = runtime().CreateObject(name);
        object.transform().localPosition = at;
        return object.AddComponent<engine::MeshRenderer>(engine::Mesh::Box(Vector3::One() * size),
                                                         engine::Material{color, {}, {}});
    }
    // Draws a frame and reads it back; (x, y) counts from the top-left corner.
    void Frame(const render::InterfaceState& state = {}) {
        // The steps are in this order so that every case using Frame also relies on the renderer
        // keeping its picture past the swap. The size is checked because At indexes the bytes
        // without a check of its own.
        renderer_->Draw(runtime(), kWidth, kHeight, state);
        SDL_GL_SwapWindow(window_);  // the read must not depend on the swap
        pixels_ = renderer_->ReadPixels(kWidth, kHeight);
        ASSERT_EQ(pixels_.size(), static_cast<std::size_t>(kWidth) * kHeight * 4);
    }
    Pixel At(int x, int y) const {
        // Four bytes per pixel, rows packed without padding: (10, 10) starts at byte (10 * 320 +
        // 10) * 4 = 12840.
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
    }

    // Set only once SDL_Init has succeeded, so that a skipped case doesn't quit what it never
    // started.
    bool sdl_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<render::Renderer> renderer_;
    // The last frame as RGBA bytes, top row first; each call of Frame replaces it.
    std::vector<std::uint8_t> pixels_;
};

TEST_F(RendererTest, NoCameraLeavesTheScreenDarkAndOpaque) {
    Frame();
    const Pixel p = At(kWidth / 2, kHeight / 2);
    EXPECT_LT(p.r + p.g + p.b, 60);
    EXPECT_EQ(p.a, 255);
}

TEST_F(RendererTest, ACameraShowsTheSkyAboveAndLitMeshesInFront) {
    AddCamera("Eye", {});
    // The box lies below eye level, so row 5 looks past it into the sky while row 180 falls on its
    // front face.
    AddBox("Red", {0, -1.5f, 6}, 2, {0.9f, 0.1f, 0.1f, 1});
    Frame();
    const Pixel sky = At(kWidth / 2, 5);
    EXPECT_GT(sky.b, sky.r + 40) << "the sky is blue";
    const Pixel box = At(kWidth / 2, kHeight * 3 / 4);
    // The channels are compared with each other, not with the material's colour, because lighting
    // scales what reaches the screen.
    EXPECT_GT(box.r, box.g + 60) << "the box is red";
    EXPECT_GT(box.r, 60) << "and lit";
    EXPECT_EQ(box.a, 255);
}

TEST_F(RendererTest, ACornerCameraDrawsOverTheMainViewInItsViewport) {
    AddCamera("Eye", {});
    AddBox("Wall", {0, 0, 6}, 8, {0.9f, 0.1f, 0.1f, 1});        // fills the main view
    engine::Camera& corner = AddCamera("Corner", {0, 180, 0});  // looking away from the wall
    corner.viewport = {{0.5f, 0}, {0.5f, 0.5f}};                // the lower-right quarter
    // The higher depth draws this camera after the main one. Drawn first, its quarter would be
    // covered by the red wall.
    corner.depth = 1;
    Frame();
    const Pixel main = At(kWidth / 4, kHeight / 4);
    EXPECT_GT(main.r, main.b + 60);
    // Pixel (240, 180) is the middle of the lower-right quarter, which spans columns 160 to 319
    // and rows 120 to 239 from the top.
    const Pixel inCorner = At(kWidth * 3 / 4, kHeight * 3 / 4);
    EXPECT_GT(inCorner.b, inCorner.r) << "the corner shows the sky behind";
}

TEST_F(RendererTest, InterfaceImagesLieOverTheWorldTopRowFirst) {
    AddCamera("Eye", {});
    engine::Canvas& canvas = testing_support::AddCanvas(runtime(), "Canvas");
    canvas.referenceResolution = {kWidth, kHeight};
    auto& rect =
        testing_support::AddElement(canvas.object(), "Marker", {{0, kHeight - 40}, {40, 40}});
    rect.object().AddComponent<engine::Image>().color = {0, 1, 0, 1};
    Frame();
    const Pixel marker = At(10, 10);  // near the top-left corner of the screen
    EXPECT_GT(marker.g, 240);
    EXPECT_LT(marker.r, 15);
    // A picture read upside down would put the marker here: its rectangle spans 200 to 240 from
    // the bottom, which is rows 0 to 39 from the top.
    const Pixel below = At(10, kHeight - 10);
    EXPECT_LT(below.g, 240);
}

// Shapes of different kinds are interleaved on purpose: a renderer that grouped them by kind would
// break the order in which they were added. Were the opaque ones all drawn before the veil, for
// instance, the blue square would come out half red.
TEST_F(RendererTest, OpaqueTranslucentAndRoundedShapesLieOverEachOtherInHierarchyOrder) {
    engine::Canvas& canvas = testing_support::AddCanvas(runtime(), "Canvas");
    canvas.referenceResolution = {kWidth, kHeight};
    const auto add = [&](const char* name, engine::Rect rect, engine::Color color,
                         const char* sprite) {
        auto& element = testing_support::AddElement(canvas.object(), name, rect);
        auto& image = element.object().AddComponent<engine::Image>();
        image.color = color;
        image.sprite = sprite;
    };
    add("Green", {{0, 0}, {kWidth, kHeight}}, {0, 1, 0, 1}, "");
    add("Veil", {{0, 0}, {kWidth / 2, kHeight}}, {1, 0, 0, 0.5f}, "");
    add("Disc", {{kWidth / 2, 0}, {kWidth / 2, kHeight}}, {0, 0, 1, 1}, "circle");
    add("Blue", {{0, 0}, {40, 40}}, {0, 0, 1, 1}, "");
    Frame();
    const Pixel veiled = At(kWidth / 4, kHeight / 2);
    // Half of full red over full green leaves 0.5 * 255 = 127.5 in both channels; the tolerance
    // allows for rounding. Alpha must stay 255 although the veil is translucent.
    EXPECT_NEAR(veiled.r, 128, 2);
    EXPECT_NEAR(veiled.g, 128, 2);
    EXPECT_EQ(veiled.a, 255);
    const Pixel disc = At(kWidth * 3 / 4, kHeight / 2);
    EXPECT_GT(disc.b, 250);
    EXPECT_LT(disc.g, 5);
    // The sprite fills a 160 × 240 rectangle, so only its corners show whether the shape was
    // really rounded.
    const Pixel corner = At(kWidth - 2, 2);  // outside the disc: the green under it
    EXPECT_GT(corner.g, 250);
    EXPECT_LT(corner.b, 5);
    const Pixel blue = At(10, kHeight - 10);  // the last, over the veil
    EXPECT_GT(blue.b, 250);
    EXPECT_LT(blue.r + blue.g, 5);
}

TEST_F(RendererTest, AFrameReadsTheSameBeforeAndAfterTheSwap) {
    AddCamera("Eye", {});
    AddBox("Red", {0, -1.5f, 6}, 2, {0.9f, 0.1f, 0.1f, 1});
    engine::Canvas& canvas = testing_support::AddCanvas(runtime(), "Canvas");
    canvas.referenceResolution = {kWidth, kHeight};
    auto& rect = testing_support::AddElement(canvas.object(), "Bar", {{20, 20}, {120, 30}});
    rect.object().AddComponent<engine::Image>().color = {1, 1, 1, 0.6f};
    // Draw is called directly because Frame would swap before its first read. OpenGL leaves the
    // back buffer's contents undefined after a swap, so equal reads on both sides show that the
    // picture doesn't depend on it.
    renderer_->Draw(runtime(), kWidth, kHeight);
    const auto before = renderer_->ReadPixels(kWidth, kHeight);
    SDL_GL_SwapWindow(window_);
    EXPECT_EQ(renderer_->ReadPixels(kWidth, kHeight), before);
    // Drawn again, the same scene gives the same frame.
    Frame();
    EXPECT_EQ(pixels_, before);
}

TEST_F(RendererTest, AnOutlinedObjectGetsARimOfItsColour) {
    AddCamera("Eye", {});
    engine::MeshRenderer& box = AddBox("Box", {0, 0, 5}, 1, {0.5f, 0.5f, 0.5f, 1});
    auto& outline = box.object().AddComponent<outline_kit::Outline>();
    outline.color = {0, 0, 1, 1};
    outline.width = 4;
    Frame();
    // The box's front face spans about 23 pixels each side of the centre at this distance.
    int rim = 0;
    // These 25 columns start on the box, cross its right edge near column 183 and end on the
    // background, so the whole rim falls within them.
    for (int x = kWidth / 2 + 15; x < kWidth / 2 + 40; ++x) {
        const Pixel p = At(x, kHeight / 2);
        if (p.b > 200 && p.r < 40 && p.g < 40) ++rim;
    }
    // One pixel either way of the width of 4, as the box's edge needn't fall on a pixel boundary.
    EXPECT_GE(rim, 3);
    EXPECT_LE(rim, 5);

    // With the outline off no column may pass the same colour test, which shows that neither the
    // grey box nor the sky was counted as rim above.
    outline.SetEnabled(false);
    Frame();
    for (int x = kWidth / 2 + 15; x < kWidth / 2 + 40; ++x) {
        const Pixel p = At(x, kHeight / 2);
        EXPECT_FALSE(p.b > 200 && p.r < 40 && p.g < 40) << x;
    }
}

TEST_F(RendererTest, IsNotMadeWithoutACurrentContextAndSaysWhatItNeeds) {
    ASSERT_EQ(SDL_GL_MakeCurrent(window_, nullptr), 0) << SDL_GetError();
    const auto orphan = render::Renderer::Create({});
    // The context is made current again before the case ends, because TearDown destroys the
    // fixture's renderer and needs it.
    SDL_GL_MakeCurrent(window_, context_);
    EXPECT_FALSE(orphan);
    EXPECT_NE(orphan.error().find("OpenGL 3.3"), std::string::npos) << orphan.error();
}

TEST_F(RendererTest, ScreenshotsReadBackAfterTheSwapAndWriteAsPng) {
    AddCamera("Eye", {});
    Frame();
    const auto again = renderer_->ReadPixels(kWidth, kHeight);
    EXPECT_EQ(again, pixels_);
    testing_support::TempFolder folder;
    EXPECT_TRUE(render::WritePng(folder.path() / "frame.png", kWidth, kHeight, pixels_));
    // A larger request keeps the frame in its top-left corner and pads with black.
    const auto larger = renderer_->ReadPixels(kWidth + 10, kHeight);
    EXPECT_EQ(larger[0], pixels_[0]);
    // Pixel 325 of the top row lies in the ten added columns, past the frame's last column, 319.
    EXPECT_EQ(larger[static_cast<std::size_t>(kWidth + 5) * 4], 0);
}

}  // namespace

namespace {

// The screen's pixels every `step` pixels, for what must hold all over it.
template <class Check>
void EveryFewPixels(int step, Check check) {
    // A step of 8 visits 40 × 30 = 1200 points, enough to catch a patch left uncovered without
    // checking every pixel.
    for (int y = 0; y < kHeight; y += step) {
        for (int x = 0; x < kWidth; x += step) check(x, y);
    }
}

}  // namespace

// The case passes through three states: the ad up but not yet closable, the ad closable, and the
// ad gone. The same click is sent in the first two, and only the second may close the ad.
TEST_F(RendererTest, AShownTestInterstitialCoversTheScreenAndItsCloseButtonClosesIt) {
    // The game: an interface that is green all over.
    engine::Canvas& canvas = testing_support::AddCanvas(runtime(), "Canvas");
    canvas.referenceResolution = {kWidth, kHeight};
    auto& game = testing_support::AddElement(canvas.object(), "Game", {{0, 0}, {kWidth, kHeight}});
    game.object().AddComponent<engine::Image>().color = {0, 1, 0, 1};

    // The 2 seconds before closing fall between the two runs below: the first click comes after 1
    // second, the second after 2.5.
    auto config = ads_sandbox::ReadSandboxConfig(
        R"({"units":{"u":{"closableAfterSeconds":2,"user":{"action":"wait"}}}})");
    ASSERT_TRUE(config);
    ads_sandbox::AdsSandbox sandbox({*config, {}});
    std::shared_ptr<ads_sdk::InterstitialAd> ad;
    // The ad arrives through the callback while the engine runs, so the case waits for it, for 5
    // seconds at most.
    sandbox.LoadInterstitial("u", {}, [&](auto loaded, const auto&) { ad = std::move(loaded); });
    RunUntil([&] { return ad != nullptr; }, 5);
    ASSERT_NE(ad, nullptr);
    ad->Show();
    Run(1);

    const render::WindowMetrics metrics{kWidth, kHeight, kWidth, kHeight};
    const engine::Rect button = render::CloseButtonRect(kWidth, kHeight);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = static_cast<int>(button.center().x);
    click.button.y = kHeight - static_cast<int>(button.center().y);  // window rows go down
    // The ads are asked for anew at each frame, and the state is returned so that a click is
    // judged against the very ads that were drawn.
    const auto frameWithAd = [&] {
        render::InterfaceState state;
        state.ads = app::AdsOnScreen(sandbox);
        Frame(state);
        return state;
    };

    render::InterfaceState state = frameWithAd();
    EveryFewPixels(8, [&](int x, int y) {
        const Pixel p = At(x, y);
        EXPECT_FALSE(p.g > 200 && p.r < 50 && p.b < 50) << "the game shows at " << x << "," << y;
    });
    // The ad takes the click even though it closes nothing, so that it can't reach the game
    // underneath.
    EXPECT_TRUE(render::TakenByAd(click, metrics, state.ads));
    EXPECT_EQ(sandbox.Showing().size(), 1u) << "no close button yet: the click closes nothing";

    Run(1.5);
    state = frameWithAd();
    // On the disc, above its cross.
    const Pixel onButton =
        At(click.button.x, click.button.y - static_cast<int>(button.size.y * 0.4f));
    // The sample lies 40 % of the button's height above its centre, just inside the disc's edge at
    // 50 %. A sum over 600 means more than 200 per channel on average, so a light disc.
    EXPECT_GT(onButton.r + onButton.g + onButton.b, 600) << "the close button shows";
    EXPECT_TRUE(render::TakenByAd(click, metrics, state.ads));
    EXPECT_TRUE(sandbox.Showing().empty());

    // The sandbox now reports no ads, so this frame is the interface alone and every sampled point
    // must be green, the reverse of the first check.
    frameWithAd();
    EveryFewPixels(8, [&](int x, int y) {
        const Pixel p = At(x, y);
        EXPECT_TRUE(p.g > 200 && p.r < 50 && p.b < 50) << "the game is back at " << x << "," << y;
    });
}
