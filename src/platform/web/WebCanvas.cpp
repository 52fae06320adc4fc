#include "platform/web/WebCanvas.hpp"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "platform/Letterbox.hpp"

namespace engine {

namespace {

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
  return static_cast<WebCanvas*>(self)->HandleTouch(type, e);
}
EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
  return static_cast<WebCanvas*>(self)->HandleMouse(type, e);
}
EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* self) {
  return static_cast<WebCanvas*>(self)->HandleWheel(e);
}
EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
  return static_cast<WebCanvas*>(self)->HandleKey(type, e);
}
EM_BOOL PageVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
  static_cast<WebCanvas*>(self)->HandleVisibility(e->hidden);
  return EM_FALSE;
}
EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* self) {
  static_cast<WebCanvas*>(self)->ReleaseHeld();
  return EM_FALSE;
}

// clang-format off
EM_JS(int, pc_web_touch_points, (), {
  return (navigator.maxTouchPoints || 0) | 0;
});
// clang-format on

}  // namespace

WebCanvas::WebCanvas(std::string selector) : selector_(std::move(selector)) {}

WebCanvas::~WebCanvas() {
  const char* s = selector_.c_str();
  emscripten_set_touchstart_callback(s, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchmove_callback(s, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchend_callback(s, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchcancel_callback(s, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousedown_callback(s, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_wheel_callback(s, nullptr, EM_TRUE, nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool WebCanvas::Open(std::string& error) {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  // The page checks for WebGL 2 by making this context with these same settings on this canvas
  // (web/index.html); the call below then takes that one over.
  // WebGL 2 or nothing: the shaders are GLSL ES 3.00. Without this the default is WebGL 1.
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  // The renderer draws the scene into its own target with depth; the page's buffer needs none.
  attrs.depth = EM_FALSE;
  attrs.stencil = EM_FALSE;
  attrs.antialias = EM_FALSE;
  attrs.premultipliedAlpha = EM_FALSE;
  attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  // The renderer uses core WebGL 2 only (and the parallel shader builds, below). Switching on
  // every extension the browser offers (the default) asks the GPU process for each in turn, a
  // wait of its own at start-up.
  attrs.enableExtensionsByDefault = EM_FALSE;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(selector_.c_str(), &attrs);
  if (ctx <= 0) {
    error = "this browser has no WebGL 2 (error " + std::to_string(static_cast<int>(ctx)) + ")";
    return false;
  }
  if (emscripten_webgl_make_context_current(ctx) != EMSCRIPTEN_RESULT_SUCCESS) {
    emscripten_webgl_destroy_context(ctx);
    error = "the WebGL 2 context cannot be made current";
    return false;
  }
  context_ = static_cast<int>(ctx);
  parallelShaders_ = emscripten_webgl_enable_extension(ctx, "KHR_parallel_shader_compile");
  UpdateSize();
  return true;
}

void WebCanvas::AttachInput(Input* input) {
  input_ = input;
  const char* s = selector_.c_str();
  void* self = input ? this : nullptr;
  // Touch callbacks answer true: the browser then neither scrolls nor zooms the page, nor makes
  // mouse events out of the touches (the game would see every press twice).
  emscripten_set_touchstart_callback(s, self, EM_TRUE, input ? OnTouch : nullptr);
  emscripten_set_touchmove_callback(s, self, EM_TRUE, input ? OnTouch : nullptr);
  emscripten_set_touchend_callback(s, self, EM_TRUE, input ? OnTouch : nullptr);
  emscripten_set_touchcancel_callback(s, self, EM_TRUE, input ? OnTouch : nullptr);
  emscripten_set_mousedown_callback(s, self, EM_TRUE, input ? OnMouse : nullptr);
  // Moves and releases on the whole window, so a drag that leaves the canvas still ends.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE,
                                    input ? OnMouse : nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE,
                                  input ? OnMouse : nullptr);
  emscripten_set_wheel_callback(s, self, EM_TRUE, input ? OnWheel : nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE,
                                  input ? OnKey : nullptr);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE,
                                input ? OnKey : nullptr);
  emscripten_set_visibilitychange_callback(self, EM_TRUE, input ? PageVisibility : nullptr);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE,
                               input ? OnBlur : nullptr);
  if (input && pc_web_touch_points() > 0) input->SetTouchSupported(true);
}

bool WebCanvas::UpdateSize() {
  double w = 1, h = 1;
  emscripten_get_element_css_size(selector_.c_str(), &w, &h);
  const double ratio = std::max(0.25, emscripten_get_device_pixel_ratio());
  cssW_ = std::max(1.0, w);
  cssH_ = std::max(1.0, h);
  const int dw = std::max(1, static_cast<int>(std::lround(cssW_ * ratio)));
  const int dh = std::max(1, static_cast<int>(std::lround(cssH_ * ratio)));
  if (dw == drawW_ && dh == drawH_) return false;
  drawW_ = dw;
  drawH_ = dh;
  emscripten_set_canvas_element_size(selector_.c_str(), dw, dh);
  return true;
}

Vec2 WebCanvas::CanvasToLogical(double x, double y) const {
  return Letterbox(static_cast<int>(std::lround(cssW_)), static_cast<int>(std::lround(cssH_)),
                   drawW_, drawH_)
      .WindowToLogical({static_cast<float>(x), static_cast<float>(y)});
}

std::string WebCanvas::KeyName(const std::string& code) {
  if (code.size() == 4 && code.compare(0, 3, "Key") == 0 && code[3] >= 'A' && code[3] <= 'Z')
    return code.substr(3);
  if (code.size() == 6 && code.compare(0, 5, "Digit") == 0 && code[5] >= '0' && code[5] <= '9')
    return code.substr(5);
  if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
    int n = 0;
    for (size_t i = 1; i < code.size(); ++i) {
      if (code[i] < '0' || code[i] > '9') return "";
      n = n * 10 + (code[i] - '0');
    }
    return n >= 1 && n <= 12 ? code : "";
  }
  if (code == "Escape" || code == "Space" || code == "Tab" || code == "Backspace") return code;
  if (code == "Enter" || code == "NumpadEnter") return "Return";
  if (code == "ArrowLeft") return "Left";
  if (code == "ArrowRight") return "Right";
  if (code == "ArrowUp") return "Up";
  if (code == "ArrowDown") return "Down";
  return "";
}

void WebCanvas::PushTouches() {
  std::vector<RawTouch> down;
  down.reserve(fingerOrder_.size());
  for (long id : fingerOrder_)
    down.push_back(fingers_[id]);
  input_->SetTouches(down);
}

bool WebCanvas::HandleTouch(int type, const void* event) {
  if (!input_) return false;
  const auto& e = *static_cast<const EmscriptenTouchEvent*>(event);
  input_->SetTouchSupported(true);
  if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
    // The browser took the fingers away (a system gesture, a call): they report cancelled once.
    bool any = false;
    for (int i = 0; i < e.numTouches; ++i) {
      if (!e.touches[i].isChanged) continue;
      any = any || fingers_.erase(e.touches[i].identifier) > 0;
      fingerOrder_.erase(
          std::remove(fingerOrder_.begin(), fingerOrder_.end(), e.touches[i].identifier),
          fingerOrder_.end());
    }
    if (any) {
      if (fingers_.empty())
        input_->CancelTouches();
      else
        PushTouches();
    }
    return true;
  }
  for (int i = 0; i < e.numTouches; ++i) {
    const EmscriptenTouchPoint& t = e.touches[i];
    // The list holds every finger on the glass plus the ones that changed; on an end event the
    // changed ones are the lifted ones.
    if (type == EMSCRIPTEN_EVENT_TOUCHEND && t.isChanged) {
      fingers_.erase(t.identifier);
      fingerOrder_.erase(std::remove(fingerOrder_.begin(), fingerOrder_.end(), t.identifier),
                         fingerOrder_.end());
      continue;
    }
    const Vec2 p = CanvasToLogical(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
    auto it = fingers_.find(t.identifier);
    if (it == fingers_.end()) {
      fingers_[t.identifier] = RawTouch{nextFinger_++, p};
      fingerOrder_.push_back(t.identifier);
    } else {
      it->second.position = p;
    }
  }
  PushTouches();
  return true;
}

bool WebCanvas::HandleMouse(int type, const void* event) {
  if (!input_) return false;
  const auto& e = *static_cast<const EmscriptenMouseEvent*>(event);
  // Window-wide moves and releases come relative to the canvas too (targetX/Y are those of the
  // event's target, which is not always the canvas): use the canvas's place on the page.
  double left = 0, top = 0;
  // clang-format off
  left = EM_ASM_DOUBLE({
    var c = document.querySelector(UTF8ToString($0));
    return c ? c.getBoundingClientRect().left : 0;
  }, selector_.c_str());
  top = EM_ASM_DOUBLE({
    var c = document.querySelector(UTF8ToString($0));
    return c ? c.getBoundingClientRect().top : 0;
  }, selector_.c_str());
  // clang-format on
  input_->SetMousePosition(
      CanvasToLogical(static_cast<double>(e.clientX) - left, static_cast<double>(e.clientY) - top));
  const int b = e.button == 0 ? 0 : e.button == 2 ? 1 : e.button == 1 ? 2 : -1;
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && b >= 0) input_->SetMouseButton(b, true);
  if (type == EMSCRIPTEN_EVENT_MOUSEUP && b >= 0) input_->SetMouseButton(b, false);
  // Moves over the rest of the page keep their default (text selection is off anyway).
  return type != EMSCRIPTEN_EVENT_MOUSEMOVE;
}

bool WebCanvas::HandleWheel(const void* event) {
  if (!input_) return false;
  const auto& e = *static_cast<const EmscriptenWheelEvent*>(event);
  // The page reports pixels (about 100 per notch), lines (3 per notch) or pages; the game counts
  // notches, forwards positive, where the page counts downwards positive.
  double per = e.deltaMode == DOM_DELTA_PIXEL ? 100.0 : e.deltaMode == DOM_DELTA_LINE ? 3.0 : 1.0;
  input_->AddScroll({static_cast<float>(-e.deltaX / per), static_cast<float>(-e.deltaY / per)});
  return true;
}

bool WebCanvas::HandleKey(int type, const void* event) {
  if (!input_) return false;
  const auto& e = *static_cast<const EmscriptenKeyboardEvent*>(event);
  const std::string name = KeyName(e.code);
  if (name.empty()) return false;
  if (!e.repeat) input_->SetKey(name, type == EMSCRIPTEN_EVENT_KEYDOWN);
  // The browser keeps its function keys (reload, developer tools, full screen).
  return name[0] != 'F' || name.size() == 1;
}

void WebCanvas::ReleaseHeld() {
  if (!input_) return;
  if (!fingers_.empty()) {
    fingers_.clear();
    fingerOrder_.clear();
    input_->CancelTouches();
  }
  input_->ReleaseAll();
}

void WebCanvas::HandleVisibility(bool hidden) {
  if (hidden) ReleaseHeld();
  if (visibility_) visibility_(!hidden);
}

}  // namespace engine
