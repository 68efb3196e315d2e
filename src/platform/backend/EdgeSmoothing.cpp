#include "platform/backend/EdgeSmoothing.h"

#include <epoxy/gl.h>

namespace rs {

namespace {

// One triangle over the whole target; no vertex data.
constexpr const char* fullScreenVertex = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1)) - 1.0;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Edge smoothing from the picture alone: where the brightness steps from a pixel to its right or
// upper neighbour, blend two samples taken along the edge (never across it). Three texel reads
// for every pixel and two filtered ones: a software rasteriser pays for each on the CPU.
constexpr const char* smoothFragment = R"(
uniform sampler2D uPicture;
uniform vec2 uTexel;
out vec4 fragColor;

float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    ivec2 top = textureSize(uPicture, 0) - 1;
    vec3 centre = texelFetch(uPicture, at, 0).rgb;
    float lc = Luma(centre);
    float le = Luma(texelFetch(uPicture, min(at + ivec2(1, 0), top), 0).rgb);
    float ln = Luma(texelFetch(uPicture, min(at + ivec2(0, 1), top), 0).rgb);
    vec2 gradient = vec2(le - lc, ln - lc);
    float contrast = max(abs(gradient.x), abs(gradient.y));
    if (contrast < max(0.04, lc * 0.1)) {
        fragColor = vec4(centre, 1.0);
        return;
    }
    // Along the edge is at right angles to the brightness gradient; the taps sit a texel out,
    // half a texel towards the neighbours the gradient was read from.
    vec2 along = normalize(vec2(-gradient.y, gradient.x)) * uTexel;
    vec2 uv = (gl_FragCoord.xy + 0.5 * sign(gradient) * step(vec2(0.5 * contrast), abs(gradient))) * uTexel;
    vec3 blend = 0.5 * (texture(uPicture, uv + along).rgb + texture(uPicture, uv - along).rgb);
    fragColor = vec4(mix(centre, blend, 0.5), 1.0);
}
)";

} // namespace

EdgeSmoothing::EdgeSmoothing(bool gles) {
    ok_ = program_.Build("smooth", fullScreenVertex, smoothFragment, gles);
    if (ok_) {
        glUseProgram(program_.id());
        glUniform1i(program_.Uniform("uPicture"), 0);
        texel_ = program_.Uniform("uTexel");
    }
    glGenVertexArrays(1, &vao_);
}

EdgeSmoothing::~EdgeSmoothing() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void EdgeSmoothing::Draw(unsigned picture, int width, int height, unsigned destination) {
    glBindFramebuffer(GL_FRAMEBUFFER, destination);
    if (!ok_) return;
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(program_.id());
    glUniform2f(texel_, 1.0f / float(width), 1.0f / float(height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

} // namespace rs
