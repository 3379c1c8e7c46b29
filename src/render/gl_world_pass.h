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
    // Draws what was prepared: every view in order into the framebuffer bound on entry (which
    // must have depth and stencil, and is bound again on return): each view clears its own
    // rectangle's depth and stencil, draws the opaque items, the sky wherever they left it, the
    // outlines, then the transparent items. The views read the sun's shadow map of the frame
    // before (only the first of a run of shadowed frames draws its own first), so that the
    // driver need not finish a map before it takes the views. Leaves blending, depth test,
    // culling and the scissor test off. May be called again for the same frame, into another
    // framebuffer; it then reads this frame's map.
    void Render();
    // Once the whole frame is drawn: this frame's shadow map, for the next frame to read, when
    // Render read the last one. Binds the framebuffer bound on entry again.
    void DrawNextShadowMap();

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
        bool broad = false;  // the ground: drawn by the lit program with its detail
        std::size_t first = 0, count = 0;
        // A single instance of a mesh in patches draws only the patches in sight: ranges_
        // [firstRange, firstRange + rangeCount). Otherwise the whole mesh.
        bool inPatches = false;
        std::size_t firstRange = 0, rangeCount = 0;
    };
    // The lit program in two builds: kPlain for objects, kGround with the ground's patches and
    // speckles, which only the ground pays for.
    struct LitProgram {
        GlProgram program;
        GLint viewProjection = -1, camera = -1, base = -1, worldToMap = -1, shadowOn = -1,
              normalBias = -1;
    };
    static constexpr int kPlain = 0, kGround = 1;
    using RunRange = std::pair<std::size_t, std::size_t>;  // [first, end) of runs_
    // One view as prepared: what Render draws of it.
    struct ViewRecord {
        WorldView view;
        RunRange opaque, transparent, outline;
    };
    void MakePrograms();
    // False when the driver refuses the map.
    bool MakeShadowMap(int which);
    void DrawSky(const WorldView& view);
    // Returns whether there is a map to draw and read (no casters, no map).
    bool PrepareShadow(WorldDrawList& list, GlMeshCache& meshes);
    void DrawShadowMap(int which);
    // Before the first view's clear in a shadowed frame: a draw that shows nothing.
    void DrawUnseenFirst(const ViewRecord& record);
    // Tells `lit` (in use) where the map it reads lies.
    void ReadShadowMap(const LitProgram& lit, const ShadowView& shadow);
    void Upload();
    // Appends the instances of `indices` to instances_ and their runs to runs_, coloured as
    // themselves or as their outline.
    enum class Look { Shape, Outline };
    // `clip` is the clip space they are drawn into, for the patches of a mesh in patches.
    void Gather(const WorldDrawList& list, const std::vector<std::uint32_t>& indices,
                GlMeshCache& meshes, Look look, const engine::Matrix4x4& clip);
    // `base` is the program's uniform for the index of a run's first instance.
    void DrawRun(const Run& run, GLint base);
    void DrawRuns(RunRange range, GLint base);
    // Each run by the lit program of its kind, which must both be valid.
    void DrawLitRuns(RunRange range);
    void DrawOutlines(const ViewRecord& record);
    // Which way front faces wind on the screen: as the engine builds them, or turned round by a
    // mirroring placement.
    enum class Winding { AsBuilt, Mirrored };
    void SetWinding(Winding winding);

    bool litValid() const { return lit_[kPlain].program.valid() && lit_[kGround].program.valid(); }
    GlProgram sky_, outline_, depth_;
    LitProgram lit_[2];
    GLint depthWorldToMap_ = -1, depthBase_ = -1;
    GLint skyViewToWorld_ = -1, skyTanHalf_ = -1;
    GLint outlineViewProjection_ = -1, outlineViewport_ = -1, outlineWiden_ = -1, outlineBase_ = -1;
    GLuint emptyVertexArray_ = 0;  // the sky's triangle is made in its vertex shader
    GLuint instanceBuffer_ = 0;
    GLuint instanceTexture_ = 0;        // the buffer seen as a texture
    std::size_t instanceCapacity_ = 0;  // instances the buffer holds; it only grows
    std::size_t instanceLimit_ = 0;     // instances a texture buffer may hold on this driver
    // Two maps in turn: the one the views read and the one drawn for the next frame. Each is 0
    // when the driver refused it.
    GLuint shadowMaps_[2] = {0, 0}, shadowFramebuffers_[2] = {0, 0};
    bool shadowMapTried_[2] = {false, false};
    // The map drawn last and where it lies; whether it is there to read (false after a frame
    // without shadows, whose casters may be gone).
    int latestMap_ = 0;
    ShadowView latestShadow_;
    bool latestDrawn_ = false;
    bool renderedThisFrame_ = false;
    bool mapDueAfter_ = false;
    bool programsMade_ = false;
    bool mirroredWinding_ = false;
    // The prepared frame, kept from frame to frame so that a steady frame doesn't allocate.
    std::vector<Instance> instances_;
    std::vector<Run> runs_;
    std::vector<IndexRange> ranges_;
    std::vector<IndexRange> visible_;  // scratch of one run's patches
    std::vector<ViewRecord> views_;
    RunRange casters_;
    ShadowView shadow_;
    bool shadowed_ = false;
};

}  // namespace render
