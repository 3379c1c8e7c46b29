// Private to the renderer: draws a UiDrawList with OpenGL.
#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "render/gl_program.h"
#include "render/text_atlas.h"
#include "render/ui_draw_list.h"

namespace render {

class GlUiPass {
  public:
    // Compiles the program and makes the vertex buffer; needs the current context.
    GlUiPass();
    ~GlUiPass();
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;

    // Draws the list over the whole bound framebuffer of the given size, blending, without depth.
    // Atlas pages that changed since the last call are uploaded first.
    void Draw(const UiDrawList& list, const TextAtlas& atlas, int widthPixels, int heightPixels);

  private:
    void SyncAtlas(const TextAtlas& atlas);

    struct Page {
        GLuint texture = 0;
        unsigned version = 0;
    };
    GlProgram program_;
    GLint screen_ = -1;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    std::size_t capacity_ = 0;  // vertices the buffer holds; it only grows
    std::vector<Page> pages_;
};

}  // namespace render
