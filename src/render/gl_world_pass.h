// Private to the renderer: draws the views of a WorldDrawList with OpenGL.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "render/gl_mesh_cache.h"
#include "render/gl_program.h"
#include "render/world_draw_list.h"

namespace render {

class GlWorldPass {
  public:
    // Makes the instance buffer; needs the current context. The programs and the shadow map are
    // made when the first frame with a view (and with shadow casters) needs them.
    GlWorldPass();
    ~GlWorldPass();
    GlWorldPass(const GlWorldPass&) = delete;
    GlWorldPass& operator=(const GlWorldPass&) = delete;

    // Culls `list`'s views, gathers what each draws and uploads it, uploading meshes that are
    // new to `meshes`: everything Render needs. What it keeps refers to `meshes`' entries, which
    // stay until their next DropUnused.
    void Prepare(WorldDrawList& list, GlMeshCache& meshes);
    // Whether the first view prepared covers the whole drawable (whose every pixel it then draws).
    bool CoversWhole(int widthPixels, int heightPixels) const;
    bool hasViews() const { return !views_.empty(); }
    // Draws what was prepared: the sun's shadow map, then every view in order into the
    // framebuffer bound on entry (which must have depth and stencil, and is bound again on
    // return): each view clears its own rectangle's depth and stencil, draws the opaque items,
    // the sky wherever they left it, the outlines, then the transparent items. Leaves blending,
    // depth test, culling and the scissor test off. May be called again for the same frame, into
    // another framebuffer.
    void Render();

    // What each placed mesh hands its shaders, one per instance: nine RGBA texels of a texture
    // buffer, which the vertex shaders read by instance number.
    struct Instance {
        float model[16];
        float normalMatrix[12];  // three columns, each padded to four
        float color[4];
        float extra[4];  // emissive red, green, blue and the detail amount; or the outline width
    };
    static constexpr int kTexelsPerInstance = 9;

  private:
    // A run of instances of one mesh and winding, drawn in one call.
    struct Run {
        const GlMesh* mesh = nullptr;
        bool mirrored = false;
        std::size_t first = 0, count = 0;
    };
    using RunRange = std::pair<std::size_t, std::size_t>;  // [first, end) of runs_
    // One view as prepared: what Render draws of it.
    struct ViewRecord {
        WorldView view;
        RunRange opaque, transparent, outline;
    };
    void MakePrograms();
    // False when the driver refuses the map.
    bool MakeShadowMap();
    void DrawSky(const WorldView& view);
    // Returns whether there is a map to draw and read (no casters, no map).
    bool PrepareShadow(WorldDrawList& list, GlMeshCache& meshes);
    void DrawShadowMap();
    void Upload();
    // Appends the instances of `indices` to instances_ and their runs to runs_, coloured as
    // themselves or as their outline.
    enum class Look { Shape, Outline };
    void Gather(const WorldDrawList& list, const std::vector<std::uint32_t>& indices,
                GlMeshCache& meshes, Look look);
    // `base` is the program's uniform for the index of a run's first instance.
    void DrawRuns(RunRange range, GLint base);
    void DrawOutlines(const ViewRecord& record);
    // Which way front faces wind on the screen: as the engine builds them, or turned round by a
    // mirroring placement.
    enum class Winding { AsBuilt, Mirrored };
    void SetWinding(Winding winding);

    GlProgram sky_, lit_, outline_, depth_;
    GLint litViewProjection_ = -1, litCamera_ = -1, litBase_ = -1, litWorldToMap_ = -1,
          litShadowOn_ = -1, litNormalBias_ = -1;
    GLint depthWorldToMap_ = -1, depthBase_ = -1;
    GLint skyViewToWorld_ = -1, skyTanHalf_ = -1;
    GLint outlineViewProjection_ = -1, outlineViewport_ = -1, outlineWiden_ = -1, outlineBase_ = -1;
    GLuint emptyVertexArray_ = 0;  // the sky's triangle is made in its vertex shader
    GLuint instanceBuffer_ = 0;
    GLuint instanceTexture_ = 0;        // the buffer seen as a texture
    std::size_t instanceCapacity_ = 0;  // instances the buffer holds; it only grows
    std::size_t instanceLimit_ = 0;     // instances a texture buffer may hold on this driver
    GLuint shadowMap_ = 0, shadowFramebuffer_ = 0;  // 0 when the driver refused them
    bool programsMade_ = false, shadowMapTried_ = false;
    bool mirroredWinding_ = false;
    // The prepared frame, kept from frame to frame so that a steady frame doesn't allocate.
    std::vector<Instance> instances_;
    std::vector<Run> runs_;
    std::vector<ViewRecord> views_;
    RunRange casters_;
    ShadowView shadow_;
    bool shadowed_ = false;
};

}  // namespace render
