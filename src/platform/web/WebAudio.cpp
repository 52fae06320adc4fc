#include "platform/web/WebAudio.hpp"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The context, its master gain and the clips live on the page (Module.pcAudio).
// clang-format off
EM_JS(int, pc_audio_open, (), {
  var Ctx = typeof AudioContext !== 'undefined' ? AudioContext
          : typeof webkitAudioContext !== 'undefined' ? webkitAudioContext : null;
  if (!Ctx) return 0;
  try {
    var ctx = new Ctx();
    var master = ctx.createGain();
    master.connect(ctx.destination);
    var a = { ctx: ctx, master: master, clips: {} };
    Module.pcAudio = a;
    // Browsers start sound only from a gesture: resume on the first touch, click or key.
    var resume = function() {
      if (ctx.state === 'suspended') ctx.resume();
    };
    ['touchend', 'mousedown', 'keydown'].forEach(function(t) {
      window.addEventListener(t, resume, { capture: true, passive: true });
    });
    return ctx.sampleRate | 0;
  } catch (e) {
    return 0;
  }
});

EM_JS(void, pc_audio_close, (), {
  var a = Module.pcAudio;
  if (!a) return;
  try { a.ctx.close(); } catch (e) {}
  Module.pcAudio = null;
});

EM_JS(void, pc_audio_add, (const char* name, const float* samples, int count, int rate), {
  var a = Module.pcAudio;
  if (!a || count <= 0) return;
  var buf = a.ctx.createBuffer(1, count, rate);
  buf.getChannelData(0).set(HEAPF32.subarray(samples >> 2, (samples >> 2) + count));
  a.clips[UTF8ToString(name)] = buf;
});

EM_JS(void, pc_audio_play, (const char* name, float volume), {
  var a = Module.pcAudio;
  if (!a || a.ctx.state !== 'running') return;
  var buf = a.clips[UTF8ToString(name)];
  if (!buf) return;
  var src = a.ctx.createBufferSource();
  src.buffer = buf;
  var g = a.ctx.createGain();
  g.gain.value = volume;
  src.connect(g);
  g.connect(a.master);
  src.start();
});

EM_JS(void, pc_audio_master, (float volume), {
  var a = Module.pcAudio;
  if (a) a.master.gain.value = volume;
});
// clang-format on

}  // namespace

WebAudio::WebAudio() {
  const int rate = pc_audio_open();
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
