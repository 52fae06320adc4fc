// Plays short sound effects through SDL audio, mixed on its own thread.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Mono float samples at 44.1 kHz. With no audio device (a server, a test screen) every call is
/// a quiet no-op: `ok()` tells.
class SdlAudio {
 public:
  SdlAudio();
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool ok() const { return device_ != 0; }
  int sampleRate() const { return rate_; }
  /// Registers the samples played for `name` (replacing any earlier ones).
  void AddClip(const std::string& name, std::vector<float> samples);
  /// Starts `name` at `volume` 0..1 (unknown names play nothing). At most 16 sounds at once;
  /// the oldest gives way.
  void Play(const std::string& name, float volume);
  /// The master volume, applied to every sound as it plays (0 silences them at once).
  void SetMaster(float volume) { master_.store(volume); }

 private:
  struct Voice {
    std::shared_ptr<const std::vector<float>> samples;
    size_t at = 0;
    float volume = 1;
  };
  static void Callback(void* self, unsigned char* stream, int len);
  void Mix(float* out, int frames);

  unsigned device_ = 0;
  int rate_ = 44100;
  std::atomic<float> master_{1.0f};
  std::map<std::string, std::shared_ptr<const std::vector<float>>> clips_;
  std::vector<Voice> voices_;  // touched under the device lock only
};

}  // namespace engine
