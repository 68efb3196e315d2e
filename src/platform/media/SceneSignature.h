#pragma once

#include <cstdint>
#include <vector>

namespace rs {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class TextMeshLabel;

// A digest of everything the 3D pass draws from: cameras, meshes (and their versions), where
// they stand, their materials and textures, the sun, the ambient light and fog, 3D text and
// particles, and the picture's size and quality level. Two equal digests mean the same picture,
// so a still backdrop (a menu over the showroom) is drawn once and reused.
class SceneSignature {
public:
    uint64_t Of(int width, int height, int qualityLevel);
    // Whether the last digest saw anything drawn beyond the cameras' clears (a title card's
    // world is only a background colour: it has no edges to smooth).
    bool drawsAnything() const { return drawn_ > 0; }

private:
    int drawn_ = 0;
    // Reused every frame.
    std::vector<MeshRenderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<TextMeshLabel*> labels_;
    std::vector<ParticleSystem*> particles_;
};

} // namespace rs
