// Private to the renderer: draws a UiDrawList with OpenGL.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/picture.h"
#include "render/gl_program.h"
#include "render/text_atlas.h"
#include "render/ui_draw_list.h"

namespace render {

class GlUiPass {
  public:
    // Makes the vertex buffer; needs the current context. Each shape's program is compiled when
    // a list first holds the shape.
    GlUiPass();
    ~GlUiPass();
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;

    // Draws the list over the whole bound framebuffer of the given size, blending, without depth.
    // Atlas pages that changed since the last call are uploaded first.
    void Draw(const UiDrawList& list, const TextAtlas& atlas, int widthPixels, int heightPixels);

    // The shapes with a program of their own, numbered as UiShape numbers them.
    static constexpr std::size_t kShapes = 18;

  private:
    struct ShapeProgram {
        GlProgram program;
        GLint screen = -1;
        bool tried = false;  // built, or failed to build, which is not tried again
    };
    // Null when the shape's program doesn't build; its quads are then left out.
    ShapeProgram* ProgramFor(std::size_t kind);
    void SyncAtlas(const TextAtlas& atlas);

    struct Page {
        GLuint texture = 0;
        std::uint64_t version = 0;
    };
    // The texture of a picture of the engine's store, uploaded when new or replaced, and bound.
    GLuint PictureTexture(std::string_view name, const engine::Picture& picture);
    std::array<ShapeProgram, kShapes> programs_;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    std::size_t capacity_ = 0;  // vertices the buffer holds; it only grows
    std::vector<Page> pages_;
    std::map<std::string, Page, std::less<>> pictures_;  // by sprite name
};

}  // namespace render
