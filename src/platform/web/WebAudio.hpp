// Sound in the browser: the game's sound effects as Web Audio buffers, played through one master
// gain that follows the engine's master volume.
#pragma once

#include <string>
#include <vector>

namespace engine {

/// The page's audio context is made at the first touch, click or key on the page (browsers allow
/// sound only after the player has interacted); sounds played before that are dropped, not
/// queued. Clips can be added before it exists.
class WebAudio {
 public:
  WebAudio();
  ~WebAudio();
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

  /// False when the browser has no Web Audio: every call then does nothing.
  bool available() const { return available_; }
  /// The rate (samples per second) to synthesize clips at; the context resamples if its own
  /// differs.
  int sampleRate() const { return rate_; }

  /// Stores mono `samples` (-1..1) at `sampleRate` under `name`, replacing any earlier clip.
  void AddClip(const std::string& name, const std::vector<float>& samples, int sampleRate);
  /// Starts the named clip at `volume` (0..1) of the master. Unknown names play nothing.
  void Play(const std::string& name, float volume);
  /// The master volume, 0 (silent) to 1; applies to sounds already playing too.
  void SetMaster(float volume);

 private:
  bool available_ = false;
  int rate_ = 44100;
  float master_ = -1;
};

}  // namespace engine
