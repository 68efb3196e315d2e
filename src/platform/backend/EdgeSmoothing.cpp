#include "platform/backend/EdgeSmoothing.h"

#include <epoxy/gl.h>

namespace rs {

namespace {

// Edge smoothing from the picture alone: where the brightness steps from a pixel to its right or
// upper neighbour, blend it with the pixels beside it along the edge (never across it).
//
// The reads sit in a loop whose length is a uniform (2), so the compiler keeps it a loop: a
// software rasteriser shades both ways of a branch, but leaves a loop once every pixel of the
// group it shades together has left it. The first turn reads the pixel and its right and upper
// neighbours; the second, taken only by groups that hold an edge, the three more the blend needs.
// Most of a picture holds no edge, so most pixels pay three reads rather than six.
constexpr const char* smoothFragment = R"(
uniform sampler2D uPicture;
uniform int uTurns;
out vec4 fragColor;

float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    ivec2 top = textureSize(uPicture, 0) - 1;
    ivec2 o0 = ivec2(0, 0);
    ivec2 o1 = ivec2(1, 0);
    ivec2 o2 = ivec2(0, 1);
    vec3 result = vec3(0.0);
    vec3 kept = vec3(0.0);
    for (int i = 0; i < uTurns; ++i) {
        vec3 a = texelFetch(uPicture, clamp(at + o0, ivec2(0), top), 0).rgb;
        vec3 b = texelFetch(uPicture, clamp(at + o1, ivec2(0), top), 0).rgb;
        vec3 c = texelFetch(uPicture, clamp(at + o2, ivec2(0), top), 0).rgb;
        if (i > 0) {
            // Half the pixel, half the four beside it along the edge.
            result = 0.5 * result + 0.125 * (kept + a + b + c);
            break;
        }
        result = a;
        float lc = Luma(a);
        vec2 gradient = vec2(Luma(b) - lc, Luma(c) - lc);
        if (max(abs(gradient.x), abs(gradient.y)) < max(0.04, lc * 0.1)) break;
        if (abs(gradient.x) >= abs(gradient.y)) {
            // The step is sideways, so the edge runs up and down: the rows above and below, in
            // this pixel's column and the next one on the side the gradient points to.
            int dx = gradient.x > 0.0 ? 1 : -1;
            kept = c;
            o0 = ivec2(dx, 1);
            o1 = ivec2(0, -1);
            o2 = ivec2(dx, -1);
        } else {
            int dy = gradient.y > 0.0 ? 1 : -1;
            kept = b;
            o0 = ivec2(1, dy);
            o1 = ivec2(-1, 0);
            o2 = ivec2(-1, dy);
        }
    }
    fragColor = vec4(result, 1.0);
}
)";

} // namespace

EdgeSmoothing::EdgeSmoothing(bool gles) : pass_("smooth", smoothFragment, gles) {
    if (pass_.ok()) glUniform1i(pass_.program().Uniform("uTurns"), 2);
}

} // namespace rs
