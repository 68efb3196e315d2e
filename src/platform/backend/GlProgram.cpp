/*
 * Turns a pair of shader bodies into a linked GL program, taking a binary kept on disk when the
 * driver accepts it and compiling otherwise. Build puts the version prefix on both bodies, and
 * those full texts serve both as the cache key and as the source to compile. A freshly linked
 * program is stored for the next run before it becomes the object's own. All of this needs a
 * current GL context.
 */
#include "platform/backend/GlProgram.h"

#include <epoxy/gl.h>

#include <mutex>
#include <vector>

#include "platform/core/Log.h"
#include "platform/media/ProgramBinaryFile.h"

namespace rs {

namespace {

// Returns a shader the caller must delete, or 0 once the driver's log has been reported and the
// failed shader freed.
unsigned Compile(GLenum stage, const std::string& source, std::string_view name) {
    const unsigned shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte, so the log prints as an empty string when the driver reports
        // length 0.
        std::vector<char> log(std::size_t(std::max(length, 1)));
        glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
        Log::Error("Shader '", name, "' (", stage == GL_VERTEX_SHADER ? "vertex" : "fragment", ") failed: ", log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Linked programs kept between runs, where the driver hands them out. The driver's own binary
// is only good for the same driver and version, which the file name includes; one it refuses
// anyway (an update of the same name) is compiled again and replaced.
class BinaryCache {
public:
    BinaryCache(std::string_view name, const std::string& vertex, const std::string& fragment) {
        // Each early return leaves file_ empty, which turns Load and Store into no-ops.
        if (!Supported()) return;
        folder_ = ProgramBinaryFile::DefaultFolder();
        if (folder_.empty()) return;
        const auto text = [](GLenum what) {
            const auto* s = reinterpret_cast<const char*>(glGetString(what));
            return std::string_view(s ? s : "");
        };
        // The sources already carry their prefix, so desktop and ES builds of one shader have
        // different keys.
        file_ = ProgramBinaryFile::NameFor(
            {text(GL_VENDOR), text(GL_RENDERER), text(GL_VERSION), name, vertex, fragment});
    }
    bool enabled() const { return !file_.empty(); }

    // A program linked from the kept binary, or 0 when there is none the driver takes.
    unsigned Load() const {
        if (!enabled()) return 0;
        const auto bytes = ProgramBinaryFile::Read(folder_ / file_);
        uint32_t format = 0;
        std::string payload;
        if (!bytes || !ProgramBinaryFile::Decode(*bytes, format, payload)) return 0;
        const unsigned program = glCreateProgram();
        glProgramBinary(program, format, payload.data(), GLsizei(payload.size()));
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        // A refused binary shows up as a failed link; returning 0 sends Build on to compile from
        // source.
        if (!ok) {
            glDeleteProgram(program);
            return 0;
        }
        return program;
    }

    void Store(unsigned program) const {
        if (!enabled()) return;
        GLint length = 0;
        glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
        if (length <= 0 || std::size_t(length) > ProgramBinaryFile::maxBytes) return;
        std::string payload(std::size_t(length), '\0');
        GLenum format = 0;
        GLsizei written = 0;
        glGetProgramBinary(program, length, &written, &format, payload.data());
        if (written <= 0) return;
        // The driver may write fewer bytes than it announced, and only those belong in the file.
        payload.resize(std::size_t(written));
        if (ProgramBinaryFile::Write(folder_, file_, ProgramBinaryFile::Encode(uint32_t(format), payload))) {
            ProgramBinaryFile::Prune(folder_, ProgramBinaryFile::keptPrograms);
        } else {
            // Static, so one warning covers every program in the run, however many fail to be
            // written.
            static std::once_flag once;
            std::call_once(once, [this] {
                Log::Warning("Shaders: compiled programs cannot be kept in ", folder_.string(),
                             "; each start compiles them again");
            });
        }
    }

private:
    static bool Supported() {
        // Versions are major times ten plus minor: a 3.3 context gives 33 and needs the extension,
        // while ES 3.0 gives 30 and has the calls built in.
        const bool entryPoints =
            epoxy_is_desktop_gl() ? epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary")
                                  : epoxy_gl_version() >= 30;
        if (!entryPoints) return false;
        // A driver may have the entry points and still offer no format, in which case nothing
        // could be saved.
        GLint formats = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        return formats > 0;
    }

    std::filesystem::path folder_;
    std::string file_;
};

} // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

// The version directive must come first in a shader, so bodies passed to Build carry none. ES
// fragment shaders have no default precision for floats or shadow samplers, hence the extra lines.
std::string GlProgram::Prefix(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"
                : "#version 330 core\n";
}

// Replaces the held program only after success: when compiling or linking fails, the earlier id_
// stays usable. Uniform locations and values from before a successful rebuild do not carry over.
bool GlProgram::Build(std::string_view name, std::string_view vertex, std::string_view fragment, bool gles) {
    const std::string prefix = Prefix(gles);
    const std::string vertexText = prefix + std::string(vertex), fragmentText = prefix + std::string(fragment);
    const BinaryCache cache(name, vertexText, fragmentText);
    if (const unsigned kept = cache.Load()) {
        if (id_) glDeleteProgram(id_);
        id_ = kept;
        return true;
    }
    const unsigned vs = Compile(GL_VERTEX_SHADER, vertexText, name);
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, fragmentText, name);
    // Both stages are compiled before this test, so errors in each are logged in one go; the one
    // that succeeded still has to be freed.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    const unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // The hint only counts for a later link, so it has to precede glLinkProgram.
    if (cache.enabled()) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(program);
    // Detached, the shaders (and the compiler's copy of them) go now rather than with the program.
    glDetachShader(program, vs);
    glDetachShader(program, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error("Shader '", name, "' failed to link: ", log);
        glDeleteProgram(program);
        return false;
    }
    cache.Store(program);
    if (id_) glDeleteProgram(id_);
    id_ = program;
    return true;
}

// GL silently ignores a uniform set at location -1, so callers may set names the linker dropped as
// unused.
int GlProgram::Uniform(const char* name) const { return id_ ? glGetUniformLocation(id_, name) : -1; }

} // namespace rs
