#include "platform/desktop/SdlWindow.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/Letterbox.hpp"

namespace engine {

namespace {

bool TryContext(SDL_Window*& window, void*& context, const std::string& title, int w, int h,
                Uint32 flags, std::string& why) {
  SDL_GL_ResetAttributes();
  // The ES profile must be asked for before the window exists.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  window =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window) {
    why = std::string("window: ") + SDL_GetError();
    return false;
  }
  context = SDL_GL_CreateContext(window);
  if (!context) {
    why = std::string("OpenGL ES 3.0 context: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    window = nullptr;
    return false;
  }
  return true;
}

}  // namespace

std::string SdlKeyName(int k) {
  if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>('A' + (k - SDLK_a)));
  if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, static_cast<char>('0' + (k - SDLK_0)));
  if (k >= SDLK_F1 && k <= SDLK_F12) {
    // Appended rather than "F" + std::to_string(n): GCC 12 at -O2 misreads the insert at the
    // front of a temporary string as an overlapping copy (-Wrestrict).
    std::string name = "F";
    name += std::to_string(1 + (k - SDLK_F1));
    return name;
  }
  switch (k) {
    case SDLK_ESCAPE:
      return "Escape";
    case SDLK_SPACE:
      return "Space";
    case SDLK_RETURN:
      return "Return";
    case SDLK_TAB:
      return "Tab";
    case SDLK_BACKSPACE:
      return "Backspace";
    case SDLK_LEFT:
      return "Left";
    case SDLK_RIGHT:
      return "Right";
    case SDLK_UP:
      return "Up";
    case SDLK_DOWN:
      return "Down";
  }
  return "";
}

SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::Open(const std::string& title, int width, int height, bool fullscreen,
                     std::string& error) {
  // Touches must not turn into mouse events nor the mouse into touches: the game reads both and
  // would see every press twice. These take effect only when set before the window exists.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // EGL is the surer way to an ES context on Linux; GLX with the ES profile is the fallback.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
  fullscreen_ = fullscreen;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::string whyEgl, whyGlx;
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string drv = driver ? driver : "none";
  if (TryContext(window_, context_, title, width, height, flags, whyEgl)) {
    contextKind_ = drv == "x11" ? "EGL" : drv;
  } else {
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
    // The EGL choice is made when the video system starts, so start it again without it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (TryContext(window_, context_, title, width, height, flags, whyGlx)) {
      contextKind_ = drv == "x11" ? "GLX" : drv;
    } else {
      error = "no OpenGL ES 3.0 context on video driver '" + drv + "' (EGL: " + whyEgl +
              "; GLX: " + whyGlx +
              "). Install the Mesa drivers (libgles2, libegl1, libgl1-mesa-dri) or set "
              "LIBGL_ALWAYS_SOFTWARE=1.";
      return false;
    }
  }
  SDL_GL_MakeCurrent(window_, context_);
  // Once, now that the context is current: adaptive sync where the driver has it, else plain.
  vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  UpdateSizes();
  return true;
}

void SdlWindow::UpdateSizes() {
  int w, h, dw, dh;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  if (dw != drawW_ || dh != drawH_) resized_ = true;
  winW_ = std::max(1, w);
  winH_ = std::max(1, h);
  drawW_ = std::max(1, dw);
  drawH_ = std::max(1, dh);
}

bool SdlWindow::TakeResized() {
  bool r = resized_;
  resized_ = false;
  return r;
}

bool SdlWindow::TakeExposed() {
  bool r = exposed_;
  exposed_ = false;
  return r;
}

ScreenRect SdlWindow::viewport() const {
  return Letterbox(winW_, winH_, drawW_, drawH_).viewport();
}

Vec2 SdlWindow::WindowToLogical(float wx, float wy) const {
  return Letterbox(winW_, winH_, drawW_, drawH_).WindowToLogical({wx, wy});
}

void SdlWindow::Finger(const SDL_Event& e, Input& input) {
  const SDL_TouchFingerEvent& f = e.tfinger;
  long long id = static_cast<long long>(f.fingerId);
  // Finger coordinates are 0..1 of the window and not clamped: a finger past an edge lands
  // outside the logical screen, as it should.
  Vec2 p = Letterbox(winW_, winH_, drawW_, drawH_).NormalizedToLogical({f.x, f.y});
  if (e.type == SDL_FINGERUP) {
    fingers_.erase(id);
    fingerOrder_.erase(std::remove(fingerOrder_.begin(), fingerOrder_.end(), id),
                       fingerOrder_.end());
  } else {
    auto it = fingers_.find(id);
    if (it == fingers_.end()) {
      fingers_[id] = RawTouch{nextFinger_++, p};
      fingerOrder_.push_back(id);
    } else {
      it->second.position = p;
    }
  }
  std::vector<RawTouch> down;
  for (long long fid : fingerOrder_)
    down.push_back(fingers_[fid]);
  input.SetTouches(down);
}

bool SdlWindow::Pump(Input& input, const WindowKeys& keys) {
  bool running = true;
  SDL_Event e;
  auto releaseFingers = [&](bool cancel) {
    if (fingers_.empty()) return;
    fingers_.clear();
    fingerOrder_.clear();
    if (cancel)
      input.CancelTouches();
    else
      input.SetTouches({});
  };
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        running = false;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        releaseFingers(true);
        input.ReleaseAll();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          releaseFingers(false);
          input.ReleaseAll();
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                   e.window.event == SDL_WINDOWEVENT_RESIZED) {
          UpdateSizes();
        } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                   e.window.event == SDL_WINDOWEVENT_SHOWN ||
                   e.window.event == SDL_WINDOWEVENT_RESTORED) {
          exposed_ = true;
        } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          running = false;
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        input.SetMousePosition(
            WindowToLogical(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        input.SetMousePosition(
            WindowToLogical(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                : e.button.button == SDL_BUTTON_RIGHT  ? 1
                : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                       : -1;
        if (b >= 0) input.SetMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      }
      case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        input.AddScroll({e.wheel.x * dir, e.wheel.y * dir});
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        Finger(e, input);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        std::string name = SdlKeyName(e.key.keysym.sym);
        if (name.empty()) break;
        bool down = e.type == SDL_KEYDOWN;
        if (down && !e.key.repeat) {
          if (name == "F11") ToggleFullscreen();
          if (name == "F12" && keys.screenshot) keys.screenshot();
          if (name == "Escape" && keys.escape && keys.escape()) running = false;
        }
        if (!e.key.repeat) input.SetKey(name, down);
        break;
      }
      default:
        break;
    }
  }
  // Touch support is what the machine has, checked as devices come and go (or forced on).
  input.SetTouchSupported(forceTouch || SDL_GetNumTouchDevices() > 0);
  // Moving to a screen of another pixel density changes the drawable without a resize event.
  UpdateSizes();
  return running;
}

void SdlWindow::Swap() {
  SDL_GL_SwapWindow(window_);
}

void SdlWindow::ToggleFullscreen() {
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  UpdateSizes();
}

}  // namespace engine
