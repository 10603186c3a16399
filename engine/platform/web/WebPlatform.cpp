/*
 * Runs the engine inside a browser page: Start creates the WebGL2 context, sizes the canvas and
 * registers the callbacks, then Run asks for animation frames. Each frame's time is stored in
 * _frameMs, and Step turns it into game time for Runtime::Frame. Touch and mouse events go to the
 * touch router, size changes to the router and the screen system. Hiding the page or losing the
 * context each adds a pause reason; while paused the frame loop goes on, but Step runs no game
 * frame.
 */
#include "engine/platform/web/WebPlatform.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/device/Screen.h"

namespace Engine {

namespace {
constexpr double NOMINAL_STEP_SECONDS = 1.0 / 60.0;
}  // namespace

// Emscripten's C interface takes plain function pointers, so these are static and get the platform
// back from the user pointer given at registration. For the DOM events, returning EM_TRUE stops
// the browser's default action; for AnimationFrame it asks for another frame.
struct WebPlatformEvents {
    static EM_BOOL AnimationFrame(double timeMs, void* self) {
        auto& platform = *static_cast<WebPlatform*>(self);
        platform._frameMs = timeMs;
        platform.Step();
        return platform._running ? EM_TRUE : EM_FALSE;
    }
    static EM_BOOL Resize(int, const EmscriptenUiEvent*, void* self) {
        static_cast<WebPlatform*>(self)->Resize();
        return EM_FALSE;
    }
    static EM_BOOL Touch(int type, const EmscriptenTouchEvent* event, void* self) {
        auto& platform = *static_cast<WebPlatform*>(self);
        FingerEvent kind = FingerEvent::Move;
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART: kind = FingerEvent::Down; break;
            case EMSCRIPTEN_EVENT_TOUCHEND: kind = FingerEvent::Up; break;
            case EMSCRIPTEN_EVENT_TOUCHCANCEL: kind = FingerEvent::Cancel; break;
            default: break;
        }
        const double seconds = emscripten_get_now() / 1000.0;
        for (int i = 0; i < event->numTouches; ++i) {
            const EmscriptenTouchPoint& t = event->touches[i];
            // The event also lists fingers that are down but did not change. Passing them on
            // would, on a touchend, lift a finger still held.
            if (!t.isChanged) continue;
            platform._touches.Touch(kind, t.identifier, float(t.targetX), float(t.targetY), seconds);
        }
        // Handled here: no scrolling, no zoom, no emulated mouse events after the touch.
        return EM_TRUE;
    }
    static EM_BOOL Mouse(int type, const EmscriptenMouseEvent* event, void* self) {
        auto& platform = *static_cast<WebPlatform*>(self);
        FingerEvent kind = FingerEvent::Move;
        switch (type) {
            case EMSCRIPTEN_EVENT_MOUSEDOWN: kind = FingerEvent::Down; break;
            case EMSCRIPTEN_EVENT_MOUSEUP: kind = FingerEvent::Up; break;
            // The mouse callbacks sit on the canvas alone, so a release outside it is not heard;
            // cancelling on leave keeps the button from staying held.
            case EMSCRIPTEN_EVENT_MOUSELEAVE: kind = FingerEvent::Cancel; break;
            default: break;
        }
        // Only the primary button (0) counts for down and up. A move or leave is not a button
        // change, so both skip the test; the router ignores them while the button is not held.
        if (kind != FingerEvent::Move && kind != FingerEvent::Cancel && event->button != 0) return EM_FALSE;
        platform._touches.Mouse(kind, float(event->targetX), float(event->targetY), emscripten_get_now() / 1000.0);
        return kind == FingerEvent::Down ? EM_TRUE : EM_FALSE;
    }
    static EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
        static_cast<WebPlatform*>(self)->SetHidden(event->hidden != 0);
        return EM_FALSE;
    }
    static EM_BOOL ContextLost(int, const void*, void* self) {
        static_cast<WebPlatform*>(self)->Lose();
        // Prevents the default: without it the browser never restores the context.
        return EM_TRUE;
    }
    static EM_BOOL ContextRestored(int, const void*, void* self) {
        static_cast<WebPlatform*>(self)->Restore();
        return EM_TRUE;
    }
};

WebPlatform::WebPlatform(Runtime& runtime, WebPlatformSettings settings)
    : _runtime(runtime), _settings(std::move(settings)), _touches(runtime.GetSystem<InputSystem>()) {}

WebPlatform::~WebPlatform() {
    // Without a context Start registered nothing, so there is nothing to undo. Otherwise the
    // callbacks are cleared by null ones, as they hold this object's address.
    if (!_context) return;
    const char* canvas = _settings.canvas.c_str();
    emscripten_set_touchstart_callback(canvas, nullptr, false, nullptr);
    emscripten_set_touchmove_callback(canvas, nullptr, false, nullptr);
    emscripten_set_touchend_callback(canvas, nullptr, false, nullptr);
    emscripten_set_touchcancel_callback(canvas, nullptr, false, nullptr);
    emscripten_set_mousedown_callback(canvas, nullptr, false, nullptr);
    emscripten_set_mousemove_callback(canvas, nullptr, false, nullptr);
    emscripten_set_mouseup_callback(canvas, nullptr, false, nullptr);
    emscripten_set_mouseleave_callback(canvas, nullptr, false, nullptr);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, false, nullptr);
    emscripten_set_webglcontextlost_callback(canvas, nullptr, false, nullptr);
    emscripten_set_webglcontextrestored_callback(canvas, nullptr, false, nullptr);
    emscripten_webgl_destroy_context(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(_context));
}

bool WebPlatform::Start(IWebGraphics& graphics, std::string& error) {
    const char* canvas = _settings.canvas.c_str();
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = _settings.antialias ? EM_TRUE : EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvas, &attributes);
    // Handles are positive; zero or a negative result code means no context, and _context is then
    // not touched.
    if (context <= 0) {
        error = "this browser gives no WebGL2 context on " + _settings.canvas;
        return false;
    }
    _context = intptr_t(context);
    emscripten_webgl_make_context_current(context);
    _graphics = &graphics;
    // Needs _context set, to ask for the real buffer size, and comes before OnContextReady so the
    // screen system has its size when the graphics are built.
    Resize();
    if (!graphics.OnContextReady(error)) return false;

    emscripten_set_touchstart_callback(canvas, this, false, &WebPlatformEvents::Touch);
    emscripten_set_touchmove_callback(canvas, this, false, &WebPlatformEvents::Touch);
    emscripten_set_touchend_callback(canvas, this, false, &WebPlatformEvents::Touch);
    emscripten_set_touchcancel_callback(canvas, this, false, &WebPlatformEvents::Touch);
    emscripten_set_mousedown_callback(canvas, this, false, &WebPlatformEvents::Mouse);
    emscripten_set_mousemove_callback(canvas, this, false, &WebPlatformEvents::Mouse);
    emscripten_set_mouseup_callback(canvas, this, false, &WebPlatformEvents::Mouse);
    emscripten_set_mouseleave_callback(canvas, this, false, &WebPlatformEvents::Mouse);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, &WebPlatformEvents::Resize);
    emscripten_set_visibilitychange_callback(this, false, &WebPlatformEvents::Visibility);
    emscripten_set_webglcontextlost_callback(canvas, this, false, &WebPlatformEvents::ContextLost);
    emscripten_set_webglcontextrestored_callback(canvas, this, false, &WebPlatformEvents::ContextRestored);

    // No visibilitychange event comes for a page that is already hidden, so its state is read once
    // here. It goes to SetPaused and not SetHidden, so neither FocusChanged nor the _onHidden hook
    // runs.
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden)
        SetPaused(PauseReason::PageHidden, true);
    return true;
}

void WebPlatform::Run() {
    if (_running || !_context) return;
    _running = true;
    emscripten_request_animation_frame_loop(&WebPlatformEvents::AnimationFrame, this);
}

void WebPlatform::Resize() {
    const char* canvas = _settings.canvas.c_str();
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(canvas, &cssWidth, &cssHeight);
    // std::clamp needs maxPixelRatio to be at least 1. With a limit of 2, a device ratio of 3 on a
    // 360x640 CSS canvas gives 720x1280 pixels instead of 1080x1920.
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, _settings.maxPixelRatio);
    const int width = std::max(1, int(std::lround(cssWidth * ratio)));
    const int height = std::max(1, int(std::lround(cssHeight * ratio)));
    emscripten_set_canvas_element_size(canvas, width, height);
    // The browser may give a smaller buffer than asked (its size limit): draw at what it gave.
    int bufferWidth = width, bufferHeight = height;
    if (_context)
        emscripten_webgl_get_drawing_buffer_size(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(_context), &bufferWidth, &bufferHeight);
    // The CSS size is compared as well as the buffer: at the browser's size limit the buffer can
    // stay equal while the CSS size changes, and the router's scale depends on both.
    if (bufferWidth == _bufferWidth && bufferHeight == _bufferHeight && cssWidth == _cssWidth && cssHeight == _cssHeight)
        return;
    _cssWidth = cssWidth;
    _cssHeight = cssHeight;
    _pixelRatio = ratio;
    _bufferWidth = bufferWidth;
    _bufferHeight = bufferHeight;
    _touches.SetCanvas(float(cssWidth), float(cssHeight), bufferWidth, bufferHeight);
    _runtime.GetSystem<ScreenSystem>().SetSize(Vector2(float(bufferWidth), float(bufferHeight)));
}

bool WebPlatform::Step() {
    if (Paused()) {
        _lastFrameMs = -1;
        return false;
    }
    // Frame times of 1000 and 1016 ms give 0.016 s. A second Step with the same _frameMs gives 0
    // and falls back to the nominal step below.
    const double step = _lastFrameMs < 0 ? NOMINAL_STEP_SECONDS : (_frameMs - _lastFrameMs) / 1000.0;
    _lastFrameMs = _frameMs;
    // Runtime::Frame clamps long steps (a stalled tab); a clock that went back counts as nominal.
    _runtime.Frame(float(step > 0 ? step : NOMINAL_STEP_SECONDS));
    if (_afterFrame) _afterFrame();
    // AnimationFrame reads _running after this step, so clearing it ends the loop; the _afterFrame
    // hook has still run for this last frame.
    if (_runtime.QuitRequested()) {
        _runtime.Quit();
        _running = false;
    }
    return true;
}

void WebPlatform::SetPaused(PauseReason reason, bool paused) {
    // Reasons combine as bits: if the context is lost while the page is hidden, showing the page
    // clears one bit and play still waits for the other.
    const uint8_t before = _pauseReasons;
    if (paused) _pauseReasons |= uint8_t(reason);
    else _pauseReasons &= uint8_t(~uint8_t(reason));
    if (before == _pauseReasons) return;
    // The step after a pause is nominal: the pause itself is no game time.
    _lastFrameMs = -1;
    // No finger stays down through a pause: its lift would land in another moment of play.
    if (!before) _touches.CancelAll();
}

void WebPlatform::SetHidden(bool hidden) {
    if (hidden == PausedFor(PauseReason::PageHidden)) return;
    SetPaused(PauseReason::PageHidden, hidden);
    if (!hidden) {
        Log::Message("web: page shown, play goes on");
        _runtime.FocusChanged(true);
        return;
    }
    Log::Message("web: page hidden, play paused");
    // The game answers first (its pause panel opens), so what is saved below is what it left.
    _runtime.FocusChanged(false);
    if (_onHidden) _onHidden();
}

void WebPlatform::Lose() {
    if (_contextLost) return;
    _contextLost = true;
    SetPaused(PauseReason::ContextLost, true);
    if (_graphics) _graphics->OnContextLost();
    Log::Warning("web: WebGL context lost, play paused until the browser restores it");
}

void WebPlatform::Restore() {
    if (!_contextLost) return;
    // Cleared before the rebuild, so if that fails, a later loss is still taken by Lose and its
    // restore tries again.
    _contextLost = false;
    emscripten_webgl_make_context_current(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(_context));
    // Zeroed sizes make Resize see a change and pass the size on again, even when the canvas kept
    // its dimensions.
    _bufferWidth = _bufferHeight = 0;
    Resize();
    std::string error;
    // Play stays paused when the graphics cannot be rebuilt: nothing of it could be seen.
    if (_graphics && !_graphics->OnContextReady(error)) {
        Log::Error("web: WebGL context restored but the graphics could not be rebuilt: " + error);
        return;
    }
    SetPaused(PauseReason::ContextLost, false);
    Log::Message("web: WebGL context restored, every GL object rebuilt, play goes on");
}

}  // namespace Engine
