#pragma once

#include <string>
#include <string_view>

namespace rs {

// A linked GL shader program. Sources are written once for both GLSL 3.30 core and GLSL ES
// 3.00; the #version line and the precision defaults are put in front here.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False (logged with the driver's message) when either stage or the link fails.
    bool Build(std::string_view name, std::string_view vertex, std::string_view fragment, bool gles);
    unsigned id() const { return id_; }
    // -1 for a uniform the driver optimised away; GL ignores writes to -1.
    int Uniform(const char* name) const;

    static std::string Prefix(bool gles);

private:
    unsigned id_ = 0;
};

} // namespace rs
