#include "render/renderer.h"

#include <epoxy/gl.h>

#include <string>

#include "engine/log.h"
#include "engine/runtime.h"
#include "render/gl_frame_target.h"
#include "render/gl_mesh_cache.h"
#include "render/gl_ui_pass.h"
#include "render/gl_world_pass.h"
#include "render/text_atlas.h"
#include "render/ui_draw_list.h"
#include "render/world_draw_list.h"

namespace render {

namespace {

// What the screen shows where no camera draws: near black, a little green like the menus.
constexpr float kEmpty[4] = {0.05f, 0.06f, 0.05f, 1};

std::string GlString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "?";
}

}  // namespace

struct Renderer::Impl {
    explicit Impl(const RendererOptions& options)
        : atlas(options.fontFile, options.boldFontFile), ui(atlas) {}

    TextAtlas atlas;
    UiDrawList ui;
    WorldDrawList world;
    GlMeshCache meshes;
    GlWorldPass worldPass;
    GlUiPass uiPass;
    GlFrameTarget target;
    bool errorsChecked = false;
};

engine::Result<std::unique_ptr<Renderer>> Renderer::Create(RendererOptions options) {
    // Without a current context GL reports no version at all, which reads as 0.
    if (epoxy_gl_version() < 33) {
        return engine::Failure{
            "the renderer needs a current OpenGL 3.3 core context: open the window first"};
    }
    engine::LogInfo("OpenGL " + GlString(GL_VERSION) + " on " + GlString(GL_RENDERER));
    return std::unique_ptr<Renderer>(new Renderer(options));
}

Renderer::Renderer(const RendererOptions& options) : impl_(std::make_unique<Impl>(options)) {}

Renderer::~Renderer() = default;

void Renderer::Draw(engine::Runtime& runtime, int widthPixels, int heightPixels,
                    const InterfaceState& state) {
    if (widthPixels <= 0 || heightPixels <= 0) return;
    Impl& r = *impl_;
    if (!r.target.Bind(widthPixels, heightPixels)) return;

    // State the passes rely on but the platform half may have changed.
    glDisable(GL_FRAMEBUFFER_SRGB);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glViewport(0, 0, widthPixels, heightPixels);
    glClearColor(kEmpty[0], kEmpty[1], kEmpty[2], kEmpty[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    // The world under the interface: each camera's view in depth order.
    r.world.Build(runtime, widthPixels, heightPixels);
    r.worldPass.Draw(r.world, r.meshes);
    // After drawing, so that only meshes nothing drew this frame are let go.
    r.meshes.DropUnused();

    r.ui.Build(runtime, widthPixels, heightPixels, state);
    r.uiPass.Draw(r.ui, r.atlas, widthPixels, heightPixels);

    r.target.Present();

    // Once: a fault in our GL use shows in the first frame, and checking every frame stalls.
    if (!r.errorsChecked) {
        r.errorsChecked = true;
        for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
            engine::LogError("OpenGL error " + std::to_string(error) + " in the first frame");
        }
    }
}

std::vector<std::uint8_t> Renderer::ReadPixels(int widthPixels, int heightPixels) const {
    return impl_->target.Read(widthPixels, heightPixels);
}

}  // namespace render
