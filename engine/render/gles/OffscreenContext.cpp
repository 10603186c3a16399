/*
 * Brings up EGL without a window and leaves a context current whose bound framebuffer is backed by
 * renderbuffers, so later GL calls on this thread draw there. OpenDisplay picks the display and
 * tells Create whether a surface is needed; Create then makes the context, the pbuffer if needed,
 * and the framebuffer, in that order. A step that fails once the display is open fills error and
 * goes through Destroy, which also serves the destructor and a repeated Create.
 */
#include "engine/render/gles/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstring>

namespace Engine {

namespace {

// The returned display is already initialised, or EGL_NO_DISPLAY. surfaceless becomes true only
// once the Mesa display has initialised; a failure before that falls through to the default
// display.
EGLDisplay OpenDisplay(bool& surfaceless) {
    surfaceless = false;
    // Queried without a display, this gives the client extensions, or null where EGL cannot report
    // them, hence the check before strstr.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (extensions && std::strstr(extensions, "EGL_MESA_platform_surfaceless") && getPlatformDisplay) {
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) {
            surfaceless = true;
            return display;
        }
    }
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
    return EGL_NO_DISPLAY;
}

}  // namespace

OffscreenContext::~OffscreenContext() { Destroy(); }

bool OffscreenContext::Create(int width, int height, std::string& error) {
    Destroy();
    bool surfaceless = false;
    EGLDisplay display = OpenDisplay(surfaceless);
    if (display == EGL_NO_DISPLAY) {
        error = "offscreen GL: no EGL display (neither Mesa's surfaceless platform nor the default one)";
        return false;
    }
    // Stored before the next steps can fail, because Destroy returns at once while _display is
    // null and would leave a context or surface behind.
    _display = display;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = "offscreen GL: EGL cannot bind the OpenGL ES API";
        Destroy();
        return false;
    }
    // A surface type of 0 puts no demand on the config; left out, EGL would ask for window
    // support. Depth is not requested because it comes from a renderbuffer below.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, surfaceless ? 0 : EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) {
        error = "offscreen GL: no EGL config with OpenGL ES 3";
        Destroy();
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    _context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (_context == EGL_NO_CONTEXT) {
        _context = nullptr;
        error = "offscreen GL: EGL cannot create an OpenGL ES 3.0 context";
        Destroy();
        return false;
    }
    if (!surfaceless) {
        // The pbuffer only gives eglMakeCurrent a surface to bind; its 16x16 size does not limit
        // the picture, which is width x height in the framebuffer.
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
        _surface = eglCreatePbufferSurface(display, config, pbufferAttributes);
        if (_surface == EGL_NO_SURFACE) {
            _surface = nullptr;
            error = "offscreen GL: EGL cannot create a pbuffer";
            Destroy();
            return false;
        }
    }
    EGLSurface surface = _surface ? EGLSurface(_surface) : EGL_NO_SURFACE;
    if (!eglMakeCurrent(display, surface, surface, EGLContext(_context))) {
        error = "offscreen GL: EGL cannot make the context current";
        Destroy();
        return false;
    }
    const GLubyte* renderer = glGetString(GL_RENDERER);
    _rendererName = renderer ? reinterpret_cast<const char*>(renderer) : "unknown";

    glGenRenderbuffers(1, &_colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, _colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &_depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, _depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "offscreen GL: the " + std::to_string(width) + "x" + std::to_string(height) +
                " framebuffer is incomplete";
        Destroy();
        return false;
    }
    _width = width;
    _height = height;
    return true;
}

void OffscreenContext::Destroy() {
    if (!_display) return;
    EGLDisplay display = EGLDisplay(_display);
    // GL deletes act on whichever context is current, so these names are deleted only when it is
    // this one; otherwise the objects go with the unshared context below.
    if (_context && eglGetCurrentContext() == EGLContext(_context)) {
        if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
        if (_colorBuffer) glDeleteRenderbuffers(1, &_colorBuffer);
        if (_depthBuffer) glDeleteRenderbuffers(1, &_depthBuffer);
    }
    _framebuffer = _colorBuffer = _depthBuffer = 0;
    // EGL puts off destroying a context or surface that is still current, so both are let go
    // first.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (_surface) eglDestroySurface(display, EGLSurface(_surface));
    if (_context) eglDestroyContext(display, EGLContext(_context));
    // The display stays initialised for the process's life (EGL keeps one per platform anyway):
    // terminating it unloads the driver, and leak checkers then cannot tell what the driver kept
    // at exit from leaks of ours.
    _display = _context = _surface = nullptr;
    _width = _height = 0;
}

}  // namespace Engine
