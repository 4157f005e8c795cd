#pragma once
// Owning wrappers of OpenGL objects (move-only; the object is deleted with its wrapper) and
// shader compilation. They need a current OpenGL 3.3 context: make them after the window's
// context exists and drop them before it goes.
#ifdef __EMSCRIPTEN__
// The browser build draws with WebGL 2, which is OpenGL ES 3.0.
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <string>
#include <string_view>
#include <utility>

#ifdef __EMSCRIPTEN__
// OpenGL ES names its one draw buffer through the list form only.
inline void glDrawBuffer(GLenum buffer) { glDrawBuffers(1, &buffer); }
#endif

namespace sd::gfx {

// One GL name with its delete function.
template <void (*Delete)(GLuint)>
class GlName {
  public:
    GlName() = default;
    explicit GlName(GLuint id) : id_(id) {}
    GlName(GlName&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
    GlName& operator=(GlName&& o) noexcept {
        if (this != &o) {
            reset();
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    GlName(const GlName&) = delete;
    GlName& operator=(const GlName&) = delete;
    ~GlName() { reset(); }

    GLuint get() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void reset() {
        if (id_) Delete(id_);
        id_ = 0;
    }

  private:
    GLuint id_ = 0;
};

namespace detail {
inline void deleteBuffer(GLuint id) { glDeleteBuffers(1, &id); }
inline void deleteVertexArray(GLuint id) { glDeleteVertexArrays(1, &id); }
inline void deleteTexture(GLuint id) { glDeleteTextures(1, &id); }
inline void deleteFramebuffer(GLuint id) { glDeleteFramebuffers(1, &id); }
inline void deleteRenderbuffer(GLuint id) { glDeleteRenderbuffers(1, &id); }
inline void deleteProgram(GLuint id) { glDeleteProgram(id); }
}  // namespace detail

using GlBuffer = GlName<detail::deleteBuffer>;
using GlVertexArray = GlName<detail::deleteVertexArray>;
using GlTexture = GlName<detail::deleteTexture>;
using GlFramebuffer = GlName<detail::deleteFramebuffer>;
using GlRenderbuffer = GlName<detail::deleteRenderbuffer>;
using GlProgram = GlName<detail::deleteProgram>;

GlBuffer makeBuffer();
GlVertexArray makeVertexArray();
GlTexture makeTexture();
GlFramebuffer makeFramebuffer();
GlRenderbuffer makeRenderbuffer();

// Compiles and links a program from GLSL 3.30 sources; throws std::runtime_error with the
// driver's log (and NAME) when either stage or the link fails.
GlProgram makeProgram(std::string_view name, std::string_view vertexSrc,
                      std::string_view fragmentSrc);

// A colour texture (RGBA8, linear filtering, clamped) with an optional depth buffer and
// multisampling, to draw into and read from.
class RenderTarget {
  public:
    // SAMPLES > 1 makes multisampled renderbuffers; resolve() then copies them into the
    // texture.
    void resize(int width, int height, bool depth, int samples = 0);
    int width() const { return width_; }
    int height() const { return height_; }
    bool hasDepth() const { return depth_; }
    // Binds the target for drawing, with its viewport.
    void bind() const;
    // Multisampled targets: copies the samples into the readable texture.
    void resolve() const;
    GLuint texture() const { return color_.get(); }
    GLuint readFramebuffer() const { return resolveFbo_ ? resolveFbo_.get() : fbo_.get(); }
    explicit operator bool() const { return static_cast<bool>(fbo_); }

  private:
    int width_ = 0, height_ = 0, samples_ = 0;
    bool depth_ = false;
    GlFramebuffer fbo_;         // drawn into
    GlFramebuffer resolveFbo_;  // multisampled only: holds the texture
    GlTexture color_;
    GlRenderbuffer msColor_;
    GlRenderbuffer depthBuffer_;
};

}  // namespace sd::gfx
