#pragma once
// The OpenGL half of the desktop front-end: draws the engine's scene and interface model. The
// platform half (window, GL context, events) owns the context and calls Draw once per frame
// after stepping the engine, then swaps.
//
// Contract with the platform half:
// - An OpenGL 3.3 core context (or newer) is current on the calling thread for the renderer's
//   whole life, its destruction included; libepoxy resolves the entry points.
// - The frame is drawn straight into the default framebuffer when that can take it as the
//   renderer's own buffers would: double buffered, not multisampled, 8 bits a colour channel,
//   and for frames with a camera 24 bits of depth and 8 of stencil (render/sdl_window.h asks
//   for them). Otherwise it is drawn offscreen (colour, depth and stencil of the renderer's
//   own) and copied to the default framebuffer at the end of Draw, so a window without depth
//   or stencil still shows it. Colours are written as given (no sRGB conversion).
// - Draw leaves the default framebuffer bound with the viewport covering it; other GL state it
//   touches is its own business, so callers that draw after it set what they need.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/result.h"
#include "render/frame_state.h"

namespace engine {
class Runtime;
}

namespace render {

struct RendererOptions {
    std::filesystem::path fontFile;      // the default font of interface texts
    std::filesystem::path boldFontFile;  // texts whose font name contains "bold"
};

class Renderer {
  public:
    // Fails, saying so, unless an OpenGL 3.3 core context (or newer) is current on the calling
    // thread: the platform half opens one first (render/sdl_window.h). Missing fonts are only
    // logged; texts then draw nothing.
    static engine::Result<std::unique_ptr<Renderer>> Create(RendererOptions options);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws one frame of everything loaded: each enabled camera by depth (with its viewport rect,
    // e.g. the minimap corner) showing MeshRenderers with their materials, a directional light,
    // fog and a sky; outlines (outline_kit::Outline enabled on an object → its meshes outlined);
    // then every canvas's interface on top (images with sprite name/colour/fill amount, texts,
    // sliders with their fill and handle, buttons), in canvas sort order and hierarchy order.
    // The size is the drawable's in pixels; the engine's screen size should be the same (the
    // interface is stretched to the drawable where it is not).
    // `state` says what the interface shows beyond the engine's model: the gamepad's focus,
    // whether the on-screen controls are in use.
    void Draw(engine::Runtime& runtime, int widthPixels, int heightPixels,
              const InterfaceState& state = {});
    // The last drawn frame as RGBA rows, top row first: valid after Draw, also after the swap.
    // A size other than the last frame's reads the overlapping part, the rest left black. A
    // frame that went straight to the window is drawn again offscreen for the read (the back
    // buffer is undefined after a swap), from what Draw gathered: the frame costs no copy, the
    // screenshot costs a second drawing.
    std::vector<std::uint8_t> ReadPixels(int widthPixels, int heightPixels) const;

  private:
    explicit Renderer(const RendererOptions& options);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Writes RGBA pixels (top row first) as a PNG. Fails, saying what was wrong: pixels that don't
// make the size given, or a file that can't be written.
engine::Status WritePng(const std::filesystem::path& file, int width, int height,
                        const std::vector<std::uint8_t>& rgba);

}  // namespace render
