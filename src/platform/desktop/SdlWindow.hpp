// The desktop window: an SDL2 window with an OpenGL ES 3.0 context, and its events fed into the
// engine's input as logical screen pixels.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/Input.hpp"
#include "platform/Renderer.hpp"

struct SDL_Window;
union SDL_Event;

namespace engine {

/// What the window does with keys the game does not own.
struct WindowKeys {
  /// F12: a screenshot was asked for.
  std::function<void()> screenshot;
  /// Escape: return true to quit.
  std::function<bool()> escape;
};

/// One window per process. Create it before anything draws; it owns the GL context.
class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  /// Opens a `width` x `height` window (pixels, resizable; full screen when asked) titled `title`
  /// with an OpenGL ES 3.0 context current. False, with `error` naming the video driver and what
  /// failed, when no such context can be had.
  bool Open(const std::string& title, int width, int height, bool fullscreen, std::string& error);

  /// Handles every pending event: input goes to `input`, resizes to the drawable size. Returns
  /// false once the window was closed or the process was told to stop.
  bool Pump(Input& input, const WindowKeys& keys);

  /// Shows the drawn frame.
  void Swap();
  void ToggleFullscreen();

  /// Drawable size in pixels (larger than the window on high-DPI screens).
  int drawableWidth() const { return drawW_; }
  int drawableHeight() const { return drawH_; }
  /// True when the drawable size changed since the last call.
  bool TakeResized();
  /// True when the window's contents were lost (uncovered) since the last call: the next frame
  /// must be drawn whole even if nothing in it changed.
  bool TakeExposed();

  /// Where the logical screen sits in the drawable (pixels, origin bottom-left): all of it, as
  /// the logical screen takes the drawable's shape (`Screen::LogicalSizeFor`).
  ScreenRect viewport() const;
  /// Window coordinates (pixels, origin top-left, y down) to logical pixels (origin bottom-left,
  /// y up), on the logical screen of the drawable's shape.
  Vec2 WindowToLogical(float wx, float wy) const;

  /// Reports touch support even without a touch device (`--touch`).
  bool forceTouch = false;

  /// Whether vertical sync could be set (adaptive or plain).
  bool vsync() const { return vsync_; }
  /// "EGL" or "GLX": how the context was made.
  const std::string& contextKind() const { return contextKind_; }

 private:
  void UpdateSizes();
  void Finger(const SDL_Event& e, Input& input);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int winW_ = 1, winH_ = 1, drawW_ = 1, drawH_ = 1;
  bool resized_ = true;
  bool exposed_ = true;
  bool vsync_ = false;
  bool fullscreen_ = false;
  std::string contextKind_;
  std::map<long long, RawTouch> fingers_;  // by SDL finger id
  std::vector<long long> fingerOrder_;
  int nextFinger_ = 0;
};

/// The key name `Input` uses for an SDL key code; empty for keys the game has no name for.
std::string SdlKeyName(int sdlKeycode);

}  // namespace engine
