/*
 * Keeps named clips and a list of playing voices, which SDL's audio callback mixes into each
 * output buffer. `Play` adds voices and `Mix` advances and removes them on another thread, so
 * `Play` takes the device lock, which SDL itself holds during the callback.
 */
#include "platform/desktop/SdlAudio.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace engine {

SdlAudio::SdlAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &SdlAudio::Callback;
  want.userdata = this;
  // The final 0 allows no format changes, so SDL converts where needed and `Mix` can count on mono
  // floats.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) return;
  rate_ = have.freq;
  // SDL opens devices paused; without this the callback would not run.
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
  if (device_) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::AddClip(const std::string& name, std::vector<float> samples) {
  auto clip = std::make_shared<const std::vector<float>>(std::move(samples));
  if (device_) SDL_LockAudioDevice(device_);
  // Voices already playing the old clip share ownership of its samples, so replacing it does not
  // cut them off.
  clips_[name] = clip;
  if (device_) SDL_UnlockAudioDevice(device_);
}

void SdlAudio::Play(const std::string& name, float volume) {
  if (!device_) return;
  auto it = clips_.find(name);
  if (it == clips_.end() || volume <= 0) return;
  SDL_LockAudioDevice(device_);
  if (voices_.size() >= 16) voices_.erase(voices_.begin());
  voices_.push_back({it->second, 0, std::min(volume, 1.0f)});
  SDL_UnlockAudioDevice(device_);
}

void SdlAudio::Callback(void* self, unsigned char* stream, int len) {
  // `len` is in bytes: 2048 bytes are 512 mono frames.
  static_cast<SdlAudio*>(self)->Mix(reinterpret_cast<float*>(stream),
                                    len / static_cast<int>(sizeof(float)));
}

void SdlAudio::Mix(float* out, int frames) {
  std::memset(out, 0, sizeof(float) * static_cast<size_t>(frames));
  const float master = std::clamp(master_.load(), 0.0f, 1.0f);
  for (Voice& v : voices_) {
    const std::vector<float>& s = *v.samples;
    for (int i = 0; i < frames && v.at < s.size(); ++i)
      out[i] += s[v.at++] * v.volume * master;
  }
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [](const Voice& v) { return v.at >= v.samples->size(); }),
                voices_.end());
  // Clamped only after all voices are summed: 0.7 and 0.6 together give 1.3, cut to 1.
  for (int i = 0; i < frames; ++i)
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
