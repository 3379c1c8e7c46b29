// Private to the renderer: draws the views of a WorldDrawList with OpenGL.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "render/gl_mesh_cache.h"
#include "render/gl_program.h"
#include "render/world_draw_list.h"

namespace render {

class GlWorldPass {
  public:
    // Compiles the programs; needs the current context.
    GlWorldPass();
    ~GlWorldPass();
    GlWorldPass(const GlWorldPass&) = delete;
    GlWorldPass& operator=(const GlWorldPass&) = delete;

    // Draws the sun's shadow map, then every view of `list` in order into the framebuffer bound
    // on entry (which must have depth and stencil, and is bound again on return): each view
    // clears its own rectangle, draws the sky, the opaque items, the outlines, then the
    // transparent items. Leaves blending, depth test, culling and the scissor test off.
    void Draw(WorldDrawList& list, GlMeshCache& meshes);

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
    void DrawSky(const WorldView& view);
    // Returns whether there is a map to read (no casters, no map).
    bool DrawShadowMap(WorldDrawList& list, GlMeshCache& meshes);
    void Upload();
    // Appends the instances of `indices` to instances_ and their runs to `runs`, coloured as
    // themselves or as their outline.
    enum class Look { Shape, Outline };
    void Gather(const WorldDrawList& list, const std::vector<std::uint32_t>& indices,
                GlMeshCache& meshes, Look look, std::vector<Run>& runs);
    // `base` is the program's uniform for the index of a run's first instance.
    void DrawRuns(const std::vector<Run>& runs, GLint base);
    void DrawOutlines(const WorldView& view);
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
    bool mirroredWinding_ = false;
    // Kept from frame to frame so that a steady frame doesn't allocate.
    std::vector<Instance> instances_;
    std::vector<Run> opaqueRuns_, transparentRuns_, outlineRuns_, casterRuns_;
};

}  // namespace render
