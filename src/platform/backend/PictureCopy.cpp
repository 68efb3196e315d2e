/*
 * Copies a picture pixel for pixel through a full-screen shader pass.
 */
#include "platform/backend/PictureCopy.h"

namespace rs {

namespace {

// Fetching by pixel position neither scales nor filters; alpha becomes 1.
constexpr const char* copyFragment = R"(
uniform sampler2D uPicture;
out vec4 fragColor;
void main() { fragColor = vec4(texelFetch(uPicture, ivec2(gl_FragCoord.xy), 0).rgb, 1.0); }
)";

} // namespace

PictureCopy::PictureCopy(bool gles) : pass_("copy", copyFragment, gles) {}

} // namespace rs
