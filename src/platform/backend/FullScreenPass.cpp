/*
 * Draws one bufferless triangle over a whole framebuffer, shading it from a texture. The
 * constructor builds the program and points its sampler at unit 0, where Draw later binds the
 * picture.
 */
#include "platform/backend/FullScreenPass.h"

#include <epoxy/gl.h>

namespace rs {

namespace {

// Ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), which covers the whole clip square.
constexpr const char* fullScreenVertex = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1)) - 1.0;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

} // namespace

FullScreenPass::FullScreenPass(std::string_view name, std::string_view fragment, bool gles) {
    ok_ = program_.Build(name, fullScreenVertex, fragment, gles);
    if (ok_) {
        glUseProgram(program_.id());
        glUniform1i(program_.Uniform("uPicture"), 0);
    }
    glGenVertexArrays(1, &vao_);
}

FullScreenPass::~FullScreenPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void FullScreenPass::Draw(unsigned picture, int width, int height, unsigned destination) {
    glBindFramebuffer(GL_FRAMEBUFFER, destination);
    // Tested after the bind, so the destination ends up bound even without a program.
    if (!ok_) return;
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(program_.id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Depth clears obey this mask too, so it is turned back on.
    glDepthMask(GL_TRUE);
}

} // namespace rs
