// The browser build compiles the renderer's GLSL 3.30 shaders as GLSL ES 3.00.
#include <gtest/gtest.h>

#include "platform/window/ShaderDialect.h"

namespace {

struct Case {
    const char* what;
    const char* src;
    // Null and an empty string mean different things here: an empty body expects the bare header,
    // null expects the input untouched and no header at all.
    const char* expectedBody;  // what follows the ES header; null: the source comes back as it is
};

// Compared byte for byte, so the order of these lines and the closing newline count: the kept body
// has to start directly after the sampler2DShadow line.
constexpr const char* kHeader =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp usampler2D;\n"
    "precision highp sampler2DShadow;\n";

TEST(ShaderDialect, TheVersionLineBecomesEsWithItsPrecisions) {
    // In the blank-lines row, the empty line, the indent, the trailing space and the "\r\n" all
    // vanish, so the output goes from the header straight to "#define". The 3300 row rules out
    // matching on the prefix "330" alone.
    const Case cases[] = {
        {"core profile", "#version 330 core\nvoid main() {}\n", "void main() {}\n"},
        {"without a profile", "#version 330\nout vec4 c;\n", "out vec4 c;\n"},
        {"blank lines and trailing blanks first", "\n  #version 330 core \r\n#define A 1\n",
         "#define A 1\n"},
        {"the version line alone", "#version 330 core", ""},
        {"another version", "#version 450 core\nvoid main() {}\n", nullptr},
        {"a version that only starts the same", "#version 3300\n", nullptr},
        {"another profile", "#version 330 compatibility\n", nullptr},
        {"no version line", "void main() {}\n", nullptr},
        {"nothing", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = sd::gfx::glslEs300(c.src);
        if (c.expectedBody)
            EXPECT_EQ(out, std::string(kHeader) + c.expectedBody);
        else
            EXPECT_EQ(out, c.src);
    }
}

}  // namespace
