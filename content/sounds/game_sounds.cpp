#include "content/sounds/game_sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/audio/audio_clips.h"
#include "engine/core/world.h"
#include "engine/random/rng.h"

namespace bs {
namespace game_sounds {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRate = static_cast<float>(kSampleRate);

// Four bars of 4/4 at 90 beats a minute: every music layer loops after this.
constexpr float kMusicSeconds = 16.0f * 60.0f / 90.0f;

constexpr std::array<SoundInfo, 13> kSounds{{
    {kCannonShotClose1, 1.2f, false},
    {kCannonShotClose2, 1.2f, false},
    {kCannonShotFar1, 2.0f, false},
    {kCannonShotFar2, 2.0f, false},
    {kExplosion, 2.5f, false},
    {kWaterSplash, 1.5f, false},
    {kSeaAmbience, 8.0f, true},
    {kShipRopes, 6.0f, true},
    {kClick, 0.08f, false},
    {kPurchase, 0.6f, false},
    {kMenuMusic1, kMusicSeconds, true},
    {kMenuMusic2, kMusicSeconds, true},
    {kMenuMusic3, kMusicSeconds, true},
}};

using Samples = std::vector<float>;

Samples Silence(float seconds) {
  return Samples(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0f);
}

float Time(std::size_t i) {
  return static_cast<float>(i) / kRate;
}

// One-pole low-pass: smooths noise into rumble.
class LowPass {
 public:
  explicit LowPass(float cutoff_hz) { SetCutoff(cutoff_hz); }
  void SetCutoff(float cutoff_hz) { a_ = 1.0f - std::exp(-2.0f * kPi * cutoff_hz / kRate); }
  float operator()(float x) { return y_ += a_ * (x - y_); }

 private:
  float a_ = 0.0f;
  float y_ = 0.0f;
};

// Two-pole band-pass with a given centre and sharpness: the ring of wood, the hiss of spray.
class BandPass {
 public:
  BandPass(float centre_hz, float q) {
    float w = 2.0f * kPi * centre_hz / kRate;
    float alpha = std::sin(w) / (2.0f * q);
    float a0 = 1.0f + alpha;
    b0_ = alpha / a0;
    a1_ = -2.0f * std::cos(w) / a0;
    a2_ = (1.0f - alpha) / a0;
  }
  float operator()(float x) {
    float y = b0_ * x - b0_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  float b0_ = 0.0f, a1_ = 0.0f, a2_ = 0.0f;
  float x1_ = 0.0f, x2_ = 0.0f, y1_ = 0.0f, y2_ = 0.0f;
};

float Noise(Rng& rng) {
  return rng.Range(-1.0f, 1.0f);
}

// Scales the loudest sample to peak, so no sound clips and each sits at its intended level.
void Normalize(Samples& s, float peak) {
  float loudest = 0.0f;
  for (float v : s) loudest = std::max(loudest, std::abs(v));
  if (loudest <= 0.0f) return;
  for (float& v : s) v *= peak / loudest;
}

// Short ramps at both ends, so a one-shot starts and stops without a click.
void Fade(Samples& s, float in_seconds, float out_seconds) {
  const std::size_t in = std::min(s.size(), static_cast<std::size_t>(in_seconds * kRate));
  const std::size_t out = std::min(s.size(), static_cast<std::size_t>(out_seconds * kRate));
  for (std::size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (std::size_t i = 0; i < out; ++i) {
    s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
  }
}

// A loop made from a longer take: the overhang is blended into the head, so the end runs on
// into the start; then the loop is turned to begin where the wave crosses zero.
Samples CloseLoop(const Samples& take, std::size_t length, std::size_t blend) {
  Samples loop(take.begin(), take.begin() + static_cast<std::ptrdiff_t>(length));
  for (std::size_t i = 0; i < blend; ++i) {
    float w = static_cast<float>(i) / static_cast<float>(blend);
    loop[i] = take[i] * w + take[length + i] * (1.0f - w);
  }
  std::size_t start = 0;
  for (std::size_t i = 0; i + 1 < length; ++i) {
    if (loop[i] <= 0.0f && loop[i + 1] > 0.0f) {
      start = i + 1;
      break;
    }
  }
  std::rotate(loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(start), loop.end());
  return loop;
}

// The near report: a sharp crack, a burst of blast and a falling boom.
Samples CannonClose(std::uint64_t seed, float pitch) {
  Samples s = Silence(1.2f);
  Rng rng(seed);
  LowPass blast(2200.0f * pitch);
  LowPass rumble(180.0f);
  float phase = 0.0f;
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = Time(i);
    float noise = Noise(rng);
    float crack = noise * std::exp(-t / 0.008f);
    float burst = blast(noise) * std::exp(-t / 0.07f);
    float freq = pitch * (45.0f + 80.0f * std::exp(-t / 0.08f));
    phase += 2.0f * kPi * freq / kRate;
    float boom = std::sin(phase) * std::exp(-t / 0.28f);
    float tail = rumble(noise) * std::exp(-t / 0.35f);
    s[i] = 0.35f * crack + 1.2f * burst + 0.9f * boom + 2.5f * tail;
  }
  Fade(s, 0.001f, 0.05f);
  Normalize(s, 0.9f);
  return s;
}

// A far shot arrives dull and rolling, with its echo off the sea.
Samples CannonFar(std::uint64_t seed, float pitch) {
  Samples s = Silence(2.0f);
  Rng rng(seed);
  // Two filters each: the air takes the treble off a distant report.
  LowPass blast(420.0f * pitch);
  LowPass blast_far(420.0f * pitch);
  LowPass rumble(120.0f);
  LowPass rumble_far(120.0f);
  float phase = 0.0f;
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = Time(i);
    float noise = Noise(rng);
    float rise = 1.0f - std::exp(-t / 0.012f);
    float burst = blast_far(blast(noise)) * rise * std::exp(-t / 0.18f);
    phase += 2.0f * kPi * pitch * (40.0f + 25.0f * std::exp(-t / 0.2f)) / kRate;
    float boom = std::sin(phase) * rise * std::exp(-t / 0.45f);
    float tail = rumble_far(rumble(noise)) * rise * std::exp(-t / 0.6f);
    s[i] = 6.0f * burst + 0.6f * boom + 12.0f * tail;
  }
  const auto echo = static_cast<std::size_t>(0.33f * kRate);
  for (std::size_t i = s.size() - 1; i >= echo; --i) s[i] += 0.35f * s[i - echo];
  Fade(s, 0.002f, 0.15f);
  Normalize(s, 0.8f);
  return s;
}

// A ship's magazine going up: a deep thump, a roar that darkens as it dies, and burning crackle.
Samples Explosion() {
  Samples s = Silence(2.5f);
  Rng rng(0x4578706cu);
  LowPass roar(3000.0f);
  LowPass body(250.0f);
  float phase = 0.0f;
  float crackle = 0.0f;
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = Time(i);
    float noise = Noise(rng);
    roar.SetCutoff(200.0f + 2800.0f * std::exp(-t / 0.35f));
    float rise = 1.0f - std::exp(-t / 0.004f);
    float r = roar(noise) * std::exp(-t / 0.6f);
    float b = body(noise) * std::exp(-t / 0.8f);
    phase += 2.0f * kPi * (30.0f + 40.0f * std::exp(-t / 0.15f)) / kRate;
    float thump = std::sin(phase) * std::exp(-t / 0.35f);
    if (t < 1.6f && rng.Value() < 0.0015f) crackle = rng.Range(-1.0f, 1.0f);
    crackle *= 0.97f;
    s[i] = rise * (1.5f * r + 3.0f * b + 0.9f * thump) + 0.4f * crackle * std::exp(-t / 0.7f);
  }
  Fade(s, 0.001f, 0.2f);
  Normalize(s, 0.95f);
  return s;
}

// A ball going into the sea: a hiss of spray and the plink of falling drops.
Samples WaterSplash() {
  Samples s = Silence(1.5f);
  Rng rng(0x53706c61u);
  BandPass spray(1800.0f, 0.7f);
  LowPass plunge(500.0f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = Time(i);
    float noise = Noise(rng);
    float rise = 1.0f - std::exp(-t / 0.01f);
    s[i] = rise * (2.0f * spray(noise) * std::exp(-t / 0.3f) +
                   3.0f * plunge(noise) * std::exp(-t / 0.12f));
  }
  for (int drop = 0; drop < 14; ++drop) {
    const float start = rng.Range(0.1f, 1.1f);
    const float base = rng.Range(900.0f, 2600.0f);
    const float level = rng.Range(0.05f, 0.15f);
    const auto first = static_cast<std::size_t>(start * kRate);
    float phase = 0.0f;
    for (std::size_t i = first; i < s.size() && i < first + 3000; ++i) {
      float t = Time(i - first);
      phase += 2.0f * kPi * base * (1.0f + 6.0f * t) / kRate;
      s[i] += level * std::sin(phase) * std::exp(-t / 0.015f) * (1.0f - std::exp(-t / 0.001f));
    }
  }
  Fade(s, 0.002f, 0.2f);
  Normalize(s, 0.7f);
  return s;
}

// The open sea: a low wash of noise swelling with the waves, whole swells to a loop.
Samples SeaAmbience() {
  const std::size_t length = static_cast<std::size_t>(8.0f * kRate);
  const std::size_t blend = static_cast<std::size_t>(0.5f * kRate);
  Samples take(length + blend);
  Rng rng(0x53656121u);
  LowPass wash(500.0f);
  LowPass wash_soft(500.0f);
  LowPass deep(80.0f);
  LowPass deep_soft(80.0f);
  BandPass foam(1800.0f, 0.7f);
  for (std::size_t i = 0; i < take.size(); ++i) {
    float t = Time(i);
    float noise = Noise(rng);
    // Two and three swells per loop, so the waves line up across the seam.
    float swell = 0.55f + 0.3f * std::sin(2.0f * kPi * 2.0f * t / 8.0f) +
                  0.15f * std::sin(2.0f * kPi * 3.0f * t / 8.0f + 1.0f);
    take[i] = swell * (4.0f * wash_soft(wash(noise)) + 12.0f * deep_soft(deep(noise))) +
              0.08f * swell * swell * foam(noise);
  }
  Samples loop = CloseLoop(take, length, blend);
  Normalize(loop, 0.6f);
  return loop;
}

// The rigging working in the swell: a few slow creaks of rope on wood, silence between.
Samples ShipRopes() {
  Samples s = Silence(6.0f);
  Rng rng(0x526f7065u);
  struct Creak {
    float start;
    float length;
    float rate;
    float tone;
  };
  const Creak creaks[] = {
      {0.3f, 0.6f, 38.0f, 620.0f},
      {1.6f, 0.45f, 55.0f, 820.0f},
      {2.9f, 0.8f, 30.0f, 540.0f},
      {4.4f, 0.5f, 46.0f, 700.0f},
  };
  for (const Creak& c : creaks) {
    BandPass wood(c.tone, 6.0f);
    BandPass body(c.tone * 2.3f, 4.0f);
    const auto first = static_cast<std::size_t>(c.start * kRate);
    const auto count = static_cast<std::size_t>((c.length + 0.3f) * kRate);
    float phase = 0.0f;
    for (std::size_t k = 0; k < count && first + k < s.size(); ++k) {
      float t = Time(k);
      float u = std::min(1.0f, t / c.length);
      float envelope = std::sin(kPi * u) * (t < c.length ? 1.0f : 0.0f);
      // The stick-slip of the rope: pulses that speed up as it takes the strain.
      phase += c.rate * (1.0f + 0.6f * u) / kRate;
      float pulse = 0.0f;
      if (phase >= 1.0f) {
        phase -= 1.0f;
        pulse = 1.0f + 0.3f * Noise(rng);
      }
      float x = envelope * (pulse + 0.05f * Noise(rng));
      s[first + k] += wood(x) + 0.5f * body(x);
    }
  }
  Fade(s, 0.01f, 0.3f);
  Normalize(s, 0.8f);
  return s;
}

// A short wooden tick for the buttons.
Samples Click() {
  Samples s = Silence(0.08f);
  Rng rng(0x436c6963u);
  BandPass knock(3200.0f, 3.0f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = Time(i);
    s[i] = std::sin(2.0f * kPi * 1900.0f * t) * std::exp(-t / 0.008f) +
           knock(Noise(rng)) * std::exp(-t / 0.003f);
  }
  Fade(s, 0.0005f, 0.02f);
  Normalize(s, 0.5f);
  return s;
}

// Coins for a purchase: two bright bell strikes, a fifth apart.
Samples Purchase() {
  Samples s = Silence(0.6f);
  struct Strike {
    float start;
    float freq;
  };
  const Strike strikes[] = {{0.0f, 1318.5f}, {0.09f, 1975.5f}};
  const float partials[][2] = {{1.0f, 1.0f}, {2.76f, 0.4f}, {5.4f, 0.15f}};
  for (const Strike& strike : strikes) {
    const auto first = static_cast<std::size_t>(strike.start * kRate);
    for (std::size_t i = first; i < s.size(); ++i) {
      float t = Time(i - first);
      float v = 0.0f;
      for (const auto& p : partials) {
        v += p[1] * std::sin(2.0f * kPi * strike.freq * p[0] * t) * std::exp(-t * p[0] / 0.18f);
      }
      s[i] += v * (1.0f - std::exp(-t / 0.0008f));
    }
  }
  Fade(s, 0.0005f, 0.1f);
  Normalize(s, 0.7f);
  return s;
}

constexpr float kBeat = 60.0f / 90.0f;

float Hz(int semitones_from_a4) {
  return 440.0f * std::pow(2.0f, static_cast<float>(semitones_from_a4) / 12.0f);
}

// The chord of each bar, as semitones from A4: Dm, Bb, F, A.
constexpr int kChords[4][3] = {{-7, -4, 0}, {-11, -7, -4}, {-16, -12, -9}, {-12, -8, -5}};

// The strings: each bar's chord swelling in and out, with a slow vibrato, plus the root an
// octave down.
Samples MenuStrings() {
  Samples s = Silence(kMusicSeconds);
  const float bar = 4.0f * kBeat;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = Time(i);
    const int b = std::min(3, static_cast<int>(t / bar));
    const float in_bar = t - static_cast<float>(b) * bar;
    const float swell = std::sin(kPi * in_bar / bar);
    float v = 0.0f;
    for (int note : kChords[b]) {
      const float f = Hz(note) * (1.0f + 0.003f * std::sin(2.0f * kPi * 5.0f * t));
      v += std::sin(2.0f * kPi * f * t) + 0.3f * std::sin(4.0f * kPi * f * t);
    }
    v += 0.8f * std::sin(2.0f * kPi * Hz(kChords[b][0] - 12) * t);
    s[i] = v * swell;
  }
  Normalize(s, 0.5f);
  return s;
}

// The fiddle's tune: eight notes to the bar over the chords, each plucked and dying away.
Samples MenuTune() {
  Samples s = Silence(kMusicSeconds);
  // Semitones from A4, two notes a beat.
  constexpr int kTune[32] = {-7, -5, -4, 0,  -2, -4, -5, -7, -11, -7, -4, -2, -4, -7, -9, -11,
                             -9, -7, -5, -4, -5, -7, -9, -7, -8,  -5, -4, -5, -8, -9, -8, -5};
  const float note_seconds = kBeat / 2.0f;
  for (int n = 0; n < 32; ++n) {
    const auto first = static_cast<std::size_t>(static_cast<float>(n) * note_seconds * kRate);
    const float f = Hz(kTune[n] + 12);
    for (std::size_t i = first; i < s.size() && Time(i - first) < 2.0f * note_seconds; ++i) {
      const float t = Time(i - first);
      const float shape = (1.0f - std::exp(-t / 0.01f)) * std::exp(-t / 0.25f);
      s[i] += shape * (std::sin(2.0f * kPi * f * t) + 0.4f * std::sin(4.0f * kPi * f * t) +
                       0.2f * std::sin(6.0f * kPi * f * t));
    }
  }
  Fade(s, 0.0f, 0.02f);
  Normalize(s, 0.5f);
  return s;
}

// The drum: a deep stroke on each beat, a harder one at each bar.
Samples MenuDrum() {
  Samples s = Silence(kMusicSeconds);
  Rng rng(0x44726d31u);
  for (int beat = 0; beat < 16; ++beat) {
    const auto first = static_cast<std::size_t>(static_cast<float>(beat) * kBeat * kRate);
    const float loud = beat % 4 == 0 ? 1.0f : 0.6f;
    LowPass skin(400.0f);
    for (std::size_t i = first; i < s.size() && Time(i - first) < 0.5f; ++i) {
      const float t = Time(i - first);
      const float f = 60.0f + 40.0f * std::exp(-t / 0.03f);
      s[i] += loud * std::exp(-t / 0.12f) *
              (std::sin(2.0f * kPi * f * t) + 0.3f * skin(Noise(rng)) * std::exp(-t / 0.02f));
    }
  }
  Normalize(s, 0.6f);
  return s;
}

// One sound's samples, made on the first call; a function-local static is initialised once even
// when several threads ask at the same time.
template <std::size_t kIndex>
const Samples& Cached() {
  static const Samples samples = Synthesize(kSounds[kIndex].name);
  return samples;
}

using CachedSamples = const Samples& (*)();

template <std::size_t... kIndex>
constexpr std::array<CachedSamples, sizeof...(kIndex)> CachedTable(std::index_sequence<kIndex...>) {
  return {&Cached<kIndex>...};
}

constexpr auto kCached = CachedTable(std::make_index_sequence<kSounds.size()>());

}  // namespace

std::span<const SoundInfo> Sounds() {
  return kSounds;
}

std::vector<float> Synthesize(std::string_view name) {
  if (name == kCannonShotClose1) return CannonClose(0x43616e31u, 1.0f);
  if (name == kCannonShotClose2) return CannonClose(0x43616e32u, 0.88f);
  if (name == kCannonShotFar1) return CannonFar(0x46617231u, 1.0f);
  if (name == kCannonShotFar2) return CannonFar(0x46617232u, 0.9f);
  if (name == kExplosion) return Explosion();
  if (name == kWaterSplash) return WaterSplash();
  if (name == kSeaAmbience) return SeaAmbience();
  if (name == kShipRopes) return ShipRopes();
  if (name == kClick) return Click();
  if (name == kPurchase) return Purchase();
  if (name == kMenuMusic1) return MenuStrings();
  if (name == kMenuMusic2) return MenuTune();
  if (name == kMenuMusic3) return MenuDrum();
  return {};
}

const std::vector<float>& SharedSamples(std::string_view name) {
  for (std::size_t i = 0; i < kSounds.size(); ++i) {
    if (kSounds[i].name == name) return kCached[i]();
  }
  static const Samples kNone;
  return kNone;
}

}  // namespace game_sounds

void RegisterGameSounds(World& world) {
  AudioClips& clips = AudioClips::Of(world);
  for (const game_sounds::SoundInfo& sound : game_sounds::Sounds()) {
    clips.SetSamples(sound.name, game_sounds::SharedSamples(sound.name), game_sounds::kSampleRate,
                     1);
  }
}

}  // namespace bs
