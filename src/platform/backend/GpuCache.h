#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace rs {

class Mesh;
class Texture;

// GPU copies of CPU meshes and textures. An entry is re-uploaded when its source's version
// moved (a dent, a paint stroke) and freed once the source is gone: entries hold weak
// pointers, so a scene load that drops its meshes also drops their buffers at the next Sweep.
// A source marked no longer readable gives its CPU arrays back once uploaded here (MarkUploaded).
class GpuCache {
public:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;      // corners drawn
        unsigned indexType = 0;  // of the index buffer; 0 when the corners are the vertices in order
        // Binds the mesh and draws its triangles.
        void Draw() const;
    };

    GpuCache() = default;
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    // Null for a missing or empty mesh.
    const GpuMesh* MeshFor(const std::shared_ptr<Mesh>& mesh);
    // 0 for a missing or empty texture (draw with white then).
    unsigned TextureFor(const std::shared_ptr<Texture>& texture);
    // Frees what belongs to dead sources.
    void Sweep();
    void Clear();

    std::size_t meshCount() const { return meshes_.size(); }
    std::size_t textureCount() const { return textures_.size(); }

    // Interleaved vertex layout shared with the scene shaders: 28 bytes. The normal is packed
    // as signed 10:10:10:2 (the shader normalises it again), ample for the faceted look.
    struct Vertex {
        float position[3];
        uint32_t normal;
        float uv[2];
        uint8_t color[4];
    };
    static uint32_t PackNormal(float x, float y, float z);

private:
    struct MeshEntry {
        std::weak_ptr<Mesh> source;
        GpuMesh gpu;
        uint64_t version = ~0ull;
        bool reported = false;
    };
    struct TextureEntry {
        std::weak_ptr<Texture> source;
        unsigned id = 0;
        uint64_t version = ~0ull;
        int filter = -1, wrap = -1;
        bool reported = false;
    };
    void Upload(const Mesh& mesh, MeshEntry& entry);
    static void Free(MeshEntry& entry);

    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    std::unordered_map<const Texture*, TextureEntry> textures_;
};

} // namespace rs
