// EGL set-up for offscreen drawing: surfaceless Mesa, else a pbuffer on the default display.
#include "platform/render/gl/EglOffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <fmt/format.h>

#include <cstring>

#include "platform/render/gl/internal/Gl.h"

namespace loom::gl {

namespace {

// Builds a GL ES 3 context without a window and reports failures as one line of text. Create tries
// a surfaceless display, falls back to the default one, then picks a configuration, creates the
// context and, where needed, a tiny surface, and makes them current. Each handle is stored in the
// object as soon as it exists, so an early return lets the destructor release what was made so
// far. MakeCurrent rebinds the same handles later.
bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    const std::size_t n = std::strlen(name);
    // Only whole space-separated names count, so "EGL_KHR_surface" does not match inside
    // "EGL_KHR_surfaceless_context". The search goes on after a partial hit, as the full name may
    // come later.
    for (const char* p = list; (p = std::strstr(p, name)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

EGLDisplay SurfacelessDisplay() {
    // Asking with EGL_NO_DISPLAY gives the client extensions, which can be read before any display
    // exists. EGL versions without them return null, which HasExtension treats as not found.
    const char* clientExts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(clientExts, "EGL_MESA_platform_surfaceless")) return EGL_NO_DISPLAY;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

}  // namespace

std::unique_ptr<EglOffscreenContext> EglOffscreenContext::Create(std::string& error) {
    std::unique_ptr<EglOffscreenContext> ctx(new EglOffscreenContext());
    EGLDisplay display = SurfacelessDisplay();
    EGLint major = 0, minor = 0;
    // This flag records that the surfaceless display both exists and initialised; if either fails,
    // the default display takes its place.
    bool surfaceless = display != EGL_NO_DISPLAY && eglInitialize(display, &major, &minor);
    if (!surfaceless) {
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
            error = fmt::format("EGL: no display could be initialised (error 0x{:x})", eglGetError());
            return nullptr;
        }
    }
    // Until this is set the destructor does nothing, so the failure above has no handles to
    // release.
    ctx->display_ = display;
    // The API must be bound before eglCreateContext, which creates a context for the API bound at
    // that time.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = "EGL: OpenGL ES is not available";
        return nullptr;
    }
    // The pbuffer bit has to be requested because EGL otherwise asks for window support. The
    // colour sizes are minimums, not exact matches.
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                    EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // A failed call leaves count at its initial 0, so the one test below covers both an error and
    // an empty result.
    eglChooseConfig(display, configAttribs, &config, 1, &count);
    if (count == 0) {
        error = "EGL: no configuration offers OpenGL ES 3";
        return nullptr;
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        error = fmt::format("EGL: could not create an OpenGL ES 3.0 context (error 0x{:x})", eglGetError());
        return nullptr;
    }
    ctx->context_ = context;
    // Surfaceless needs no surface at all; the default display gets a 1x1 pbuffer, since we draw into
    // framebuffer objects anyway.
    EGLSurface surface = EGL_NO_SURFACE;
    // A surfaceless display still needs the pbuffer when it lacks the extension for making a
    // context current without a surface.
    if (!surfaceless || !HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
        const EGLint pbufferAttribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, pbufferAttribs);
        if (surface == EGL_NO_SURFACE) {
            error = fmt::format("EGL: could not create a pbuffer (error 0x{:x})", eglGetError());
            return nullptr;
        }
    }
    ctx->surface_ = surface;
    if (!eglMakeCurrent(display, surface, surface, context)) {
        error = fmt::format("EGL: could not make the context current (error 0x{:x})", eglGetError());
        return nullptr;
    }
    // The query needs a current context, so it has to follow eglMakeCurrent.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    ctx->renderer_ = name ? name : "unknown";
    return ctx;
}

EglOffscreenContext::~EglOffscreenContext() {
    if (!display_) return;
    // EGL delays destroying a context or surface that is still current, so they are released
    // first. The calling thread is left with no current context, and another context used there
    // must be made current again.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_) eglDestroySurface(display_, surface_);
    if (context_) eglDestroyContext(display_, context_);
    // The display is left initialised: EGL displays are shared per process, and a second context
    // (another test) may still use it.
}

void EglOffscreenContext::MakeCurrent() {
    eglMakeCurrent(display_, surface_, surface_, context_);
}

}  // namespace loom::gl
