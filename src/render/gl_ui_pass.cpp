/*
 * Draws the interface's quads over the finished frame, in the order the list holds them. Draw
 * first brings the glyph pages on the GPU up to date and uploads all the vertices, then walks the
 * batches: each sets its texture and clip rectangle and is cut into runs of quads that share a
 * program and a blending mode. Programs and picture textures are made when a batch first needs
 * them and kept until the pass is destroyed. Draw tracks the bound page, program, blending and
 * scissor in local variables, so any new OpenGL call in its loop must keep those in step.
 */
#include "render/gl_ui_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace render {

namespace {

// Positions are in pixels with y running up from the bottom-left corner. On a screen of 800 by
// 600, (400, 300) lands at the centre, (0, 0) in clip space, and (800, 600) at the top-right
// corner, (1, 1). aShape carries the quad's width and height and one number whose meaning depends
// on the shape.
const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aShape;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec3 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Every shape but glyphs is a distance field in pixels around the quad's centre, so edges are
// smooth at any size. Each shape gets a program of its own (KIND, numbered as UiShape numbers
// them): a software rasterizer runs every branch of a shader on every pixel, so one program for
// all shapes would cost each plain rectangle the dearest shape's arithmetic.
const char* const kFragmentHead = "#version 330 core\n";
// Distances are negative inside a shape. Cover turns one into coverage over a ramp one pixel wide:
// -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0. The third shape number is a corner radius in kind 2,
// a rim's width in kind 5 and a line's thickness in kind 15, which insets its box by half of it so
// that the frame stays inside the quad. Kinds 9 to 13 return early, because they lay a second
// colour over their background with Over and so set the final alpha themselves.
const char* const kFragment = R"(
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColor;
in vec3 vShape;
out vec4 fragColor;

float Cover(float d) { return clamp(0.5 - d, 0.0, 1.0); }
float Box(vec2 p, vec2 extent, float r) {
    r = min(r, min(extent.x, extent.y));
    vec2 q = abs(p) - extent + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float Segment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a;
    vec2 ba = b - a;
    return length(pa - ba * clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0));
}
float Ellipse(vec2 p, vec2 radii) {
    return (length(p / radii) - 1.0) * min(radii.x, radii.y);
}
vec2 Turn(vec2 p, float angle) {
    float c = cos(angle);
    float s = sin(angle);
    return vec2(c * p.x + s * p.y, c * p.y - s * p.x);
}
// `ink` with coverage `a` laid over `under` (straight, not premultiplied, alpha).
vec4 Over(vec4 under, vec3 ink, float a) {
    float alpha = a + under.a * (1.0 - a);
    if (alpha <= 0.0) return vec4(ink, 0.0);
    return vec4((ink * a + under.rgb * under.a * (1.0 - a)) / alpha, alpha);
}

void main() {
#if KIND == 0
    fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
#elif KIND == 1
    fragColor = vColor;
#elif KIND == 16
    // Pictures are stored top row first; v runs up the quad.
    fragColor = vColor * texture(uAtlas, vec2(vUv.x, 1.0 - vUv.y));
#else
    vec2 size = vShape.xy;
    vec2 extent = size * 0.5;
    vec2 p = (vUv - 0.5) * size;
    float param = vShape.z;
    float m = min(extent.x, extent.y);
    vec4 c = vColor;
    float a = 1.0;
#if KIND == 2
    a = Cover(Box(p, extent, param));
#elif KIND == 3
    a = Cover(Box(p, extent, m));
#elif KIND == 4
    a = Cover(length(p) - m);
#elif KIND == 5
    float d = length(p) - m;
    a = Cover(d);
    c.rgb = mix(c.rgb * 0.62, c.rgb, Cover(d + param));
#elif KIND == 6
    float d = length(p) - m;
    a = max(Cover(abs(d + param * 0.5) - param * 0.5), Cover(d) * 0.35);
#elif KIND == 7
    float r = length(p);
    a = Cover(r - m);
    c.rgb = mix(c.rgb, c.rgb * 0.68, Cover(abs(r - m * 0.72) - max(m * 0.05, 0.75)));
    c.rgb = mix(c.rgb, vec3(1.0), 0.45 * Cover(length(p - vec2(-0.32, 0.32) * m) - m * 0.16));
#elif KIND == 8
    float t = param * 0.5;
    vec2 q = abs(p);
    float ring = abs(length(p) - m * 0.45) - t;
    float across = Box(q - vec2(m * 0.76, 0.0), vec2(m * 0.2, t), 0.0);
    float up = Box(q - vec2(0.0, m * 0.76), vec2(t, m * 0.2), 0.0);
    float centre = length(p) - t * 1.3;
    a = Cover(min(min(ring, centre), min(across, up)));
#elif KIND >= 9 && KIND <= 11
    float d = length(p) - m;
    float t = param * 0.5;
    float icon;
#if KIND == 9
    icon = min(abs(length(p) - m * 0.42) - t, length(p) - m * 0.13);
#else
    vec2 q = vec2(abs(p.x), KIND == 10 ? p.y : -p.y);
    icon = min(Segment(q, vec2(0.0, m * 0.28), vec2(m * 0.38, -m * 0.1)),
               Segment(q, vec2(0.0, -m * 0.02), vec2(m * 0.38, -m * 0.4))) - t;
#endif
    float rim = abs(d + t) - t;
    float ink = Cover(min(icon, rim)) * 0.85 * clamp(c.a * 3.0, 0.0, 1.0);
    fragColor = Over(vec4(c.rgb, c.a * Cover(d)), vec3(1.0), ink);
    return;
#elif KIND == 12
    float s = m;
    float body = Box(p - vec2(0.0, -0.14 * s), vec2(0.3 * s, 0.22 * s), 0.06 * s);
    vec2 k = p - vec2(0.0, 0.12 * s);
    float shackle = k.y > 0.0 ? abs(length(k) - 0.19 * s) - 0.055 * s
                              : Box(vec2(abs(k.x) - 0.19 * s, k.y + 0.08 * s),
                                    vec2(0.055 * s, 0.08 * s), 0.0);
    float keyhole = length(p - vec2(0.0, -0.12 * s)) - 0.06 * s;
    float ink = Cover(min(body, shackle)) * (1.0 - Cover(keyhole)) * 0.9;
    fragColor = Over(vec4(c.rgb, c.a * Cover(Box(p, extent, param))), vec3(0.92), ink);
    return;
#elif KIND == 13
    float u = min(size.x / 3.0, size.y / 2.1);
    float body = Ellipse(p - vec2(-0.1 * u, 0.05 * u), vec2(0.85 * u, 0.38 * u));
    float neck = Segment(p, vec2(0.5 * u, 0.15 * u), vec2(0.9 * u, 0.55 * u)) - 0.15 * u;
    float head = Ellipse(p - vec2(1.02 * u, 0.58 * u), vec2(0.26 * u, 0.17 * u));
    float ear = Segment(p, vec2(0.9 * u, 0.66 * u), vec2(0.82 * u, 0.86 * u)) - 0.05 * u;
    float tail = Segment(p, vec2(-0.9 * u, 0.22 * u), vec2(-1.08 * u, 0.0)) - 0.06 * u;
    float legs = 1e9;
    for (int i = 0; i < 4; ++i) {
        float x = (i == 0 ? -0.72 : i == 1 ? -0.46 : i == 2 ? 0.32 : 0.56) * u;
        legs = min(legs, Box(p - vec2(x, -0.5 * u), vec2(0.065 * u, 0.38 * u), 0.03 * u));
    }
    float shape = min(min(min(body, neck), min(head, ear)), min(tail, legs));
    float ink = Cover(shape) * 0.9;
    fragColor = Over(vec4(c.rgb, c.a * Cover(Box(p, extent, param))), vec3(0.24, 0.17, 0.11),
                     ink * c.a);
    return;
#elif KIND == 14
    float u = min(size.x / 5.2, size.y / 2.0);
    float stock = Box(Turn(p - vec2(-1.95 * u, -0.12 * u), 0.12), vec2(0.58 * u, 0.24 * u),
                      0.1 * u);
    float grip = Box(Turn(p - vec2(-1.22 * u, -0.34 * u), 0.35), vec2(0.12 * u, 0.3 * u),
                     0.05 * u);
    float receiver = Box(p - vec2(-0.45 * u, 0.02 * u), vec2(0.8 * u, 0.19 * u), 0.05 * u);
    float forend = Box(p - vec2(0.8 * u, -0.03 * u), vec2(0.55 * u, 0.13 * u), 0.06 * u);
    float barrel = Box(p - vec2(1.75 * u, 0.05 * u), vec2(0.75 * u, 0.05 * u), 0.02 * u);
    float scope = Box(p - vec2(-0.35 * u, 0.42 * u), vec2(0.62 * u, 0.11 * u), 0.11 * u);
    float mounts = Box(vec2(abs(p.x + 0.35 * u) - 0.3 * u, p.y - 0.27 * u),
                       vec2(0.05 * u, 0.08 * u), 0.0);
    float magazine = Box(p - vec2(-0.2 * u, -0.36 * u), vec2(0.12 * u, 0.22 * u), 0.04 * u);
    vec2 g = p - vec2(-0.86 * u, -0.2 * u);
    float guard = g.y < 0.0 ? abs(length(g) - 0.13 * u) - 0.025 * u : 1e9;
    float shape = min(min(min(stock, grip), min(receiver, forend)),
                      min(min(barrel, scope), min(min(mounts, magazine), guard)));
    a = Cover(shape);
    c.rgb *= 0.78 + 0.4 * smoothstep(-0.4 * u, 0.45 * u, p.y);
#elif KIND == 15
    float t = param * 0.5;
    a = Cover(abs(Box(p, extent - t, param * 2.0)) - t);
#elif KIND == 17
    // Apex at the top edge, base across the lower part: the sides' distance is that to their
    // lines, exact near the edges, where it matters.
    vec2 q = vec2(abs(p.x), p.y);
    vec2 side = normalize(vec2(1.6, 1.0));
    a = Cover(max(dot(q - vec2(0.0, m), side), -p.y - 0.6 * m));
#endif
    fragColor = vec4(c.rgb, c.a * a);
#endif
}
)";

// Rests on Arrow having the highest number of the shapes. The KIND branches in the shader are
// matched to the numbers by hand, so a shape that is added or moved needs its branch changed too.
static_assert(GlUiPass::kShapes == static_cast<std::size_t>(UiShape::Arrow) + 1);

// The program a quad of `shape` draws with: shapes the shaders don't know draw as rectangles, as
// they did when one program drew them all.
std::size_t ProgramOf(std::int32_t shape) {
    // The result indexes programs_, so it must stay below kShapes: 17 passes through, while 18 and
    // -1 both become the rectangle.
    return shape >= 0 && static_cast<std::size_t>(shape) < GlUiPass::kShapes
               ? static_cast<std::size_t>(shape)
               : static_cast<std::size_t>(UiShape::Rect);
}

// A new texture, bound, sampled linearly and clamped at its edges.
GLuint NewLinearTexture() {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // OpenGL's default minifying filter reads mipmaps, and a texture without them would then be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace

GlUiPass::GlUiPass() {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindVertexArray(vertexArray_);
    // The attribute pointers set below record the buffer bound at that moment, so it must be bound
    // first. Draw may later give the same buffer new storage without setting them again.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const auto floats = [](GLuint index, GLint count, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<const void*>(offset));
    };
    // Each group is named by its first field and reads on from there, so the floats of a group
    // must lie side by side in UiVertex: the colour takes four, starting at r. The shape number
    // isn't an attribute; it only chooses the program.
    floats(0, 2, offsetof(UiVertex, x));
    floats(1, 2, offsetof(UiVertex, u));
    floats(2, 4, offsetof(UiVertex, r));
    floats(3, 3, offsetof(UiVertex, width));
    glBindVertexArray(0);
}

GlUiPass::ShapeProgram* GlUiPass::ProgramFor(std::size_t kind) {
    ShapeProgram& shape = programs_[kind];
    // Marked as tried before the build, so a shape that fails costs one compile and one logged
    // message rather than one of each every frame.
    if (!shape.tried) {
        // Made on first use: a screen compiles only the shapes it shows, and the first frame
        // comes sooner.
        shape.tried = true;
        // GLSL wants #version ahead of everything else, so the define goes between the head and
        // the shared body.
        const std::string define = "#define KIND " + std::to_string(kind) + "\n";
        const std::string name = "interface shape " + std::to_string(kind);
        if (shape.program.Build(name.c_str(), {kVertex},
                                {kFragmentHead, define.c_str(), kFragment})) {
            // glUniform1i acts on the program in use. This switches programs behind Draw's back,
            // but the shape returned is then new to Draw, which differs from the one it remembers
            // and so gets its own Use.
            shape.program.Use();
            shape.screen = shape.program.Uniform("uScreen");
            glUniform1i(shape.program.Uniform("uAtlas"), 0);
        }
    }
    // Points into a fixed array, so the address stays the same for the life of the pass and Draw
    // can compare shapes by it.
    return shape.program.valid() ? &shape : nullptr;
}

GlUiPass::~GlUiPass() {
    for (const Page& page : pages_) glDeleteTextures(1, &page.texture);
    for (const auto& entry : pictures_) glDeleteTextures(1, &entry.second.texture);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

void GlUiPass::SyncAtlas(const TextAtlas& atlas) {
    const auto& pages = atlas.pages();
    // Glyph pages hold one byte a pixel with no padding. At the default alignment of 4, a page 510
    // wide would be read as if its rows were 512 bytes, and the glyphs would slant.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // pages_ mirrors the atlas by index, which relies on the atlas only adding pages at the
        // end. As i climbs in order, a new page is met exactly when i equals the count held so
        // far.
        if (i == pages_.size()) {
            Page page;
            // Linear, for glyphs drawn scaled; unscaled ones sit texel on pixel anyway.
            page.texture = NewLinearTexture();
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, pages[i].width, pages[i].height, 0, GL_RED,
                         GL_UNSIGNED_BYTE, pages[i].pixels.data());
            page.version = pages[i].version;
            pages_.push_back(page);
            continue;
        }
        if (pages_[i].version == pages[i].version) continue;
        glBindTexture(GL_TEXTURE_2D, pages_[i].texture);
        // Writes into the storage made with the page, so a page must keep its first width and
        // height.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, pages[i].width, pages[i].height, GL_RED,
                        GL_UNSIGNED_BYTE, pages[i].pixels.data());
        pages_[i].version = pages[i].version;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

GLuint GlUiPass::PictureTexture(std::string_view name, const engine::Picture& picture) {
    // The map's transparent comparison finds a string_view without building a string; one is built
    // only for a new name.
    auto found = pictures_.find(name);
    if (found == pictures_.end()) {
        Page page;
        page.texture = NewLinearTexture();
        found = pictures_.emplace(std::string(name), page).first;
    }
    Page& page = found->second;
    glBindTexture(GL_TEXTURE_2D, page.texture);
    // A new entry starts at version 0, so a picture needs some other version to get its first
    // upload. The storage is made afresh each time, since a replacement may differ in size.
    if (page.version != picture.version) {
        // Replaced in the store since it was last uploaded (a newer icon).
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, picture.rgba.data());
        page.version = picture.version;
    }
    return page.texture;
}

void GlUiPass::Draw(const UiDrawList& list, const TextAtlas& atlas, int widthPixels,
                    int heightPixels) {
    // Leaving before SyncAtlas loses nothing: the page versions still differ at the next list that
    // has vertices.
    if (list.vertices().empty()) return;
    SyncAtlas(atlas);

    const auto& vertices = list.vertices();
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Counted in vertices and at least doubled, so a slowly growing interface seldom resizes: from
    // 600, a need of 700 gives 1200, and a need of 3000 gives 3000.
    if (vertices.size() > capacity_) capacity_ = std::max(vertices.size(), capacity_ * 2);
    // Orphaning: the driver hands over fresh storage instead of waiting on the last frame's.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(UiVertex)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)),
                    vertices.data());

    // The viewport may still be that of a single view or of the shadow map from the world pass.
    glViewport(0, 0, widthPixels, heightPixels);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // The framebuffer's alpha stays opaque, so screenshots are too.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The programs' uAtlas is set to unit 0, so the binds below must go there.
    glActiveTexture(GL_TEXTURE0);
    // -2 stands for no known page bound. SyncAtlas may have left any texture bound, so the first
    // batch with a page must bind its own.
    int boundPage = -2;
    bool scissor = false;
    const ShapeProgram* used = nullptr;
    bool blending = false;
    glDisable(GL_BLEND);
    for (const UiBatch& batch : list.batches()) {
        // A batch with a negative page keeps whatever texture is bound, which doesn't matter to
        // shapes other than kinds 0 and 16, the only ones that sample it.
        if (batch.page >= 0 && batch.page != boundPage &&
            static_cast<std::size_t>(batch.page) < pages_.size()) {
            glBindTexture(GL_TEXTURE_2D, pages_[static_cast<std::size_t>(batch.page)].texture);
            boundPage = batch.page;
        }
        // Comes after the page, so the picture wins if a batch names both. Forgetting the bound
        // page makes the next batch of glyphs bind its page again, even if it is the same one.
        if (batch.picture) {
            glBindTexture(GL_TEXTURE_2D, PictureTexture(batch.pictureName, *batch.picture));
            boundPage = -2;
        }
        if (batch.clipped) {
            if (!scissor) glEnable(GL_SCISSOR_TEST);
            scissor = true;
            // Rounded outward, so pixels the clip covers in part are still drawn: from 10.4 to
            // 20.2 across gives x = 10 and a width of 21 - 10 = 11. The scissor's origin is at the
            // bottom left, as the vertices' is.
            const auto x = static_cast<GLint>(std::floor(batch.clip.min.x));
            const auto y = static_cast<GLint>(std::floor(batch.clip.min.y));
            glScissor(x, y, static_cast<GLsizei>(std::ceil(batch.clip.max().x)) - x,
                      static_cast<GLsizei>(std::ceil(batch.clip.max().y)) - y);
        } else if (scissor) {
            glDisable(GL_SCISSOR_TEST);
            scissor = false;
        }
        // Runs of quads of one program and one way of blending, each drawn in one call, in
        // order. An opaque rectangle covers what lies under it exactly as blending would (its
        // alpha is 1), and unblended the rasterizer need not read what it covers.
        const std::size_t end = batch.first + batch.count;
        // Two opaque rectangles followed by two glyphs, 24 vertices, become two draws: 0 to 12
        // without blending and 12 to 24 with it.
        for (std::size_t first = batch.first; first < end;) {
            // The first of a quad's six vertices speaks for all of them, so all six must carry the
            // same shape and, for a rectangle, the same alpha.
            const UiVertex& lead = vertices[first];
            const std::size_t kind = ProgramOf(lead.shape);
            // Other shapes blend even at full alpha, because their edges or glyph texels cover
            // pixels only in part.
            const bool opaque = kind == static_cast<std::size_t>(UiShape::Rect) && lead.a >= 1;
            std::size_t last = first + 6;
            while (last < end && ProgramOf(vertices[last].shape) == kind &&
                   (kind != static_cast<std::size_t>(UiShape::Rect) ||
                    (vertices[last].a >= 1) == opaque)) {
                last += 6;
            }
            // Keeps a batch whose count isn't a multiple of six from running into the next one's
            // vertices.
            last = std::min(last, end);
            const ShapeProgram* shape = ProgramFor(kind);
            if (shape) {
                // Each program holds its own copy of the screen size, which may have changed since
                // the last frame, so it is set at every switch.
                if (shape != used) {
                    shape->program.Use();
                    glUniform2f(shape->screen, static_cast<float>(widthPixels),
                                static_cast<float>(heightPixels));
                    used = shape;
                }
                // Blending should be the reverse of opaque; when the two are equal, the state is
                // wrong and has to flip.
                if (blending == opaque) {
                    blending = !opaque;
                    if (blending) {
                        glEnable(GL_BLEND);
                    } else {
                        glDisable(GL_BLEND);
                    }
                }
                glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first),
                             static_cast<GLsizei>(last - first));
            }
            first = last;
        }
    }
    // A scissor left on would crop later clears and framebuffer copies as well as draws.
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace render
