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

GLint AttachmentValue(GLenum attachment, GLenum what) {
    GLint value = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, what, &value);
    return value;
}

// What the window's own framebuffer can take of a frame, drawn there as the offscreen target
// would draw it: colour of 8 bits a channel, double buffered (a frame shows only once whole),
// not multisampled; and for frames with a camera, depth and stencil of 24 and 8 bits.
struct WindowFramebuffer {
    bool colour = false;
    bool depthStencil = false;
};

WindowFramebuffer InspectWindowFramebuffer() {
    WindowFramebuffer window;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLboolean doubled = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubled);
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    if (!doubled || samples != 0 ||
        AttachmentValue(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE) == GL_NONE) {
        return window;
    }
    window.colour = AttachmentValue(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE) == 8 &&
                    AttachmentValue(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE) == 8 &&
                    AttachmentValue(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE) == 8;
    // Sizes may be asked only of attachments that are there.
    const auto bits = [](GLenum attachment, GLenum size) {
        if (AttachmentValue(attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE) == GL_NONE) return 0;
        return AttachmentValue(attachment, size);
    };
    window.depthStencil = window.colour &&
                          bits(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE) == 24 &&
                          bits(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE) == 8;
    return window;
}

}  // namespace

struct Renderer::Impl {
    explicit Impl(const RendererOptions& options)
        : atlas(options.fontFile, options.boldFontFile),
          ui(atlas),
          window(InspectWindowFramebuffer()) {}

    // The prepared frame into the bound framebuffer, of the given size.
    void Render(int width, int height);

    TextAtlas atlas;
    UiDrawList ui;
    WorldDrawList world;
    GlMeshCache meshes;
    GlWorldPass worldPass;
    GlUiPass uiPass;
    // Where frames go that the window's framebuffer can't take, and where ReadPixels draws the
    // last frame again when it went to the window, whose back buffer is undefined after a swap.
    GlFrameTarget target;
    WindowFramebuffer window;
    int width = 0, height = 0;  // the last frame's
    bool targetHoldsFrame = false;
    bool errorsChecked = false;
};

void Renderer::Impl::Render(int widthPixels, int heightPixels) {
    // State the passes rely on but the platform half may have changed.
    glDisable(GL_FRAMEBUFFER_SRGB);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glViewport(0, 0, widthPixels, heightPixels);
    // Only the colour, and only where no camera draws: each view clears its own depth and
    // stencil, which nothing else reads.
    if (!worldPass.CoversWhole(widthPixels, heightPixels)) {
        glClearColor(kEmpty[0], kEmpty[1], kEmpty[2], kEmpty[3]);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The world under the interface: each camera's view in depth order.
    worldPass.Render();
    uiPass.Draw(ui, atlas, widthPixels, heightPixels);
}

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
    r.world.Build(runtime, widthPixels, heightPixels);
    r.worldPass.Prepare(r.world, r.meshes);
    r.ui.Build(runtime, widthPixels, heightPixels, state);

    // Straight into the window when it can take the frame, saving a copy of every pixel.
    const bool direct = r.worldPass.hasViews() ? r.window.depthStencil : r.window.colour;
    if (direct) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else if (!r.target.Bind(widthPixels, heightPixels)) {
        return;
    }
    r.Render(widthPixels, heightPixels);
    r.worldPass.DrawNextShadowMap();
    // After drawing, so that only meshes nothing drew this frame are let go.
    r.meshes.DropUnused();
    r.width = widthPixels;
    r.height = heightPixels;
    r.targetHoldsFrame = !direct;
    if (direct) {
        glViewport(0, 0, widthPixels, heightPixels);
    } else {
        r.target.Present();
    }

    // Once: a fault in our GL use shows in the first frame, and checking every frame stalls.
    if (!r.errorsChecked) {
        r.errorsChecked = true;
        for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
            engine::LogError("OpenGL error " + std::to_string(error) + " in the first frame");
        }
    }
}

std::vector<std::uint8_t> Renderer::ReadPixels(int widthPixels, int heightPixels) const {
    Impl& r = *impl_;
    if (!r.targetHoldsFrame && r.width > 0 && r.target.Bind(r.width, r.height)) {
        // The frame went to the window: drawn again from what Draw prepared, the same commands
        // into buffers of the same formats, so the pixels are the ones shown. The world's meshes
        // are still those Draw uploaded: they are let go only by the next Draw.
        r.Render(r.width, r.height);
        r.targetHoldsFrame = true;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, r.width, r.height);
    }
    return r.target.Read(widthPixels, heightPixels);
}

}  // namespace render
