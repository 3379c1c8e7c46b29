// Private to the renderer: the offscreen framebuffer every frame is drawn into.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace render {

// Colour (RGBA8) with depth and stencil (24 + 8) of our own, so the frame doesn't depend on how
// the window's framebuffer was made, and the last frame can be read back after the swap.
class GlFrameTarget {
  public:
    GlFrameTarget() = default;
    ~GlFrameTarget();
    GlFrameTarget(const GlFrameTarget&) = delete;
    GlFrameTarget& operator=(const GlFrameTarget&) = delete;

    // Makes (or remakes, when the size changed) the buffers and binds them for drawing.
    // False, with an error logged once, when the driver refuses the framebuffer.
    bool Bind(int width, int height);
    // Copies the frame to the default framebuffer and leaves that bound.
    void Present() const;
    // RGBA rows, top row first; see Renderer::ReadPixels.
    std::vector<std::uint8_t> Read(int width, int height) const;

    int width() const { return width_; }
    int height() const { return height_; }

  private:
    void Free();

    GLuint framebuffer_ = 0, colour_ = 0, depthStencil_ = 0;
    int width_ = 0, height_ = 0;
    bool reported_ = false;
};

}  // namespace render
