/*
 * Copies engine meshes into OpenGL buffers once each and hands the same copy back on later
 * requests. Get finds or makes the entry for a mesh and runs Upload when it has no live buffers;
 * Upload works out the outline normals, interleaves the vertices and sends the indices as
 * ChunkTriangles arranges them. Entries don't keep their meshes alive, so DropUnused has to run
 * now and then to give back the memory of meshes that are gone. Making and freeing buffers, in the
 * destructor too, needs the OpenGL context current.
 */
#include "render/gl_mesh_cache.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace render {

namespace {

struct Vertex {
    float position[3];
    float normal[3];
    float outlineNormal[3];
};

// The averaged normal of every vertex sharing a position: exact positions only, since the
// procedural shapes repeat a corner's coordinates bit for bit.
std::vector<engine::Vector3> OutlineNormals(const engine::Mesh& mesh) {
    using Key = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;
    // The key is the coordinates' bits, which gives the map a strict order whatever the values;
    // the price is that 0.0 and -0.0 count as different places.
    const auto key = [](engine::Vector3 p) {
        std::uint32_t x, y, z;
        std::memcpy(&x, &p.x, 4);
        std::memcpy(&y, &p.y, 4);
        std::memcpy(&z, &p.z, 4);
        return Key{x, y, z};
    };
    std::map<Key, engine::Vector3> sums;
    const auto& positions = mesh.positions();
    const auto& normals = mesh.normals();
    for (std::size_t i = 0; i < positions.size(); ++i) sums[key(positions[i])] += normals[i];
    std::vector<engine::Vector3> result(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const engine::Vector3 sum = sums[key(positions[i])].Normalized();
        // Opposite normals, such as (0, 1, 0) and (0, -1, 0) on the two faces of a thin sheet,
        // cancel out and leave no direction, so the vertex keeps its own.
        result[i] = sum.SquaredLength() > 0 ? sum : normals[i];
    }
    return result;
}

}  // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [mesh, entry] : entries_) Free(entry.gl);
}

const GlMesh* GlMeshCache::Get(const std::shared_ptr<const engine::Mesh>& mesh) {
    if (!mesh) return nullptr;
    auto [at, added] = entries_.try_emplace(mesh.get());
    Entry& entry = at->second;
    // An expired entry at this address belonged to a mesh that is gone.
    if (!added && entry.mesh.expired()) Free(entry.gl);
    // Free zeroes the names, so an entry at a reused address comes in here and uploads like a new
    // one.
    if (added || !entry.gl.vertexArray) {
        entry.mesh = mesh;
        entry.gl = Upload(*mesh);
    }
    // Rehashing an unordered_map doesn't move its elements, so the pointer holds until DropUnused
    // erases the entry.
    return &entry.gl;
}

void GlMeshCache::DropUnused() {
    for (auto at = entries_.begin(); at != entries_.end();) {
        if (at->second.mesh.expired()) {
            Free(at->second.gl);
            at = entries_.erase(at);
        } else {
            ++at;
        }
    }
}

GlMesh GlMeshCache::Upload(const engine::Mesh& mesh) {
    const auto outline = OutlineNormals(mesh);
    std::vector<Vertex> vertices(mesh.vertexCount());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const engine::Vector3 p = mesh.positions()[i];
        const engine::Vector3 n = mesh.normals()[i];
        vertices[i] = {
            {p.x, p.y, p.z}, {n.x, n.y, n.z}, {outline[i].x, outline[i].y, outline[i].z}};
    }
    GlMesh gl;
    glGenVertexArrays(1, &gl.vertexArray);
    glBindVertexArray(gl.vertexArray);
    glGenBuffers(1, &gl.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STATIC_DRAW);
    ChunkedIndices chunked = ChunkTriangles(mesh);
    glGenBuffers(1, &gl.indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(chunked.indices.size() * sizeof(std::uint32_t)),
                 chunked.indices.data(), GL_STATIC_DRAW);
    const auto attribute = [](GLuint index, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, offsetof(Vertex, position));
    attribute(1, offsetof(Vertex, normal));
    attribute(2, offsetof(Vertex, outlineNormal));
    // Unbound before other code binds an index buffer, which would otherwise replace this mesh's
    // in the vertex array.
    glBindVertexArray(0);
    gl.indexCount = static_cast<GLsizei>(chunked.indices.size());
    gl.chunks = std::move(chunked.chunks);
    return gl;
}

void GlMeshCache::Free(GlMesh& gl) {
    if (gl.vertexArray) glDeleteVertexArrays(1, &gl.vertexArray);
    if (gl.vertexBuffer) glDeleteBuffers(1, &gl.vertexBuffer);
    if (gl.indexBuffer) glDeleteBuffers(1, &gl.indexBuffer);
    gl = {};
}

}  // namespace render
