/*
 * Builds each sound effect by adding a few decaying tones into one buffer of float samples.
 * Synthesize turns a name into a list of notes and hands it to Make, which mixes them through
 * Render and then scales the whole effect down if it is too loud. Apart from the list of names
 * nothing is kept between calls, so each call computes its samples again.
 */
#include "app/art/SoundArt.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTau = 6.28318530718f;

struct Note {
  float start;    // seconds
  float length;   // seconds
  float freq;     // Hz at the start
  float freqEnd;  // Hz at the end (slides)
  float gain;     // 0..1
  float bright;   // 0: pure sine, 1: rich (adds odd harmonics, a soft square)
};

/// Adds `n` into `out`: a quick attack, an exponential fall, a gliding pitch.
void Render(std::vector<float>& out, const Note& n, int rate) {
  size_t first = static_cast<size_t>(n.start * rate);
  size_t count = static_cast<size_t>(n.length * rate);
  // Only grows the buffer, filling with silence, so notes may overlap and come in any order.
  if (out.size() < first + count) out.resize(first + count, 0);
  float phase = 0;
  for (size_t i = 0; i < count; ++i) {
    float t = static_cast<float>(i) / rate;
    float u = t / n.length;
    float f = n.freq + (n.freqEnd - n.freq) * u;
    // The phase is summed sample by sample because the pitch glides; computing it as frequency
    // times time would bend the slide away from freqEnd.
    phase += kTau * f / rate;
    float s = std::sin(phase);
    s += n.bright * (std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5);
    float attack = std::min(1.0f, t / 0.004f);
    // The exponential still leaves about 0.018 of the level at the end (e to the -4), so the last
    // 10 ms also ramp to zero to avoid a click.
    float release = std::min(1.0f, (n.length - t) / 0.01f);
    float env = attack * release * std::exp(-4.0f * u);
    out[first + i] += s * env * n.gain;
  }
}

std::vector<float> Make(const std::vector<Note>& notes, int rate) {
  std::vector<float> out;
  for (const Note& n : notes)
    Render(out, n, rate);
  // Never clip: scale the loudest sample to 0.8.
  float peak = 0;
  for (float s : out)
    peak = std::max(peak, std::fabs(s));
  // A peak of 1.6 halves every sample; effects that peak at 0.8 or less keep their level, and
  // silence never divides by zero.
  if (peak > 0.8f)
    for (float& s : out)
      s *= 0.8f / peak;
  return out;
}

// Note frequencies of the game's key (C major).
constexpr float C5 = 523.25f, E5 = 659.25f, G5 = 783.99f, A5 = 880.0f, B5 = 987.77f;
constexpr float C6 = 1046.5f, E6 = 1318.5f, G6 = 1568.0f, C7 = 2093.0f;

}  // namespace

const std::vector<std::string>& SoundArt::Names() {
  // The aliases "right_seat" and "wrong_seat" are accepted by Synthesize but not listed here.
  static const std::vector<std::string> names = {"press", "right", "wrong", "coin",
                                                 "star",  "win",   "fail",  "button"};
  return names;
}

std::vector<float> SoundArt::Synthesize(const std::string& name, int rate) {
  if (rate < 8000) return {};
  if (name == "press") return Make({{0, 0.07f, 700, 950, 0.5f, 0.1f}}, rate);
  if (name == "button") return Make({{0, 0.09f, 620, 420, 0.55f, 0.2f}}, rate);
  if (name == "right" || name == "right_seat")
    return Make({{0, 0.16f, C6, C6, 0.45f, 0.3f},
                 {0.08f, 0.16f, E6, E6, 0.45f, 0.3f},
                 {0.16f, 0.35f, G6, G6, 0.5f, 0.3f}},
                rate);
  if (name == "wrong" || name == "wrong_seat")
    return Make({{0, 0.18f, 260, 200, 0.55f, 0.7f}, {0.16f, 0.26f, 200, 130, 0.55f, 0.7f}}, rate);
  if (name == "coin")
    return Make({{0, 0.07f, B5, B5, 0.45f, 0.8f}, {0.06f, 0.3f, E6, E6, 0.45f, 0.8f}}, rate);
  if (name == "star")
    return Make({{0, 0.12f, G6, G6, 0.35f, 0.2f},
                 {0.05f, 0.12f, C7, C7, 0.3f, 0.2f},
                 {0.1f, 0.3f, E6 * 2, E6 * 2, 0.25f, 0.1f}},
                rate);
  if (name == "win")
    return Make({{0, 0.14f, C5, C5, 0.4f, 0.5f},
                 {0.12f, 0.14f, E5, E5, 0.4f, 0.5f},
                 {0.24f, 0.14f, G5, G5, 0.4f, 0.5f},
                 {0.36f, 0.6f, C6, C6, 0.5f, 0.5f},
                 {0.36f, 0.6f, E5, E5, 0.25f, 0.3f}},
                rate);
  if (name == "fail")
    return Make({{0, 0.28f, A5 / 2, A5 / 2 * 0.97f, 0.45f, 0.6f},
                 {0.26f, 0.28f, G5 / 2, G5 / 2 * 0.97f, 0.45f, 0.6f},
                 {0.52f, 0.6f, E5 / 2, E5 / 2 * 0.9f, 0.5f, 0.6f}},
                rate);
  return {};
}
