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

// Edge smoothing from the picture alone: where the brightness of a pixel's diagonal neighbours
// says an edge runs through it, blend along the edge's direction (never across it). Flat areas
// read five texels and leave.
constexpr const char* smoothFragment = R"(
uniform sampler2D uPicture;
uniform vec2 uTexel;
out vec4 fragColor;

float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    vec3 centre = texelFetch(uPicture, at, 0).rgb;
    ivec2 top = textureSize(uPicture, 0) - 1;
    float lc = Luma(centre);
    float lnw = Luma(texelFetch(uPicture, clamp(at + ivec2(-1, 1), ivec2(0), top), 0).rgb);
    float lne = Luma(texelFetch(uPicture, clamp(at + ivec2(1, 1), ivec2(0), top), 0).rgb);
    float lsw = Luma(texelFetch(uPicture, clamp(at + ivec2(-1, -1), ivec2(0), top), 0).rgb);
    float lse = Luma(texelFetch(uPicture, clamp(at + ivec2(1, -1), ivec2(0), top), 0).rgb);
    float lo = min(lc, min(min(lnw, lne), min(lsw, lse)));
    float hi = max(lc, max(max(lnw, lne), max(lsw, lse)));
    if (hi - lo < max(0.04, hi * 0.125)) {
        fragColor = vec4(centre, 1.0);
        return;
    }
    vec2 uv = gl_FragCoord.xy * uTexel;
    // Across the brightness gradient is across the edge; the blur runs at right angles to it.
    vec2 dir = vec2((lsw + lse) - (lnw + lne), (lnw + lsw) - (lne + lse));
    float damp = max((lnw + lne + lsw + lse) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + damp), -8.0, 8.0) * uTexel;
    vec3 inner = 0.5 * (texture(uPicture, uv - dir * (1.0 / 6.0)).rgb + texture(uPicture, uv + dir * (1.0 / 6.0)).rgb);
    vec3 outer = 0.5 * inner + 0.25 * (texture(uPicture, uv - dir * 0.5).rgb + texture(uPicture, uv + dir * 0.5).rgb);
    float lOuter = Luma(outer);
    // The long blend can reach past the edge into something else: keep the short one then.
    fragColor = vec4(lOuter < lo || lOuter > hi ? inner : outer, 1.0);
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
