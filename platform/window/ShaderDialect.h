#pragma once
// The renderer's shaders are written once, in GLSL 3.30 core. The browser build's WebGL 2
// takes GLSL ES 3.00: glslEs300 turns one into the other at compile time (the version line,
// and the default precisions ES asks for), so the shader texts stay the same for both.
#include <string>
#include <string_view>

namespace sd::gfx {

// SRC with its leading "#version 330 [core]" line replaced by "#version 300 es" and the
// precision statements; a source without that line comes back unchanged.
std::string glslEs300(std::string_view src);

}  // namespace sd::gfx
