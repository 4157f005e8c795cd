/*
 * Turns a desktop shader's leading version line into the GLSL ES header; a source that does not
 * begin with that exact line comes back as a plain copy.
 */
#include "platform/window/ShaderDialect.h"

namespace sd::gfx {

std::string glslEs300(std::string_view src) {
    std::size_t start = src.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos || src.substr(start, 12) != "#version 330")
        return std::string(src);
    std::size_t end = src.find('\n', start);
    std::string_view line =
        src.substr(start, end == std::string_view::npos ? src.size() - start : end - start);
    // Only "#version 330" or "#version 330 core" (with trailing blanks) is ours to replace.
    std::string_view rest = line.substr(12);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
        rest.remove_suffix(1);
    // A longer number such as "#version 3300" leaves "0" here and so passes through untouched.
    if (!rest.empty() && rest != " core") return std::string(src);
    std::string out =
        "#version 300 es\n"
        "precision highp float;\n"
        "precision highp int;\n"
        "precision highp sampler2D;\n"
        "precision highp usampler2D;\n"
        "precision highp sampler2DShadow;\n";
    // Blanks before START are dropped as well, because GLSL ES 3.00 accepts #version only on the
    // very first line.
    if (end != std::string_view::npos) out.append(src.substr(end + 1));
    return out;
}

}  // namespace sd::gfx
