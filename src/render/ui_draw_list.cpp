/*
 * Turns the interface into one flat list of vertices, six to a quad, and the batches that group
 * them for drawing. Build takes the root canvases in draw order, and Visit walks down each one's
 * objects, turning images, texts and sliders into shapes, pictures and glyphs that meet in
 * AddQuad. AddQuad also reads state set on the way there, the innermost clip and the pending
 * picture, and starts a new batch when a quad doesn't fit the last one. Later quads are meant to
 * lie over earlier ones, so the order of the calls matters: ads and the toast follow the canvases.
 */
#include "render/ui_draw_list.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "platform/text_kit.h"
#include "platform/touch_controls.h"

namespace render {

namespace {

// A button that can't be pressed shows greyed, as players expect of a locked control.
constexpr float kDisabledShade = 0.55f;
constexpr engine::Color kSliderFill{0.35f, 0.75f, 0.3f, 1};
constexpr engine::Color kSliderHandle{0.96f, 0.94f, 0.86f, 1};
// Bright against the orange buttons and the green panels alike.
constexpr engine::Color kFocusFrame{1, 0.93f, 0.35f, 1};

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr stops at the end of the text, so a text shorter than the prefix compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

// Finds "bold" anywhere in the font's name, whatever its case: "SemiBold" and "BOLD" both count.
bool ContainsBold(std::string_view font) {
    constexpr std::string_view kBold = "bold";
    if (font.size() < kBold.size()) return false;
    for (std::size_t i = 0; i + kBold.size() <= font.size(); ++i) {
        bool same = true;
        for (std::size_t k = 0; k < kBold.size() && same; ++k) {
            // tolower is undefined for negative values, which a plain char outside ASCII can have,
            // hence the cast.
            same = std::tolower(static_cast<unsigned char>(font[i + k])) == kBold[k];
        }
        if (same) return true;
    }
    return false;
}

// Alpha is kept, so a greyed control is as opaque as a live one.
engine::Color Shaded(engine::Color color, float shade) {
    return {color.r * shade, color.g * shade, color.b * shade, color.a};
}

// False for NaN, infinite, zero or negative sizes. AddShape divides by a rectangle's size, so this
// has to come before it.
bool Usable(const engine::Rect& rect) {
    return std::isfinite(rect.min.x) && std::isfinite(rect.min.y) && std::isfinite(rect.size.x) &&
           std::isfinite(rect.size.y) && rect.size.x > 0 && rect.size.y > 0;
}

engine::Rect Intersect(engine::Rect a, engine::Rect b) {
    const float left = std::max(a.min.x, b.min.x);
    const float bottom = std::max(a.min.y, b.min.y);
    const float right = std::min(a.max().x, b.max().x);
    const float top = std::min(a.max().y, b.max().y);
    // Rectangles that don't meet give a size of zero, never a negative one: spans 0 to 10 and 20
    // to 30 give left 20, right 10, width 0. AddQuad drops what is drawn under such a clip.
    return {{left, bottom}, {std::max(right - left, 0.0f), std::max(top - bottom, 0.0f)}};
}

}  // namespace

// Exact names are tested before prefixes: "button_fire" would otherwise match "button" and become
// a plain disc. An empty name is a plain rectangle, an unknown one a rounded rectangle.
UiShape ShapeOfSprite(std::string_view sprite) {
    if (sprite.empty()) return UiShape::Rect;
    if (sprite == "bar") return UiShape::Pill;
    if (sprite == "coin") return UiShape::Coin;
    if (sprite == "lock") return UiShape::Lock;
    if (sprite == "button_fire") return UiShape::FireButton;
    if (sprite == "button_jump") return UiShape::JumpButton;
    if (sprite == "button_crouch") return UiShape::CrouchButton;
    if (sprite == "knob" || sprite == "handle") return UiShape::Knob;
    if (sprite == "circle" || sprite == "dot") return UiShape::Disc;
    if (sprite == "arrow") return UiShape::Arrow;
    if (StartsWith(sprite, "crosshair")) return UiShape::Crosshair;
    if (StartsWith(sprite, "stick")) return UiShape::Ring;
    if (StartsWith(sprite, "button")) return UiShape::Disc;
    if (StartsWith(sprite, "animal")) return UiShape::Animal;
    if (StartsWith(sprite, "gun")) return UiShape::Gun;
    return UiShape::RoundedRect;
}

void UiDrawList::Build(const engine::Runtime& runtime, int widthPixels, int heightPixels,
                       const InterfaceState& state) {
    state_ = state;
    // Kept as a pointer for Visit's picture lookups, so the runtime has to outlive the walk.
    runtime_ = &runtime;
    vertices_.clear();
    batches_.clear();
    clips_.clear();
    canvases_.clear();
    // Tested after the lists are cleared, so a window without an area gives an empty frame and not
    // the previous one.
    if (widthPixels <= 0 || heightPixels <= 0) return;
    // Listed through the matching form of the search, which collects into our own kept list
    // instead of returning a fresh one every frame.
    runtime.FindObjectOfType<engine::Canvas>([this](const engine::Canvas& canvas) {
        // A nested canvas is left out because Visit reaches it through its parents; listing it too
        // would draw it twice.
        if (canvas.enabled() && canvas.isRootCanvas()) canvases_.push_back(&canvas);
        // Returning false tells the search that this one didn't match, so it goes on to the next
        // canvas.
        return false;
    });
    engine::SortInDrawOrder(canvases_);
    for (const engine::Canvas* canvas : canvases_) {
        const engine::Vector2 screen = canvas->screenSize();
        if (screen.x <= 0 || screen.y <= 0) continue;
        Style style;
        // From the canvas's screen to the target's pixels: a screen 960 wide drawn 1920 wide gives
        // 2. The test above keeps a zero size out of the division.
        style.scaleX = static_cast<float>(widthPixels) / screen.x;
        style.scaleY = static_cast<float>(heightPixels) / screen.y;
        // Target pixels to one canvas unit, used for font sizes and line widths. It follows the
        // height alone: a canvas scale of 1.5 with a scaleY of 2 gives 3.
        style.unit = canvas->scale() * style.scaleY;
        Visit(canvas->object(), style);
    }
    AddAds(widthPixels, heightPixels);
    AddToast(widthPixels, heightPixels);
}

engine::Rect UiDrawList::PixelRect(const engine::Object& object, const Style& style) const {
    engine::Rect screen;
    if (const auto* rect = object.GetComponent<engine::RectTransform>()) {
        screen = rect->ScreenRect();
    } else {
        // An element without a rectangle of its own covers its parent's.
        const engine::Canvas* canvas = engine::RootCanvasOf(object);
        const float scale = canvas ? canvas->scale() : 1.0f;
        const engine::Rect units = engine::LayoutRectOf(object);
        // LayoutRectOf gives canvas units, so the canvas scale is applied here; ScreenRect's
        // result above is used without it. Both then take the style's scale to the target.
        screen = {units.min * scale, units.size * scale};
    }
    return {{screen.min.x * style.scaleX, screen.min.y * style.scaleY},
            {screen.size.x * style.scaleX, screen.size.y * style.scaleY}};
}

// Draws an object's own components, turns them, then visits its children under its clip and adds
// the focus frame last. An inactive object hides everything below it.
void UiDrawList::Visit(const engine::Object& object, const Style& style) {
    if (!object.activeSelf()) return;
    const engine::Button* button = nullptr;
    const engine::ScrollView* scroll = nullptr;
    // A pass of its own before drawing, because an image may come before the button that dims it
    // in the component list.
    for (const auto& component : object.components()) {
        if (!button) button = dynamic_cast<const engine::Button*>(component.get());
        if (!scroll) scroll = dynamic_cast<const engine::ScrollView*>(component.get());
        if (!state_.touchControls &&
            dynamic_cast<const touch_controls::OnScreenControl*>(component.get())) {
            // Without touch controls, an on-screen control goes together with all its children.
            return;
        }
    }
    // Affects the images and sliders on this same object; it isn't passed down to the children.
    const bool dimmed = button && (!button->enabled() || !button->interactable);

    bool haveRect = false;
    engine::Rect rect;
    // Works out the rectangle on first use and keeps it, so an object that draws nothing costs no
    // layout.
    const auto area = [&]() -> const engine::Rect& {
        if (!haveRect) rect = PixelRect(object, style);
        haveRect = true;
        return rect;
    };

    // Vertices from here on belong to this object until its children are visited; Turn relies on
    // that.
    const std::size_t ownFirst = vertices_.size();
    for (const auto& component : object.components()) {
        if (!component->enabled()) continue;
        if (const auto* image = dynamic_cast<const engine::Image*>(component.get())) {
            if (image->color.a <= 0) continue;
            const engine::Rect& whole = area();
            // Filling cuts the visible part and leaves `whole` alone, so the shape is cropped and
            // not squeezed: a fill of 0.25 on an image 200 wide shows its left 50 pixels. Any
            // method but the horizontal one fills from the bottom up.
            engine::Rect visible = whole;
            if (image->type == engine::ImageType::Filled) {
                const float fill = image->fillAmount();
                if (fill <= 0) continue;
                if (image->fillMethod == engine::FillMethod::Horizontal) {
                    visible.size.x *= fill;
                } else {
                    visible.size.y *= fill;
                }
            }
            // A picture under the sprite's name takes precedence over the built-in shape for that
            // name.
            if (const engine::Picture* picture = runtime_->pictures().Find(image->sprite)) {
                AddPicture(whole, visible,
                           dimmed ? Shaded(image->color, kDisabledShade) : image->color, *picture,
                           image->sprite);
                continue;
            }
            const UiShape shape = ShapeOfSprite(image->sprite);
            // The shape's measure in pixels. Rounded shapes take a quarter of the shorter side, at
            // most 10 units: 100 by 24 pixels at 2 pixels to the unit gives 6. The others scale
            // with the unit but keep a floor of 1.5 pixels, so they don't vanish on small screens.
            float param = 0;
            if (shape == UiShape::RoundedRect || shape == UiShape::Animal) {
                param = std::min(std::min(whole.size.x, whole.size.y) * 0.25f, 10 * style.unit);
            } else if (shape == UiShape::Crosshair) {
                param = std::max(3 * style.unit, 1.5f);
            } else if (shape == UiShape::Ring || shape == UiShape::FireButton ||
                       shape == UiShape::JumpButton || shape == UiShape::CrouchButton ||
                       shape == UiShape::Knob) {
                param = std::max(6 * style.unit, 1.5f);
            }
            AddShape(whole, visible, dimmed ? Shaded(image->color, kDisabledShade) : image->color,
                     shape, param);
        } else if (const auto* text = dynamic_cast<const engine::Text*>(component.get())) {
            if (!text->HasVisibleText()) continue;
            const FontStyle font = ContainsBold(text->font) ? FontStyle::Bold : FontStyle::Regular;
            const float pixels = static_cast<float>(text->fontSize) * style.unit;
            if (pixels < 1) continue;
            glyphs_.clear();
            atlas_.Layout(text->text(), font, pixels, area(), text->alignment, glyphs_);
            // The text is laid out once, and its glyphs are added again for each outline copy with
            // only an offset and another colour.
            const auto emit = [&](engine::Color color, float dx, float dy) {
                for (const GlyphQuad& g : glyphs_) {
                    AddQuad({{g.x0 + dx, g.y0 + dy}, {g.x1 - g.x0, g.y1 - g.y0}},
                            {{g.u0, g.v0}, {g.u1 - g.u0, g.v1 - g.v0}}, color, {}, UiShape::Glyph,
                            0, g.page);
                }
            };
            const auto* label = dynamic_cast<const text_kit::TextLabel*>(text);
            if (label && label->outlineWidth > 0 && label->outlineColor.a > 0) {
                // Eight offset copies under the text: cheap, and thick enough for the widths
                // labels use (a few pixels).
                const float width = label->outlineWidth * style.unit;
                engine::Color outline = label->outlineColor;
                // The outline fades with its text: an outline at 0.8 on text at 0.5 is drawn at
                // 0.4.
                outline.a *= text->color.a;
                // The diagonals use 0.7, close to one over the square root of two, so all eight
                // copies lie about equally far out.
                static constexpr std::array<std::array<float, 2>, 8> kAround{{{1, 0},
                                                                              {-1, 0},
                                                                              {0, 1},
                                                                              {0, -1},
                                                                              {0.7f, 0.7f},
                                                                              {-0.7f, 0.7f},
                                                                              {0.7f, -0.7f},
                                                                              {-0.7f, -0.7f}}};
                for (const auto& d : kAround) emit(outline, d[0] * width, d[1] * width);
            }
            emit(text->color, 0, 0);
        } else if (const auto* slider = dynamic_cast<const engine::Slider*>(component.get())) {
            const engine::Rect& whole = area();
            if (!Usable(whole)) continue;
            const bool vertical = slider->direction == engine::SliderDirection::BottomToTop ||
                                  slider->direction == engine::SliderDirection::TopToBottom;
            const bool reversed = slider->direction == engine::SliderDirection::RightToLeft ||
                                  slider->direction == engine::SliderDirection::TopToBottom;
            const float across = vertical ? whole.size.x : whole.size.y;
            // The track is thinner than the control by a fifth on each side: a slider 40 pixels
            // thick has a track of 24.
            const float inset = across * 0.2f;
            const engine::Rect track{{whole.min.x + inset, whole.min.y + inset},
                                     {std::max(whole.size.x - 2 * inset, 0.0f),
                                      std::max(whole.size.y - 2 * inset, 0.0f)}};
            const float fraction = slider->normalizedValue();
            engine::Rect filled = track;
            if (vertical) {
                filled.size.y *= fraction;
                // A reversed slider fills from the far end, so the filled part moves up against
                // it. The horizontal case is alike: a track from 100 to 300 at 0.25 is filled from
                // 250 to 300.
                if (reversed) filled.min.y = track.max().y - filled.size.y;
            } else {
                filled.size.x *= fraction;
                if (reversed) filled.min.x = track.max().x - filled.size.x;
            }
            const bool live = slider->interactable && !dimmed;
            const float shade = live ? 1.0f : kDisabledShade;
            if (fraction > 0) AddShape(track, filled, Shaded(kSliderFill, shade), UiShape::Pill, 0);
            const float diameter = across * 1.3f;
            // The knob's centre lies on the moving end of the filled part, which for a reversed
            // slider is its lower or left edge.
            engine::Vector2 centre = whole.center();
            if (vertical) {
                centre.y = reversed ? filled.min.y : filled.max().y;
            } else {
                centre.x = reversed ? filled.min.x : filled.max().x;
            }
            const engine::Rect knob{{centre.x - diameter / 2, centre.y - diameter / 2},
                                    {diameter, diameter}};
            AddShape(knob, knob, Shaded(kSliderHandle, shade), UiShape::Knob,
                     std::max(3 * style.unit, 1.0f));
        }
    }

    // A turned element turns what it draws itself about its pivot; its children keep their own
    // placement.
    if (vertices_.size() > ownFirst) {
        const auto* placed = object.GetComponent<engine::RectTransform>();
        if (placed && placed->rotation != 0) {
            const engine::Rect& whole = area();
            // The pivot is a fraction of the rectangle, so (0.5, 0.5) turns the element about its
            // centre.
            Turn(ownFirst,
                 {whole.min.x + whole.size.x * placed->pivot.x,
                  whole.min.y + whole.size.y * placed->pivot.y},
                 placed->rotation);
        }
    }

    // A scroll view shows its content only inside its view.
    const bool clips = scroll != nullptr;
    if (clips) {
        const engine::RectTransform* view = scroll->viewport.Get();
        // Without a viewport the scroll view's own rectangle is the clip.
        PushClip(view ? PixelRect(view->object(), style) : area());
    }
    for (const engine::Object* child : object.children()) Visit(*child, style);
    // Has to match the push above, or the siblings drawn next would be cut by this view too.
    if (clips) clips_.pop_back();

    // Drawn after the children and outside this object's own clip; the clips of enclosing scroll
    // views still cut it.
    if (&object == state_.focused) {
        // Around the control rather than on it, so its caption stays readable.
        const float thickness = std::max(4 * style.unit, 2.0f);
        const engine::Rect& inner = area();
        float margin = thickness * 1.5f;
        // A slider's knob stands out of its rectangle (see above): the frame goes round it.
        if (object.GetComponent<engine::Slider>()) {
            // At the ends of the track the knob's centre is 0.2 of the thickness inside the
            // rectangle and its radius is 0.65 of it, so it stands out by 0.45: 18 pixels on a
            // slider 40 thick.
            margin += std::min(inner.size.x, inner.size.y) * 0.45f;
        }
        const engine::Rect frame{{inner.min.x - margin, inner.min.y - margin},
                                 {inner.size.x + 2 * margin, inner.size.y + 2 * margin}};
        AddShape(frame, frame, kFocusFrame, UiShape::Frame, thickness);
    }
}

// Turns every vertex from `first` to the end of the list, anticlockwise for positive degrees as y
// goes up: at 90 degrees a point 1 to the right of the pivot ends 1 above it. Texture coordinates
// stay, so the drawing turns with its quad.
void UiDrawList::Turn(std::size_t first, engine::Vector2 pivot, float degrees) {
    const float radians = degrees * engine::kDegreesToRadians;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    for (std::size_t i = first; i < vertices_.size(); ++i) {
        UiVertex& vertex = vertices_[i];
        const float x = vertex.x - pivot.x;
        const float y = vertex.y - pivot.y;
        vertex.x = pivot.x + c * x - s * y;
        vertex.y = pivot.y + s * x + c * y;
    }
}

void UiDrawList::PushClip(engine::Rect clip) {
    // A new clip is narrowed by the one around it, so the last entry alone is enough for AddQuad.
    clips_.push_back(clips_.empty() ? clip : Intersect(clips_.back(), clip));
}

void UiDrawList::AddShape(engine::Rect rect, engine::Rect visible, engine::Color color,
                          UiShape shape, float param) {
    if (!Usable(rect) || !Usable(visible)) return;
    // Where the visible part lies within the whole, from 0 to 1: the left quarter gives u from 0
    // to 0.25. The whole's size goes along with it, so the shape keeps its full proportions when
    // cut.
    const engine::Rect uv{
        {(visible.min.x - rect.min.x) / rect.size.x, (visible.min.y - rect.min.y) / rect.size.y},
        {visible.size.x / rect.size.x, visible.size.y / rect.size.y}};
    AddQuad(visible, uv, color, rect.size, shape, param, -1);
}

void UiDrawList::AddPicture(engine::Rect rect, engine::Rect visible, engine::Color color,
                            const engine::Picture& picture, std::string_view name) {
    // AddShape takes no picture, so it travels to AddQuad in these members. They are reset
    // afterwards so that later batches don't carry its name.
    pendingPicture_ = &picture;
    pendingPictureName_ = name;
    AddShape(rect, visible, color, UiShape::Picture, 0);
    pendingPicture_ = nullptr;
    pendingPictureName_ = {};
}

// Adds one quad, joining the last batch if clip, picture and glyph page allow. A quad partly
// outside the clip is added whole, with the clip recorded in its batch. `page` is -1 for anything
// but glyphs.
void UiDrawList::AddQuad(engine::Rect pixels, engine::Rect uv, engine::Color color,
                         engine::Vector2 size, UiShape shape, float param, int page) {
    const bool clipped = !clips_.empty();
    const engine::Rect clip = clipped ? clips_.back() : engine::Rect{};
    if (clipped && (clip.size.x <= 0 || clip.size.y <= 0)) return;
    UiBatch* batch = batches_.empty() ? nullptr : &batches_.back();
    // A page of -1 fits any batch, and a batch without a page takes that of its first glyph below.
    // A shape, a glyph of page 0 and another shape can so share a batch, while a glyph of page 1
    // starts a new one.
    const bool pageFits = page < 0 || !batch || batch->page < 0 || batch->page == page;
    // Quads of a picture share a batch only with quads of the same picture.
    const engine::Picture* picture = shape == UiShape::Picture ? pendingPicture_ : nullptr;
    const bool pictureFits = batch && batch->picture == picture;
    if (!batch || !pageFits || !pictureFits || batch->clipped != clipped ||
        (clipped && !(batch->clip == clip))) {
        batches_.push_back({-1, picture, pendingPictureName_, vertices_.size(), 0, clipped, clip});
        // Taken afresh, since push_back may have moved the batches.
        batch = &batches_.back();
    }
    if (page >= 0) batch->page = page;

    const auto corner = [&](float fx, float fy) {
        UiVertex vertex;
        vertex.x = pixels.min.x + pixels.size.x * fx;
        vertex.y = pixels.min.y + pixels.size.y * fy;
        vertex.u = uv.min.x + uv.size.x * fx;
        vertex.v = uv.min.y + uv.size.y * fy;
        vertex.r = color.r;
        vertex.g = color.g;
        vertex.b = color.b;
        vertex.a = color.a;
        vertex.width = size.x;
        vertex.height = size.y;
        vertex.param = param;
        vertex.shape = static_cast<std::int32_t>(shape);
        vertices_.push_back(vertex);
    };
    // Two triangles sharing the diagonal from lower left to upper right, both anticlockwise with y
    // up.
    corner(0, 0);
    corner(1, 0);
    corner(1, 1);
    corner(0, 0);
    corner(1, 1);
    corner(0, 1);
    // Vertices are only ever appended, so a batch's range stays unbroken from its first vertex on.
    batch->count += 6;
}

}  // namespace render
