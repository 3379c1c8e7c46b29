#include "render/gl_world_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "engine/log.h"

namespace render {

namespace {

// The light of the hunting ground: a high afternoon sun behind the first start point's view,
// a blue sky and the haze of distance. Colours are display values, as the materials are.
struct Lighting {
    // Unit length matters: the shaders use dot products with this vector directly as cosines, for
    // the light on surfaces and for the glow around the sun.
    engine::Vector3 towardSun = engine::Vector3{0.45f, 0.75f, -0.5f}.Normalized();
    engine::Color sun{1.0f, 0.96f, 0.86f, 1};
    // Scales the sun for lit surfaces only; the sky draws its disc and glow with the unscaled
    // colour.
    float sunStrength = 0.78f;
    engine::Color skyAmbient{0.50f, 0.56f, 0.66f, 1};
    engine::Color groundAmbient{0.30f, 0.29f, 0.24f, 1};
    engine::Color zenith{0.27f, 0.47f, 0.80f, 1};
    // Serves as the haze colour too, so that distant ground fades into the sky where the two meet.
    engine::Color horizon{0.72f, 0.81f, 0.89f, 1};
    engine::Color belowHorizon{0.52f, 0.58f, 0.55f, 1};
    float fogDensity = 0.0042f;  // per metre: half the colour is haze at about 200 m
    // The shadow map: 1024 texels over 120 m (about 12 cm each) around the player, deep
    // enough for the tallest trees on the highest hills.
    int shadowMapSize = 1024;
    float shadowHalfExtent = 60;
    float shadowHalfDepth = 150;
};
const Lighting kLighting;

// Clears the view only when the sky program didn't build; otherwise the sky fills what the opaque
// items leave.
constexpr engine::Color kVoid{0.05f, 0.06f, 0.05f, 1};

// Needs no vertex data: the numbers 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), a
// triangle that contains the whole square from -1 to 1. With z equal to w its depth is 1.0, the
// same as the cleared depth.
const char* const kSkyVertex = R"(#version 330 core
uniform mat3 uViewToWorld;
uniform vec2 uTanHalf;
out vec3 vDirection;
void main() {
    // One triangle over the whole view, on the far plane: drawn after the opaque items, it
    // passes the depth test only where none of them lies, and is shaded only there.
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vDirection = uViewToWorld * vec3(corner * uTanHalf, -1.0);
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
uniform vec3 uTowardSun;
uniform vec3 uSunColor;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uBelowHorizon;
in vec3 vDirection;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vDirection);
    vec3 colour = d.y >= 0.0 ? mix(uHorizon, uZenith, sqrt(d.y))
                             : mix(uHorizon, uBelowHorizon, clamp(-d.y * 4.0, 0.0, 1.0));
    // The glow's powers by squaring: a software rasterizer's pow is a logarithm and an
    // exponential each, over every pixel of sky.
    float t = max(dot(d, uTowardSun), 0.0);
    float t4 = (t * t) * (t * t);
    float t8 = t4 * t4;
    float t128 = t8 * t8;
    t128 *= t128;
    t128 *= t128;
    t128 *= t128;
    float t256 = t128 * t128;
    float t900 = (t256 * t256) * t256 * t128 * t4;  // 512 + 256 + 128 + 4
    colour += uSunColor * (t900 * 1.5 + t8 * t4 * 0.18);
    fragColor = vec4(colour, 1.0);
}
)";

// Kept apart from the vertex shaders that read instances, because GLSL wants the version ahead of
// all other code and kInstanceReader has to stand between it and the shader's body.
const char* const kVersion = "#version 330 core\n";

// The reader below counts nine RGBA texels to an instance.
static_assert(sizeof(GlWorldPass::Instance) == GlWorldPass::kTexelsPerInstance * 4 * sizeof(float));

// How the vertex shaders read their instance (see GlWorldPass::Instance): by number from a
// texture buffer, since GL 3.3 can't start an instanced draw at a given instance, and moving
// attribute pointers per draw makes some drivers build new vertex-fetch code each time.
const char* const kInstanceReader = R"(
uniform samplerBuffer uInstances;
uniform int uBase;
mat4 aModel;
mat3 aNormalMatrix;
vec4 aColor;
vec4 aExtra;
void ReadInstance() {
    int at = (uBase + gl_InstanceID) * 9;
    aModel = mat4(texelFetch(uInstances, at), texelFetch(uInstances, at + 1),
                  texelFetch(uInstances, at + 2), texelFetch(uInstances, at + 3));
    aNormalMatrix = mat3(texelFetch(uInstances, at + 4).xyz, texelFetch(uInstances, at + 5).xyz,
                         texelFetch(uInstances, at + 6).xyz);
    aColor = texelFetch(uInstances, at + 7);
    aExtra = texelFetch(uInstances, at + 8);
}
)";

// ReadInstance must run first, since it fills the globals used after it. Colour and extra values
// are the same over a whole instance, so they are passed flat, without interpolation.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
flat out vec4 vColor;
flat out vec4 vExtra;
void main() {
    ReadInstance();
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = aNormalMatrix * aNormal;
    vColor = aColor;
    vExtra = aExtra;
    gl_Position = uViewProjection * world;
}
)";

const char* const kGroundDetail = "#define GROUND_DETAIL\n";

const char* const kLitFragment = R"(
uniform vec3 uCamera;
uniform vec3 uTowardSun;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform sampler2DShadow uShadowMap;
uniform mat4 uWorldToMap;
uniform float uShadowOn;
uniform float uNormalBias;
in vec3 vWorld;
in vec3 vNormal;
flat in vec4 vColor;
flat in vec4 vExtra;
out vec4 fragColor;

// Arithmetic only: sine-based hashes cost a software rasterizer dearly.
float Hash(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}

// How much of the sun reaches this point: 0 in shadow, fading to 1 at the map's edges.
float Sunlight(vec3 n) {
    if (uShadowOn == 0.0) return 1.0;
    vec3 p = (uWorldToMap * vec4(vWorld + n * uNormalBias, 1.0)).xyz;
    float edge = max(abs(p.x), abs(p.y));
    if (edge >= 1.0 || p.z >= 1.0) return 1.0;
    vec3 c = p * 0.5 + 0.5;
    float lit = texture(uShadowMap, vec3(c.xy, c.z - 0.0004));
    return mix(lit, 1.0, smoothstep(0.8, 1.0, edge));
}
float Noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), f.x),
               mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), f.x), f.y);
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 base = vColor.rgb;
#ifdef GROUND_DETAIL
    // Patches and speckles, so that the ground shows its distance and slope.
    float patches = Noise(vWorld.xz * 0.06) * 0.6 + Noise(vWorld.xz * 0.23) * 0.4;
    float speckle = Noise(vWorld.xz * 1.7);
    base *= 1.0 + vExtra.w * ((patches - 0.5) * 0.28 + (speckle - 0.5) * 0.1);
#endif
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    float facing = max(dot(n, uTowardSun), 0.0);
    float sun = facing > 0.0 ? facing * Sunlight(n) : 0.0;
    vec3 lit = base * (ambient + uSunColor * sun) + vExtra.rgb;
    float distance = length(vWorld - uCamera) * uFogDensity;
    float haze = 1.0 - exp(-distance * distance);
    fragColor = vec4(mix(lit, uFogColor, haze), vColor.a);
}
)";

// Pushed out along the outline normals by the instance's width in pixels (aExtra.w), whatever
// the distance; uWiden 0 draws the shape itself.
const char* const kOutlineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec3 aOutlineNormal;
uniform mat4 uViewProjection;
uniform vec2 uViewport;
uniform float uWiden;
flat out vec4 vColor;
void main() {
    ReadInstance();
    vec4 world = aModel * vec4(aPosition, 1.0);
    vec4 clip = uViewProjection * world;
    vec3 normal = normalize(aNormalMatrix * aOutlineNormal);
    vec4 ahead = uViewProjection * vec4(world.xyz + normal * 0.01, 1.0);
    float width = aExtra.w * uWiden;
    if (width > 0.0 && clip.w > 1e-4 && ahead.w > 1e-4) {
        vec2 along = (ahead.xy / ahead.w - clip.xy / clip.w) * uViewport;
        float span = length(along);
        if (span > 1e-6) clip.xy += along / span * (2.0 * width / uViewport) * clip.w;
    }
    vColor = aColor;
    gl_Position = clip;
}
)";

// Uses the same world-to-map matrix that the lit shader looks up with, so that stored and compared
// depths agree.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uWorldToMap;
void main() {
    ReadInstance();
    gl_Position = uWorldToMap * (aModel * vec4(aPosition, 1.0));
}
)";

// Empty because the shadow framebuffer has no colour attachment; the depth is written without the
// shader's help.
const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// Takes neither light nor haze, so an outline keeps its colour in shadow and at a distance.
const char* const kOutlineFragment = R"(#version 330 core
flat in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// The view's rotation back to the world: the transpose of its 3×3 part, which is orthonormal
// (a rotation with z flipped).
void ViewToWorld(const engine::Matrix4x4& view, float out[9]) {
    // The output is laid out column by column, as glUniformMatrix3fv takes it without transposing.
    // Swapping the two indices on reading does the transpose: out[1], column 0 and row 1 of the
    // result, comes from view.at(0, 1).
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) out[column * 3 + row] = view.at(column, row);
    }
}

}  // namespace

// Needs the current context, but only makes names and asks for a limit; programs and shadow map
// come later.
GlWorldPass::GlWorldPass() {
    // A core profile refuses to draw with no vertex array bound, even when the shader reads no
    // attributes, as the sky's doesn't.
    glGenVertexArrays(1, &emptyVertexArray_);
    glGenBuffers(1, &instanceBuffer_);
    glGenTextures(1, &instanceTexture_);
    GLint texels = 0;
    glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &texels);
    // The driver gives its limit in texels, so it is divided by the texels of one instance: 65536
    // texels hold 7281 instances of nine. Gather stops at this number.
    instanceLimit_ = static_cast<std::size_t>(std::max(texels, 0)) / kTexelsPerInstance;
}

void GlWorldPass::MakePrograms() {
    if (programsMade_) return;
    // When a camera first draws rather than at start: screens of the interface alone never
    // need them, and the first frame shows sooner.
    programsMade_ = true;
    const Lighting& light = kLighting;
    engine::Color sun = light.sun;
    sun.r *= light.sunStrength;
    sun.g *= light.sunStrength;
    sun.b *= light.sunStrength;
    if (sky_.Build("sky", {kSkyVertex}, {kSkyFragment})) {
        sky_.Use();
        skyViewToWorld_ = sky_.Uniform("uViewToWorld");
        skyTanHalf_ = sky_.Uniform("uTanHalf");
        SetUniform(sky_.Uniform("uTowardSun"), light.towardSun);
        SetUniformRgb(sky_.Uniform("uSunColor"), light.sun);
        SetUniformRgb(sky_.Uniform("uZenith"), light.zenith);
        SetUniformRgb(sky_.Uniform("uHorizon"), light.horizon);
        SetUniformRgb(sky_.Uniform("uBelowHorizon"), light.belowHorizon);
    }
    for (const int kind : {kPlain, kGround}) {
        LitProgram& lit = lit_[kind];
        const bool built =
            kind == kGround ? lit.program.Build("ground", {kVersion, kInstanceReader, kLitVertex},
                                                {kVersion, kGroundDetail, kLitFragment})
                            : lit.program.Build("lit", {kVersion, kInstanceReader, kLitVertex},
                                                {kVersion, kLitFragment});
        if (!built) continue;
        const GlProgram& program = lit.program;
        program.Use();
        lit.viewProjection = program.Uniform("uViewProjection");
        lit.camera = program.Uniform("uCamera");
        lit.base = program.Uniform("uBase");
        glUniform1i(program.Uniform("uInstances"), 0);
        SetUniform(program.Uniform("uTowardSun"), light.towardSun);
        SetUniformRgb(program.Uniform("uSunColor"), sun);
        SetUniformRgb(program.Uniform("uSkyAmbient"), light.skyAmbient);
        SetUniformRgb(program.Uniform("uGroundAmbient"), light.groundAmbient);
        SetUniformRgb(program.Uniform("uFogColor"), light.horizon);
        glUniform1f(program.Uniform("uFogDensity"), light.fogDensity);
        glUniform1i(program.Uniform("uShadowMap"), 1);
        lit.worldToMap = program.Uniform("uWorldToMap");
        lit.shadowOn = program.Uniform("uShadowOn");
        lit.normalBias = program.Uniform("uNormalBias");
    }
    if (depth_.Build("shadow", {kVersion, kInstanceReader, kDepthVertex}, {kDepthFragment})) {
        depth_.Use();
        depthWorldToMap_ = depth_.Uniform("uWorldToMap");
        depthBase_ = depth_.Uniform("uBase");
        glUniform1i(depth_.Uniform("uInstances"), 0);
    }

    if (outline_.Build("outline", {kVersion, kInstanceReader, kOutlineVertex},
                       {kOutlineFragment})) {
        outline_.Use();
        outlineViewProjection_ = outline_.Uniform("uViewProjection");
        outlineViewport_ = outline_.Uniform("uViewport");
        outlineWiden_ = outline_.Uniform("uWiden");
        outlineBase_ = outline_.Uniform("uBase");
        glUniform1i(outline_.Uniform("uInstances"), 0);
    }
    glUseProgram(0);
}

bool GlWorldPass::MakeShadowMap(int which) {
    GLuint& shadowMap = shadowMaps_[which];
    GLuint& shadowFramebuffer = shadowFramebuffers_[which];
    if (shadowMapTried_[which]) return shadowFramebuffer != 0;
    // On the first frame with casters: a screen without them never needs its memory.
    shadowMapTried_[which] = true;
    const Lighting& light = kLighting;
    glGenTextures(1, &shadowMap);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    // 16 bits: steps of under 5 mm over the map's 300 m of depth, far finer than the bias of
    // the test, and half the memory that every lit pixel reads from (a software rasterizer's
    // reads of a 4 MB map miss its caches).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, light.shadowMapSize, light.shadowMapSize,
                 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    // Linear comparison: the driver blends four neighbouring tests, softening the edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &shadowFramebuffer);
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        engine::LogWarning("The driver refused the shadow map: the world is drawn without shadows");
        glDeleteFramebuffers(1, &shadowFramebuffer);
        glDeleteTextures(1, &shadowMap);
        shadowFramebuffer = shadowMap = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return shadowFramebuffer != 0;
}

GlWorldPass::~GlWorldPass() {
    for (int which = 0; which < 2; ++which) {
        if (shadowFramebuffers_[which]) glDeleteFramebuffers(1, &shadowFramebuffers_[which]);
        if (shadowMaps_[which]) glDeleteTextures(1, &shadowMaps_[which]);
    }
    if (instanceTexture_) glDeleteTextures(1, &instanceTexture_);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (emptyVertexArray_) glDeleteVertexArrays(1, &emptyVertexArray_);
}

// Skips the GL call when the winding is already right, which holds only while mirroredWinding_
// agrees with the GL state. Code that calls glFrontFace elsewhere breaks that agreement; Render
// restores it at its start.
void GlWorldPass::SetWinding(Winding winding) {
    const bool mirrored = winding == Winding::Mirrored;
    if (mirrored == mirroredWinding_) return;
    mirroredWinding_ = mirrored;
    // The engine's triangles face the way Cross(b − a, c − a) points in its left-handed world,
    // which puts them clockwise on screen when they face the viewer; a mirroring placement
    // turns that round.
    glFrontFace(mirrored ? GL_CCW : GL_CW);
}

void GlWorldPass::Prepare(WorldDrawList& list, GlMeshCache& meshes) {
    instances_.clear();
    runs_.clear();
    ranges_.clear();
    views_.clear();
    shadowed_ = false;
    renderedThisFrame_ = false;
    mapDueAfter_ = false;
    if (!list.views().empty()) {
        MakePrograms();
        shadowed_ = PrepareShadow(list, meshes);
    }
    // A frame without shadows may be a new scene: the last map's casters may be gone.
    if (!shadowed_) latestDrawn_ = false;
    if (list.views().empty()) return;
    // Every instance of the frame in one upload, each view's runs indexing into it.
    for (const WorldView& view : list.views()) {
        list.Cull(view);
        ViewRecord record;
        record.view = view;
        record.opaque.first = runs_.size();
        Gather(list, list.opaque(), meshes, Look::Shape, view.viewProjection);
        record.opaque.second = record.transparent.first = runs_.size();
        Gather(list, list.transparent(), meshes, Look::Shape, view.viewProjection);
        record.transparent.second = record.outline.first = runs_.size();
        Gather(list, list.outlined(), meshes, Look::Outline, view.viewProjection);
        record.outline.second = runs_.size();
        views_.push_back(record);
    }
    if (!instances_.empty()) Upload();
}

// Answers from the views recorded by the last Prepare, and tests only the first: two half-width
// views side by side give false although they fill the target together. A view may reach past the
// edges, so x = -10 with width 810 covers 800 pixels.
bool GlWorldPass::CoversWhole(int widthPixels, int heightPixels) const {
    if (views_.empty()) return false;
    const WorldView& first = views_.front().view;
    return first.x <= 0 && first.y <= 0 && first.x + first.width >= widthPixels &&
           first.y + first.height >= heightPixels;
}

void GlWorldPass::Render() {
    if (views_.empty()) return;
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_BUFFER, instanceTexture_);
    // The map of the frame before when there is one; this frame's is drawn after the frame.
    if (!renderedThisFrame_) mapDueAfter_ = shadowed_ && latestDrawn_;
    if (shadowed_ && !latestDrawn_) {
        DrawShadowMap(latestMap_);
        latestShadow_ = shadow_;
        latestDrawn_ = true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    if (litValid()) {
        for (const LitProgram& lit : lit_) {
            lit.program.Use();
            glUniform1f(lit.shadowOn, shadowed_ ? 1.0f : 0.0f);
            if (shadowed_) ReadShadowMap(lit, latestShadow_);
        }
        if (shadowed_) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, shadowMaps_[latestMap_]);
            glActiveTexture(GL_TEXTURE0);
        }
    }

    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    mirroredWinding_ = true;
    SetWinding(Winding::AsBuilt);
    for (const ViewRecord& record : views_) {
        const WorldView& view = record.view;
        glViewport(view.x, view.y, view.width, view.height);
        glScissor(view.x, view.y, view.width, view.height);
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        glClearStencil(0);
        glClearDepth(1.0);
        // The sky covers the whole view, so its colour needs no clearing first.
        GLbitfield clear = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        if (!sky_.valid()) {
            glClearColor(kVoid.r, kVoid.g, kVoid.b, kVoid.a);
            clear |= GL_COLOR_BUFFER_BIT;
        }
        if (shadowed_ && &record == &views_.front()) DrawUnseenFirst(record);
        glClear(clear);
        if (litValid()) {
            for (const LitProgram& lit : lit_) {
                lit.program.Use();
                SetUniform(lit.viewProjection, view.viewProjection);
                SetUniform(lit.camera, view.position);
            }
        }
        if (litValid() && record.opaque.first != record.opaque.second) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LESS);
            glDisable(GL_BLEND);
            DrawLitRuns(record.opaque);
        }
        // Where the opaque items left the cleared depth (nothing drawn there, since nothing
        // passes a test of less than the far plane), as if it had been drawn under them.
        DrawSky(view);
        if (record.opaque.first == record.outline.second) continue;
        if (record.outline.first != record.outline.second) DrawOutlines(record);
        if (litValid() && record.transparent.first != record.transparent.second) {
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            glEnable(GL_BLEND);
            // The framebuffer's alpha stays opaque, so screenshots are too.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            DrawLitRuns(record.transparent);
            glDepthMask(GL_TRUE);
        }
    }
    renderedThisFrame_ = true;
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_BUFFER, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(0);
    SetWinding(Winding::AsBuilt);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
}

void GlWorldPass::DrawUnseenFirst(const ViewRecord& record) {
    if (!litValid() || record.opaque.first == record.opaque.second) return;
    // Measured on the software rasterizer: with a shadowed frame's clear pending, its first draw
    // holds the thread that submits the frame for half a millisecond; a draw before the clear
    // costs nothing. This one is the first opaque run's first triangle, held to an empty
    // scissor rectangle: it shows nothing and writes no depth.
    const Run& lead = runs_[record.opaque.first];
    const LitProgram& lit = lit_[lead.broad ? kGround : kPlain];
    const WorldView& view = record.view;
    lit.program.Use();
    SetUniform(lit.viewProjection, view.viewProjection);
    glUniform1i(lit.base, static_cast<GLint>(lead.first));
    glScissor(view.x, view.y, 0, 0);
    glBindVertexArray(lead.mesh->vertexArray);
    glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1);
    glScissor(view.x, view.y, view.width, view.height);
}

void GlWorldPass::DrawNextShadowMap() {
    if (!mapDueAfter_) return;
    mapDueAfter_ = false;
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_BUFFER, instanceTexture_);
    // Over the one just read when the driver refuses a second map.
    const int next = MakeShadowMap(1 - latestMap_) ? 1 - latestMap_ : latestMap_;
    DrawShadowMap(next);
    latestMap_ = next;
    latestShadow_ = shadow_;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_BUFFER, 0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
}

bool GlWorldPass::PrepareShadow(WorldDrawList& list, GlMeshCache& meshes) {
    if (!depth_.valid()) return false;
    const Lighting& light = kLighting;
    list.PlanShadow(light.towardSun, light.shadowHalfExtent, light.shadowHalfDepth,
                    light.shadowMapSize);
    if (!list.shadow().active || list.casters().empty()) return false;
    if (!MakeShadowMap(latestMap_)) return false;
    shadow_ = list.shadow();
    casters_.first = runs_.size();
    const std::size_t before = instances_.size();
    Gather(list, list.casters(), meshes, Look::Shape, shadow_.worldToMap);
    casters_.second = runs_.size();
    return instances_.size() > before;
}

void GlWorldPass::DrawShadowMap(int which) {
    const Lighting& light = kLighting;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffers_[which]);
    glViewport(0, 0, light.shadowMapSize, light.shadowMapSize);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both sides: thin and open shapes cast whole shadows. The offset keeps lit surfaces from
    // shadowing themselves where they slope away from the sun.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The constant part counts steps of the map's depth: 4/256 of a 16-bit step is the four
    // 24-bit steps the offset was made for.
    glPolygonOffset(2.0f, 4.0f / 256);
    depth_.Use();
    SetUniform(depthWorldToMap_, shadow_.worldToMap);
    DrawRuns(casters_, depthBase_);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlWorldPass::ReadShadowMap(const LitProgram& lit, const ShadowView& shadow) {
    SetUniform(lit.worldToMap, shadow.worldToMap);
    glUniform1f(lit.normalBias, shadow.texelSize);
}

// Capacity never shrinks and at least doubles when it grows: from 100, a need of 101 gives 200 and
// a need of 350 gives 350. Doubling may pass instanceLimit_, but Gather stops at that limit, so no
// run points beyond it.
void GlWorldPass::Upload() {
    glBindBuffer(GL_TEXTURE_BUFFER, instanceBuffer_);
    if (instances_.size() > instanceCapacity_) {
        instanceCapacity_ = std::max(instances_.size(), instanceCapacity_ * 2);
    }
    // Orphaning: the driver hands over fresh storage instead of waiting on the last draws'.
    glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)),
                 nullptr, GL_STREAM_DRAW);
    // Fills only the part in use; the rest of the storage is undefined, and no run refers to it.
    glBufferSubData(GL_TEXTURE_BUFFER, 0,
                    static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                    instances_.data());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_BUFFER, instanceTexture_);
    // RGBA32F makes a texel of four floats, the unit in which kInstanceReader counts.
    glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, instanceBuffer_);
}

// Fills the pixels the opaque items left free, so it has to follow them.
void GlWorldPass::DrawSky(const WorldView& view) {
    if (!sky_.valid()) return;
    glEnable(GL_DEPTH_TEST);
    // The sky's depth equals the cleared 1.0, which LESS would reject.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // its triangle winds whichever way
    sky_.Use();
    // The shader needs a direction in the world for each corner. The rotation alone is enough, as
    // the sky doesn't shift with the camera's position. For the field of view, a projection scale
    // of 1 means 90 degrees and tan 1, and a scale of 1.732 means 60 degrees and 0.577.
    float viewToWorld[9];
    ViewToWorld(view.view, viewToWorld);
    glUniformMatrix3fv(skyViewToWorld_, 1, GL_FALSE, viewToWorld);
    // The projection's scale factors are 1 / tan(half the field of view) across and up.
    glUniform2f(skyTanHalf_, 1.0f / view.projection.at(0, 0), 1.0f / view.projection.at(1, 1));
    glBindVertexArray(emptyVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    // The blended items set no depth function of their own and rely on LESS being back, just as
    // they rely on culling being on again.
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
}

void GlWorldPass::Gather(const WorldDrawList& list, const std::vector<std::uint32_t>& indices,
                         GlMeshCache& meshes, Look look, const engine::Matrix4x4& clip) {
    const std::size_t firstRun = runs_.size();
    const bool outline = look == Look::Outline;
    for (const std::uint32_t index : indices) {
        const WorldItem& item = list.items()[index];
        const GlMesh* mesh = meshes.Get(*item.mesh);
        if (!mesh || !mesh->indexCount) continue;
        if (instances_.size() >= instanceLimit_) break;  // the driver's texture buffer is full
        Instance instance{};
        std::copy(std::begin(item.model.m), std::end(item.model.m), instance.model);
        for (int column = 0; column < 3; ++column) {
            std::copy_n(item.normalMatrix + column * 3, 3, instance.normalMatrix + column * 4);
        }
        const engine::Color color = outline ? item.outlineColor : item.color;
        instance.color[0] = color.r;
        instance.color[1] = color.g;
        instance.color[2] = color.b;
        instance.color[3] = color.a;
        if (outline) {
            instance.extra[0] = instance.extra[1] = instance.extra[2] = 0;
            instance.extra[3] = item.outlineWidth;
        } else {
            instance.extra[0] = item.emissive.r;
            instance.extra[1] = item.emissive.g;
            instance.extra[2] = item.emissive.b;
            instance.extra[3] = item.broad ? 1.0f : 0.0f;
        }
        if (runs_.size() == firstRun || runs_.back().mesh != mesh ||
            runs_.back().mirrored != item.mirrored || runs_.back().broad != item.broad) {
            runs_.push_back({mesh, item.mirrored, item.broad, instances_.size(), 0});
        }
        ++runs_.back().count;
        instances_.push_back(instance);
    }
    // Placed once, a mesh in patches draws those in sight; the driver would transform and clip
    // every vertex of the rest.
    for (std::size_t i = firstRun; i < runs_.size(); ++i) {
        Run& run = runs_[i];
        if (run.count != 1 || run.mesh->chunks.empty()) continue;
        engine::Matrix4x4 model;
        std::copy(std::begin(instances_[run.first].model), std::end(instances_[run.first].model),
                  model.m);
        VisibleRanges(run.mesh->chunks, model, clip, visible_);
        run.inPatches = true;
        run.firstRange = ranges_.size();
        run.rangeCount = visible_.size();
        ranges_.insert(ranges_.end(), visible_.begin(), visible_.end());
    }
}

void GlWorldPass::DrawRun(const Run& run, GLint base) {
    SetWinding(run.mirrored ? Winding::Mirrored : Winding::AsBuilt);
    glUniform1i(base, static_cast<GLint>(run.first));
    glBindVertexArray(run.mesh->vertexArray);
    if (!run.inPatches) {
        glDrawElementsInstanced(GL_TRIANGLES, run.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(run.count));
        return;
    }
    for (std::size_t i = run.firstRange; i < run.firstRange + run.rangeCount; ++i) {
        const IndexRange& range = ranges_[i];
        glDrawElementsInstanced(
            GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(range.first) *
                                          sizeof(std::uint32_t)),
            static_cast<GLsizei>(run.count));
    }
}

void GlWorldPass::DrawRuns(RunRange range, GLint base) {
    for (std::size_t i = range.first; i < range.second; ++i) DrawRun(runs_[i], base);
}

void GlWorldPass::DrawLitRuns(RunRange range) {
    int inUse = -1;
    for (std::size_t i = range.first; i < range.second; ++i) {
        const Run& run = runs_[i];
        const int kind = run.broad ? kGround : kPlain;
        if (kind != inUse) {
            lit_[kind].program.Use();
            inUse = kind;
        }
        DrawRun(run, lit_[kind].base);
    }
}

// Relies on Render having cleared the view's stencil to 0, and draws the same runs twice:
// unwidened to mark, then widened to colour.
void GlWorldPass::DrawOutlines(const ViewRecord& record) {
    if (!outline_.valid()) return;
    const WorldView& view = record.view;
    outline_.Use();
    SetUniform(outlineViewProjection_, view.viewProjection);
    // The shader turns pixels into clip units with the view's size, not the framebuffer's: 3
    // pixels in a view 600 high are 2 × 3 / 600 = 0.01 of a range that spans 2.
    glUniform2f(outlineViewport_, static_cast<float>(view.width), static_cast<float>(view.height));
    // The whole silhouette of the outlined objects is marked first, hidden parts included, and
    // the widened shapes then drawn only outside it: one outline around the object's outer
    // edge (not around each of its parts), visible through whatever stands in front.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    // Either side of a widened shape may lie outside the silhouette.
    glDisable(GL_CULL_FACE);
    glEnable(GL_STENCIL_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    // With the depth test off, each covered pixel takes the last of the three operations and is
    // set to 1.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glUniform1f(outlineWiden_, 0);
    DrawRuns(record.outline, outlineBase_);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // One mark serves all outlined items, so the outline of one is not drawn across the body of
    // another.
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glUniform1f(outlineWiden_, 1);
    DrawRuns(record.outline, outlineBase_);
    // The depth test stays off here; the blended pass turns it on again for itself.
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

}  // namespace render
