/*
 * Creates OpenGL objects inside owning wrappers, builds shader programs and manages off-screen
 * render targets. makeProgram compiles both stages through compile, links them and throws with the
 * driver's log on failure. A RenderTarget is sized with resize, drawn into after bind and, when
 * multisampled, copied into its texture by resolve before that texture is read.
 */
#include "platform/window/Gl.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/base/Log.h"
#include "platform/window/ShaderDialect.h"

namespace sd::gfx {

// Like the four makers below, hands the new name straight to its wrapper, which deletes it when
// destroyed or reassigned.
GlBuffer makeBuffer() {
    GLuint id = 0;
    glGenBuffers(1, &id);
    return GlBuffer(id);
}
GlVertexArray makeVertexArray() {
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    return GlVertexArray(id);
}
GlTexture makeTexture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    return GlTexture(id);
}
GlFramebuffer makeFramebuffer() {
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    return GlFramebuffer(id);
}
GlRenderbuffer makeRenderbuffer() {
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    return GlRenderbuffer(id);
}

namespace {

// Deletes a shader object when compilation is over (the program keeps what it needs).
struct ShaderGuard {
    GLuint id;
    ~ShaderGuard() { glDeleteShader(id); }
};

GLuint compile(std::string_view name, GLenum stage, std::string_view src, ShaderGuard& guard) {
    GLuint s = glCreateShader(stage);
    // The guard takes the name before anything here can throw, so a failed compile still deletes
    // its shader.
    guard.id = s;
#ifdef __EMSCRIPTEN__
    // Declared at function level because src becomes a view of it and is read until glShaderSource
    // has copied the text.
    const std::string es = glslEs300(src);
    src = es;
#endif
    const char* text = src.data();
    GLint len = static_cast<GLint>(src.size());
    // The length is passed because a string_view need not end in a null character.
    glShaderSource(s, 1, &text, &len);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
        // At least one zeroed char, so log.data() is a valid empty string even when the driver
        // gives no log.
        std::vector<char> log(static_cast<size_t>(n > 1 ? n : 1));
        glGetShaderInfoLog(s, n, nullptr, log.data());
        throw std::runtime_error(cat("shader \"", name, "\" (",
                                     stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
                                     ") does not compile: ", log.data()));
    }
    return s;
}

}  // namespace

GlProgram makeProgram(std::string_view name, std::string_view vertexSrc,
                      std::string_view fragmentSrc) {
    // Zero is harmless to glDeleteShader, so if the vertex stage throws, the unused fragment guard
    // does nothing.
    ShaderGuard vg{0}, fg{0};
    GLuint vs = compile(name, GL_VERTEX_SHADER, vertexSrc, vg);
    GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragmentSrc, fg);
    GlProgram p(glCreateProgram());
    glAttachShader(p.get(), vs);
    glAttachShader(p.get(), fs);
    glLinkProgram(p.get());
    GLint ok = 0;
    glGetProgramiv(p.get(), GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetProgramiv(p.get(), GL_INFO_LOG_LENGTH, &n);
        std::vector<char> log(static_cast<size_t>(n > 1 ? n : 1));
        glGetProgramInfoLog(p.get(), n, nullptr, log.data());
        throw std::runtime_error(cat("shader \"", name, "\" does not link: ", log.data()));
    }
    // An attached shader is only marked for deletion; detaching lets the guards free both on
    // return instead of when the program dies.
    glDetachShader(p.get(), vs);
    glDetachShader(p.get(), fs);
    return p;
}

void RenderTarget::resize(int width, int height, bool depth, int samples) {
    width = width < 1 ? 1 : width;
    height = height < 1 ? 1 : height;
    if (samples > 1) {
        // The quality table may ask for more samples than the driver offers.
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        samples = std::min(samples, static_cast<int>(maxSamples));
    }
    // From here 0 means no multisampling, and samples_ doubles as that flag.
    if (samples < 2) samples = 0;
    // Compares values already clamped, as the stored ones are. If 16 samples are asked for and the
    // driver allows 8, the next equal request compares 8 with 8 and rebuilds nothing.
    if (fbo_ && width == width_ && height == height_ && depth == depth_ && samples == samples_)
        return;
    width_ = width, height_ = height, depth_ = depth, samples_ = samples;
    fbo_ = makeFramebuffer();
    // These three are not remade in every configuration, so old ones must go; readFramebuffer
    // picks its result by whether resolveFbo_ exists.
    resolveFbo_.reset();
    msColor_.reset();
    depthBuffer_.reset();
    color_ = makeTexture();
    glBindTexture(GL_TEXTURE_2D, color_.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and without them this one-level texture would
    // be incomplete for sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
    // With multisampling, drawing goes to a renderbuffer and color_ receives the picture only
    // through resolve.
    if (samples_) {
        msColor_ = makeRenderbuffer();
        glBindRenderbuffer(GL_RENDERBUFFER, msColor_.get());
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  msColor_.get());
    } else {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.get(),
                               0);
    }
    if (depth) {
        depthBuffer_ = makeRenderbuffer();
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_.get());
        // Depth must have the same sample count as colour, or the framebuffer is incomplete.
        if (samples_)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width,
                                             height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  depthBuffer_.get());
    }
    if (GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER); status != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error(cat("an off-screen target of ", width, "x", height, " with ",
                                     samples_, " samples could not be made (status ", status, ")"));
    if (samples_) {
        resolveFbo_ = makeFramebuffer();
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_.get());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.get(),
                               0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
    // The viewport is not part of framebuffer state, so binding alone would keep the previous
    // target's.
    glViewport(0, 0, width_, height_);
}

void RenderTarget::resolve() const {
    // A single-sampled target was drawn straight into its texture, so nothing is copied and the
    // current binding stays.
    if (!samples_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_.get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_.get());
    // A multisample blit needs equal source and destination sizes. Only colour is copied; depth
    // stays in the multisampled buffer.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace sd::gfx
