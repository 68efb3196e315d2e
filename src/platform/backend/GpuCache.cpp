#include "platform/backend/GpuCache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/core/Log.h"
#include "platform/media/Mesh.h"
#include "platform/media/Texture.h"

namespace rs {

GpuCache::~GpuCache() { Clear(); }

void GpuCache::Clear() {
    for (auto& [key, e] : meshes_) Free(e);
    meshes_.clear();
    for (auto& [key, e] : textures_) glDeleteTextures(1, &e.id);
    textures_.clear();
}

// Zeroing the names keeps them from being deleted twice and makes a later Upload generate new
// ones.
void GpuCache::Free(MeshEntry& e) {
    if (e.gpu.vao) glDeleteVertexArrays(1, &e.gpu.vao);
    if (e.gpu.vbo) glDeleteBuffers(1, &e.gpu.vbo);
    if (e.gpu.ibo) glDeleteBuffers(1, &e.gpu.ibo);
    e.gpu = {};
}

uint32_t GpuCache::PackNormal(float x, float y, float z) {
    // Made unit length first: the fields hold -1..1, and a longer normal would be cut off
    // unevenly and turn. A zero or broken normal packs as zero, as an unlit face.
    const float length = std::sqrt(x * x + y * y + z * z);
    if (!std::isfinite(length) || !(length > 0.0f)) return 0;
    const float k = 1.0f / length;
    auto field = [k](float v) {
        const long q = std::lround(std::clamp(v * k, -1.0f, 1.0f) * 511.0f);
        return uint32_t(q) & 0x3ffu;
    };
    return field(x) | (field(y) << 10) | (field(z) << 20);
}

const GpuCache::GpuMesh* GpuCache::MeshFor(const std::shared_ptr<Mesh>& mesh) {
    // Counts, not the arrays: a mesh that gave its arrays back still has them.
    if (!mesh || mesh->triangleCount() == 0 || mesh->vertexCount() == 0) return nullptr;
    MeshEntry& e = meshes_[mesh.get()];
    // Same address, different (new) mesh: the old one died and its memory was reused.
    if (e.source.lock() != mesh) {
        e.source = mesh;
        e.version = ~0ull;
        e.reported = false;
    }
    if (e.version != mesh->version() || !e.gpu.vao) {
        // Freed before this cache had a copy: nothing left to draw from.
        if (!mesh->isReadable()) {
            if (!e.reported) Log::Error("Renderer: mesh '", mesh->name, "' was freed before it was uploaded here; not drawn");
            e.reported = true;
            return nullptr;
        }
        Upload(*mesh, e);
        e.version = mesh->version();
        mesh->MarkUploaded();
    }
    return &e.gpu;
}

void GpuCache::Upload(const Mesh& mesh, MeshEntry& e) {
    const auto& pos = mesh.vertices();
    const auto& nrm = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& col = mesh.colors();
    const auto& tri = mesh.triangles();
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    const bool sequential = nrm.empty();
    auto make = [&](std::size_t i) {
        Vertex v{};
        v.position[0] = pos[i].x, v.position[1] = pos[i].y, v.position[2] = pos[i].z;
        if (!uv.empty()) v.uv[0] = uv[i].x, v.uv[1] = uv[i].y;
        if (!col.empty()) v.color[0] = col[i].r, v.color[1] = col[i].g, v.color[2] = col[i].b, v.color[3] = col[i].a;
        else v.color[0] = v.color[1] = v.color[2] = v.color[3] = 255;
        if (!nrm.empty()) v.normal = PackNormal(nrm[i].x, nrm[i].y, nrm[i].z);
        return v;
    };
    if (!nrm.empty()) {
        vertices.reserve(pos.size());
        for (std::size_t i = 0; i < pos.size(); ++i) vertices.push_back(make(i));
        indices = tri;
    } else {
        // No normals: give every face its own corners and its face normal, the faceted look.
        vertices.reserve(tri.size());
        for (std::size_t t = 0; t + 2 < tri.size(); t += 3) {
            const Vector3 n = Vector3::Cross(pos[tri[t + 1]] - pos[tri[t]], pos[tri[t + 2]] - pos[tri[t]]).normalized();
            const uint32_t packed = PackNormal(n.x, n.y, n.z);
            for (int k = 0; k < 3; ++k) {
                Vertex v = make(tri[t + k]);
                // In our left-handed frame this cross product points out of a clockwise face.
                v.normal = packed;
                vertices.push_back(v);
            }
        }
    }
    if (!e.gpu.vao) {
        glGenVertexArrays(1, &e.gpu.vao);
        glGenBuffers(1, &e.gpu.vbo);
    }
    glBindVertexArray(e.gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
    // The driver keeps its own copy of every buffer: a faceted mesh's corners are its vertices
    // in order and need no index buffer, and a smooth one's indices fit in 16 bits unless it
    // is huge.
    if (sequential) {
        if (e.gpu.ibo) glDeleteBuffers(1, &e.gpu.ibo);
        e.gpu.ibo = 0;
        e.gpu.indexType = 0;
        e.gpu.indexCount = int(vertices.size());
    } else {
        if (!e.gpu.ibo) glGenBuffers(1, &e.gpu.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.gpu.ibo);
        if (vertices.size() <= 65536) {
            const std::vector<uint16_t> narrow(indices.begin(), indices.end());
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(narrow.size() * sizeof(uint16_t)), narrow.data(), GL_STATIC_DRAW);
            e.gpu.indexType = GL_UNSIGNED_SHORT;
        } else {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(), GL_STATIC_DRAW);
            e.gpu.indexType = GL_UNSIGNED_INT;
        }
        e.gpu.indexCount = int(indices.size());
    }
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

void GpuCache::GpuMesh::Draw() const {
    glBindVertexArray(vao);
    if (indexType) {
        glDrawElements(GL_TRIANGLES, indexCount, indexType, nullptr);
    } else {
        glDrawArrays(GL_TRIANGLES, 0, indexCount);
    }
}

unsigned GpuCache::TextureFor(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->empty()) return 0;
    TextureEntry& e = textures_[texture.get()];
    if (e.source.lock() != texture) {
        e.source = texture;
        e.version = ~0ull;
        e.reported = false;
    }
    // Freed before this cache had a copy: drawn white, like a missing texture.
    if (e.version != texture->version() && !texture->isReadable()) {
        if (!e.reported) Log::Error("Renderer: texture '", texture->name, "' was freed before it was uploaded here; drawn white");
        e.reported = true;
        return 0;
    }
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    if (e.version != texture->version()) {
        // Our rows run top-down, GL's bottom-up: flip so uv (0,0) is the bottom-left texel.
        const int w = texture->width(), h = texture->height();
        const auto bytes = texture->bytes();
        std::vector<uint8_t> flipped(bytes.size());
        const std::size_t row = std::size_t(w) * 4;
        for (int y = 0; y < h; ++y) {
            std::copy_n(bytes.data() + std::size_t(y) * row, row, flipped.data() + std::size_t(h - 1 - y) * row);
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
        e.version = texture->version();
        texture->MarkUploaded();
    }
    const int filter = int(texture->filterMode), wrap = int(texture->wrapMode);
    if (filter != e.filter || wrap != e.wrap) {
        const GLint f = texture->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        const GLint r = texture->wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, r);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, r);
        e.filter = filter;
        e.wrap = wrap;
    }
    return e.id;
}

// Erasing returns the next iterator, so the loops advance by hand only past entries they keep.
void GpuCache::Sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            Free(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace rs
