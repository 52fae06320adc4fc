/*
 * Logs each requested sound name and forwards it to an optional sink at the current volume;
 * without a sink the log still grows until TakePlayed empties it.
 */
#include "platform/Audio.hpp"

#include <cmath>

#include "platform/Engine.hpp"
#include "platform/Math.hpp"

namespace engine {

Audio& Audio::Of(Engine& e) {
  return e.Get<Audio>();
}

void Audio::SetMasterVolume(float volume) {
  volume_ = std::isnan(volume) ? 0.0f : Clamp01(volume);
}

void Audio::Play(const std::string& name) {
  if (name.empty()) return;
  played_.push_back(name);
  if (sink_) sink_(name, volume_);
}

std::vector<std::string> Audio::TakePlayed() {
  std::vector<std::string> out;
  out.swap(played_);
  return out;
}

}  // namespace engine
