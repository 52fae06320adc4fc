#include "platform/web/WebAudio.hpp"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The context, its master gain and the clips live on the page (Module.pcAudio). The context is
// made at the player's first touch, click or key, inside that gesture: browsers let sound start
// only from one, and making a context costs a long wait on some browsers, which the start-up
// then does not pay. Clips are kept as samples until then and become buffers when first played.
// clang-format off
EM_JS(int, pc_audio_open, (int rate), {
  var Ctx = typeof AudioContext !== 'undefined' ? AudioContext
          : typeof webkitAudioContext !== 'undefined' ? webkitAudioContext : null;
  if (!Ctx) return 0;
  var a = { ctx: null, master: null, volume: 1, clips: {}, failed: false };
  Module.pcAudio = a;
  a.start = function() {
    if (a.failed) return;
    try {
      if (!a.ctx) {
        a.ctx = new Ctx();
        a.master = a.ctx.createGain();
        a.master.gain.value = a.volume;
        a.master.connect(a.ctx.destination);
      }
      if (a.ctx.state === 'suspended') a.ctx.resume();
    } catch (e) {
      a.failed = true;
    }
  };
  ['touchend', 'mousedown', 'keydown'].forEach(function(t) {
    window.addEventListener(t, a.start, { capture: true, passive: true });
  });
  return rate;
});

EM_JS(void, pc_audio_close, (), {
  var a = Module.pcAudio;
  if (!a) return;
  ['touchend', 'mousedown', 'keydown'].forEach(function(t) {
    window.removeEventListener(t, a.start, { capture: true });
  });
  try { if (a.ctx) a.ctx.close(); } catch (e) {}
  Module.pcAudio = null;
});

EM_JS(void, pc_audio_add, (const char* name, const float* samples, int count, int rate), {
  var a = Module.pcAudio;
  if (!a || count <= 0) return;
  a.clips[UTF8ToString(name)] = {
    samples: HEAPF32.slice(samples >> 2, (samples >> 2) + count), rate: rate, buffer: null
  };
});

EM_JS(void, pc_audio_play, (const char* name, float volume), {
  var a = Module.pcAudio;
  if (!a || !a.ctx || a.ctx.state !== 'running') return;
  var clip = a.clips[UTF8ToString(name)];
  if (!clip) return;
  if (!clip.buffer) {
    clip.buffer = a.ctx.createBuffer(1, clip.samples.length, clip.rate);
    clip.buffer.getChannelData(0).set(clip.samples);
  }
  var src = a.ctx.createBufferSource();
  src.buffer = clip.buffer;
  var g = a.ctx.createGain();
  g.gain.value = volume;
  src.connect(g);
  g.connect(a.master);
  src.start();
});

EM_JS(void, pc_audio_master, (float volume), {
  var a = Module.pcAudio;
  if (!a) return;
  a.volume = volume;
  if (a.master) a.master.gain.value = volume;
});
// clang-format on

}  // namespace

WebAudio::WebAudio() {
  const int rate = pc_audio_open(rate_);
  available_ = rate > 0;
  if (available_) rate_ = rate;
}

WebAudio::~WebAudio() {
  if (available_) pc_audio_close();
}

void WebAudio::AddClip(const std::string& name, const std::vector<float>& samples, int sampleRate) {
  if (!available_ || samples.empty() || sampleRate <= 0) return;
  pc_audio_add(name.c_str(), samples.data(), static_cast<int>(samples.size()), sampleRate);
}

void WebAudio::Play(const std::string& name, float volume) {
  if (!available_ || name.empty()) return;
  if (!(volume > 0)) return;
  pc_audio_play(name.c_str(), std::min(volume, 1.0f));
}

void WebAudio::SetMaster(float volume) {
  if (!available_) return;
  volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  if (volume == master_) return;
  master_ = volume;
  pc_audio_master(volume);
}

}  // namespace engine
