/*
 * Draws each frame offscreen, then copies it to the window's framebuffer and can hand its pixels
 * to the CPU. Bind comes first and readies buffers of the wanted size, the frame is drawn, and
 * Present blits it out and leaves the default framebuffer bound. Read may follow Present, because
 * the blit leaves the offscreen copy intact. The stored size is that of the last successful Bind,
 * and both Present and Read work from it.
 */
#include "render/gl_frame_target.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/log.h"

namespace render {

GlFrameTarget::~GlFrameTarget() {
    Free();
}

// Zeroing the names and the size makes a second call harmless and forces the next Bind to build
// afresh.
void GlFrameTarget::Free() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depthStencil_) glDeleteRenderbuffers(1, &depthStencil_);
    framebuffer_ = colour_ = depthStencil_ = 0;
    width_ = height_ = 0;
}

bool GlFrameTarget::Bind(int width, int height) {
    if (framebuffer_ && width == width_ && height == height_) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        return true;
    }
    Free();
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depthStencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    // One renderbuffer serves both depth and stencil through the combined attachment point,
    // matching its packed format.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              depthStencil_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        if (!reported_) {
            engine::LogError("The frame's framebuffer of " + std::to_string(width) + "x" +
                             std::to_string(height) + " is incomplete (status " +
                             std::to_string(status) + "): nothing is drawn");
        }
        // Set for the object's life: Bind tries again on each call after a failure, but the log
        // gets one line.
        reported_ = true;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        Free();
        return false;
    }
    // Recorded only once the framebuffer is complete, so after a failure the size stays 0 and Read
    // returns plain black.
    width_ = width;
    height_ = height;
    return true;
}

void GlFrameTarget::Present() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Both rectangles have the same size, so pixels are copied one to one without scaling.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
}

std::vector<std::uint8_t> GlFrameTarget::Read(int width, int height) const {
    if (width <= 0 || height <= 0) return {};
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> rgba(rowBytes * static_cast<std::size_t>(height), 0);
    // Black and opaque where the last frame doesn't reach.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    // Only the overlap is read. With a last frame of 800x600 and a request for 1000x500, 800x500
    // pixels are copied and the right 200 columns stay black.
    const int readWidth = std::min(width, width_);
    const int readHeight = std::min(height, height_);
    if (!framebuffer_ || readWidth <= 0 || readHeight <= 0) return rgba;

    std::vector<std::uint8_t> rows(static_cast<std::size_t>(readWidth) * 4 *
                                   static_cast<std::size_t>(readHeight));
    // The caller's read binding is saved here and put back after the read, so Read can be called
    // between other GL work.
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The top rows of the frame, which GL counts from the bottom.
    glReadPixels(0, height_ - readHeight, readWidth, readHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                 rows.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    const auto readRow = static_cast<std::size_t>(readWidth) * 4;
    for (int row = 0; row < readHeight; ++row) {
        // Flips the rows. With a 600-high frame and 500 rows wanted, reading starts at GL row 100,
        // and output row 0 takes row 499 of the block, which is GL row 599, the top.
        const std::uint8_t* from =
            rows.data() + static_cast<std::size_t>(readHeight - 1 - row) * readRow;
        std::memcpy(rgba.data() + static_cast<std::size_t>(row) * rowBytes, from, readRow);
    }
    return rgba;
}

}  // namespace render
