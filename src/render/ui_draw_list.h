// Private to the renderer (its tests aside): the interface of a frame as quads.
#pragma once
// The interface of a frame as a list of quads, built from the engine's canvases without any
// OpenGL, so that what is drawn where can be tested without a display. The GL side uploads the
// vertices once per frame and draws the batches in order.
//
// Coordinates are drawable pixels, y up from the lower-left corner. Each quad carries a shape:
// glyphs sample the text atlas; every other shape is drawn by the fragment shader from the
// quad's own pixel size. A sprite name picks a shape (ShapeOfSprite); names the renderer doesn't
// know draw a rounded rectangle of the colour, except the names of the engine's picture store,
// which draw that picture (downloaded icons).

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/color.h"
#include "engine/math.h"
#include "render/frame_state.h"
#include "render/text_atlas.h"

namespace engine {
struct Picture;
class Object;
class Runtime;
class Canvas;
}  // namespace engine

namespace render {

// Numbered as the UI fragment shader reads them (gl_ui_pass.cpp).
enum class UiShape : std::int32_t {
    Glyph = 0,  // coverage from the atlas
    Rect = 1,   // plain rectangle
    RoundedRect = 2,
    Pill = 3,  // fully rounded ends: bars
    Disc = 4,
    Knob = 5,  // disc with a darker rim: slider handles
    Ring = 6,  // a thick ring over a faint disc: stick bases
    Coin = 7,
    Crosshair = 8,
    FireButton = 9,
    JumpButton = 10,
    CrouchButton = 11,
    Lock = 12,     // dimming rectangle with a padlock
    Animal = 13,   // picture card with a four-legged silhouette
    Gun = 14,      // rifle silhouette
    Frame = 15,    // a rounded outline of `param` pixels: the gamepad's focus
    Picture = 16,  // a decoded picture of the engine's store (engine/picture.h), tinted
    Arrow = 17,    // a triangle pointing up the quad: turned with its element to point anywhere
};

UiShape ShapeOfSprite(std::string_view sprite);

struct UiVertex {
    float x = 0, y = 0;  // drawable pixels
    float u = 0, v = 0;  // atlas coordinates for glyphs; 0..1 across the whole shape otherwise
    float r = 1, g = 1, b = 1, a = 1;
    float width = 0, height = 0;  // the whole shape's size in pixels (before any fill clipping)
    float param = 0;              // corner radius or line thickness, pixels
    std::int32_t shape = 0;
};

// Consecutive vertices drawn with one atlas page and one clip rectangle.
struct UiBatch {
    int page = -1;  // the atlas page its glyphs sample; -1 when it holds none
    // The picture its Picture quads sample, from the runtime's store; valid until the store
    // changes, so the list is drawn in the frame it is built.
    const engine::Picture* picture = nullptr;
    std::string_view pictureName;
    std::size_t first = 0, count = 0;
    bool clipped = false;
    engine::Rect clip;  // drawable pixels, when clipped
};

class UiDrawList {
  public:
    explicit UiDrawList(TextAtlas& atlas) : atlas_(atlas) {}

    // Rebuilds the list from the root canvases of `runtime`, lowest sort order first (equal
    // orders in the order they were made), each in hierarchy order, depth first. The engine
    // lays the interface out for its own screen size; it is stretched to the drawable. The ads
    // of `state` come last, over everything (render/ad_overlay.h places them).
    void Build(const engine::Runtime& runtime, int widthPixels, int heightPixels,
               const InterfaceState& state = {});

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<UiBatch>& batches() const { return batches_; }

  private:
    struct Style {
        float scaleX = 1, scaleY = 1;  // engine screen pixels to drawable pixels
        float unit = 1;                // drawable pixels per canvas unit
    };

    void Visit(const engine::Object& object, const Style& style);
    // The ads SDK's creatives over the interface (render/ui_draw_ads.cpp).
    void AddAds(int widthPixels, int heightPixels);
    void AddFullScreenAd(const AdOnScreen& ad, int widthPixels, int heightPixels);
    void AddBannerAd(const AdOnScreen& ad, int widthPixels, int heightPixels);
    void AddConsentForm(int widthPixels, int heightPixels);
    // The toast of `state_`, over everything (render/ui_draw_toast.cpp).
    void AddToast(int widthPixels, int heightPixels);
    // A backdrop over the whole screen and a card on it, `margin` of the screen from each edge;
    // returns the card.
    engine::Rect AddCover(engine::Color backdrop, engine::Color card, float margin, int widthPixels,
                          int heightPixels);
    void AddText(std::string_view text, FontStyle style, float pixels, engine::Rect rect,
                 engine::TextAlignment alignment, engine::Color color);
    engine::Rect PixelRect(const engine::Object& object, const Style& style) const;
    void AddShape(engine::Rect rect, engine::Rect visible, engine::Color color, UiShape shape,
                  float param);
    void AddQuad(engine::Rect pixels, engine::Rect uv, engine::Color color, engine::Vector2 size,
                 UiShape shape, float param, int page);
    void AddPicture(engine::Rect rect, engine::Rect visible, engine::Color color,
                    const engine::Picture& picture, std::string_view name);
    void PushClip(engine::Rect clip);
    // Turns the vertices from `first` on by `degrees` anticlockwise about `pivot`.
    void Turn(std::size_t first, engine::Vector2 pivot, float degrees);

    TextAtlas& atlas_;
    InterfaceState state_;
    std::vector<UiVertex> vertices_;
    std::vector<UiBatch> batches_;
    // Scratch kept from frame to frame so that a steady frame doesn't allocate.
    std::vector<const engine::Canvas*> canvases_;
    std::vector<GlyphQuad> glyphs_;
    std::vector<engine::Rect> clips_;
    const engine::Runtime* runtime_ = nullptr;
    // The picture AddPicture is adding, for AddQuad to open its batch with.
    const engine::Picture* pendingPicture_ = nullptr;
    std::string_view pendingPictureName_;
};

}  // namespace render
