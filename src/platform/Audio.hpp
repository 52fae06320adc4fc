// Sound: the master volume and named sound effects handed to the backend.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Engine;

/// Headless it only records; a window installs a sink that makes the sound. The master volume
/// is global to the engine and survives scene loads.
class Audio {
 public:
  /// The engine's audio, created on first use (master volume 1).
  static Audio& Of(Engine& e);

  /// Master volume, 0 (silent) to 1 (full).
  float masterVolume() const { return volume_; }
  /// Clamped to 0..1; not-a-number counts as 0.
  void SetMasterVolume(float volume);

  /// Plays the named sound effect: recorded, then handed to the sink with the master volume.
  /// An empty name is ignored.
  void Play(const std::string& name);
  /// The backend's player (name, volume 0..1); null plays nothing.
  void SetSink(std::function<void(const std::string&, float)> sink) { sink_ = std::move(sink); }

  /// Every sound played, in order.
  const std::vector<std::string>& played() const { return played_; }
  /// Returns the sounds played since the last call and forgets them.
  std::vector<std::string> TakePlayed();

 private:
  float volume_ = 1.0f;
  std::function<void(const std::string&, float)> sink_;
  std::vector<std::string> played_;
};

}  // namespace engine
