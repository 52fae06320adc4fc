// The browser page's canvas: a WebGL 2 context, its drawing-buffer size, and the page's touch,
// mouse, wheel, key and visibility events fed into the engine's input as logical screen pixels.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Input.hpp"
#include "platform/Renderer.hpp"

namespace engine {

/// One canvas per page. Open it before anything draws; it owns the WebGL 2 context and its event
/// callbacks, which stay registered until it is destroyed. Only `Open` and the accessors may be
/// called before the input is attached.
class WebCanvas {
 public:
  /// `selector` is the canvas's CSS selector, e.g. "#canvas".
  explicit WebCanvas(std::string selector);
  ~WebCanvas();
  WebCanvas(const WebCanvas&) = delete;
  WebCanvas& operator=(const WebCanvas&) = delete;

  /// Makes a WebGL 2 context current on the canvas (never WebGL 1). False, with `error` saying
  /// why, when the browser has no WebGL 2.
  bool Open(std::string& error);
  /// Whether the GPU builds shaders in the background and says when they are done
  /// (KHR_parallel_shader_compile, the one extension switched on), so a start-up need not wait.
  bool parallelShaders() const { return parallelShaders_; }

  /// From now on the page's events go to `input` (which must outlive this canvas, or be detached
  /// with a null first). Reports touch support when the device has touch points.
  void AttachInput(Input* input);

  /// Follows the canvas's size on the page and the device pixel ratio: sets the drawing buffer
  /// to CSS size x ratio. Returns true when the drawing buffer changed (call once per frame).
  bool UpdateSize();
  /// The drawing buffer in device pixels.
  int drawableWidth() const { return drawW_; }
  int drawableHeight() const { return drawH_; }
  /// The canvas on the page in CSS pixels.
  double cssWidth() const { return cssW_; }
  double cssHeight() const { return cssH_; }

  /// A point in CSS pixels relative to the canvas (origin top-left, y down) to logical pixels
  /// (origin bottom-left, y up), on the logical screen of the canvas's shape.
  Vec2 CanvasToLogical(double x, double y) const;

  /// Called with false when the page is hidden (tab switched, phone locked) and true when it
  /// shows again. Fingers, buttons and keys are released before a hide is reported.
  void OnVisibility(std::function<void(bool visible)> fn) { visibility_ = std::move(fn); }

  /// The key name `Input` uses for a DOM `KeyboardEvent.code`; empty for keys the game has no
  /// name for.
  static std::string KeyName(const std::string& domCode);

  // The event callbacks (C functions registered with the page) forward here.
  bool HandleTouch(int type, const void* event);
  bool HandleMouse(int type, const void* event);
  bool HandleWheel(const void* event);
  bool HandleKey(int type, const void* event);
  void HandleVisibility(bool hidden);
  /// Lets go of every finger, button and key (the page lost focus or was hidden).
  void ReleaseHeld();

 private:
  void PushTouches();

  std::string selector_;
  int context_ = 0;
  bool parallelShaders_ = false;
  Input* input_ = nullptr;
  double cssW_ = 1, cssH_ = 1;
  int drawW_ = 1, drawH_ = 1;
  std::map<long, RawTouch> fingers_;  // by the browser's touch identifier
  std::vector<long> fingerOrder_;
  int nextFinger_ = 0;
  std::function<void(bool)> visibility_;
};

}  // namespace engine
