#include "platform/audio/synth_music.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/synth.h"
#include "platform/audio/synth_dsp.h"

namespace pm {

namespace {

using dsp::Biquad;
using dsp::kTwoPi;

double midiHz(int note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

enum class Part { Kick, Snare, Hat, Bass, Lead, Pad };

struct Note {
  Part part;
  double at, length;  // seconds
  int pitch = 0;      // MIDI note, for the pitched parts
  double level = 1;
};

struct Style {
  double bpm;
  int chords[4];  // bar roots, MIDI
  bool minor[4];
  int melody[16];  // per eighth note of a two-bar phrase: scale steps above the root, -1 rest
  bool fourOnFloor;
  bool sixteenthBass;
};

const Style kMenu{100,
                  {57, 53, 48, 55},
                  {true, false, false, false},
                  {0, -1, 2, 3, 4, -1, 3, 2, 0, -1, -1, 2, 1, -1, 0, -1},
                  false,
                  false};
const Style kMission{128,
                     {50, 50, 46, 48},
                     {true, true, false, false},
                     {0, 0, -1, 3, -1, 2, 0, -1, 4, -1, 3, -1, 2, -1, -1, -1},
                     true,
                     true};

// A minor pentatonic above the bar's root.
int scaleStep(int root, int step) {
  const int steps[] = {0, 3, 5, 7, 10, 12};
  return root + 12 + steps[std::clamp(step, 0, 5)];
}

// Decays multiply a factor per sample and the pad turns a phasor, so a whole tune takes a few
// tens of milliseconds to make instead of an exp() and several sin() calls per sample and note.
double perSample(double tau) {
  return std::exp(-1.0 / (tau * kAudioRate));
}

void render(const Note& n, std::vector<float>& s, double start, dsp::Noise& noise) {
  const double dt = 1.0 / kAudioRate;
  size_t first = static_cast<size_t>(std::max(0.0, start * kAudioRate));
  size_t count = static_cast<size_t>(n.length * kAudioRate);
  double phase = 0, phase2 = 0;
  const double f = midiHz(n.pitch);
  double tau = 0.1;
  switch (n.part) {
    case Part::Kick:
      tau = 0.09;
      break;
    case Part::Snare:
      tau = 0.06;
      break;
    case Part::Hat:
      tau = 0.015;
      break;
    case Part::Bass:
      tau = 0.4;
      break;
    case Part::Lead:
      tau = 0.6;
      break;
    case Part::Pad:
      tau = 1e9;
      break;
  }
  const double decay = perSample(tau), drop = perSample(0.03);
  double env = 1, pitch = 1;
  const double turnC = std::cos(kTwoPi * f * dt), turnS = std::sin(kTwoPi * f * dt);
  double re = 1, im = 0;  // the pad's phasor
  Biquad snare = Biquad::bandPass(1800, 0.9, kAudioRate);
  Biquad hat = Biquad::highPass(7000, 0.7, kAudioRate);
  Biquad bassTone = Biquad::lowPass(650, 1.2, kAudioRate);
  Biquad leadTone = Biquad::lowPass(3200, 0.8, kAudioRate);
  for (size_t i = 0; i < count && first + i < s.size(); ++i) {
    double t = static_cast<double>(i) * dt;
    double rel = std::min(1.0, (n.length - t) / 0.01);  // every note lets go without a click
    double x = 0;
    switch (n.part) {
      case Part::Kick:
        phase += kTwoPi * (48 + 90 * pitch) * dt;
        pitch *= drop;
        x = std::sin(phase) * env;
        break;
      case Part::Snare:
        phase += kTwoPi * 190 * dt;
        x = (1.6 * snare(noise.next()) + 0.4 * std::sin(phase)) * env;
        break;
      case Part::Hat:
        x = 0.5 * hat(noise.next()) * env;
        break;
      case Part::Bass: {
        phase += f * dt;
        double saw = 2 * (phase - std::floor(phase)) - 1;
        x = 0.7 * bassTone(saw) * std::min(1.0, t / 0.005) * env;
        break;
      }
      case Part::Lead: {
        double vib = 1 + 0.004 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.15);
        phase += kTwoPi * f * vib * dt;
        phase2 += kTwoPi * f * 1.005 * dt;
        // Odd harmonics from the fundamental alone: sin 3x and sin 5x as polynomials of sin x.
        double s1 = std::sin(phase), s2 = s1 * s1, s3 = s2 * s1;
        double sq = s1 + (3 * s1 - 4 * s3) / 3 + (16 * s3 * s2 - 20 * s3 + 5 * s1) / 5;
        x = 0.35 * leadTone(sq + 0.5 * std::sin(phase2)) * std::min(1.0, t / 0.02) * env;
        break;
      }
      case Part::Pad: {
        double r = re * turnC - im * turnS;
        im = re * turnS + im * turnC;
        re = r;
        x = 0.12 * im * std::min(1.0, t / 0.3) * std::min(1.0, (n.length - t) / 0.3);
        break;
      }
    }
    env *= decay;
    s[first + i] += static_cast<float>(n.level * rel * x);
  }
}

}  // namespace

void renderMusic(bool menu, std::vector<float>& s, double len) {
  const Style& st = menu ? kMenu : kMission;
  const double barLength = 4 * 60.0 / st.bpm;
  const int bars = std::max(1, static_cast<int>(std::lround(len / barLength)));
  const double beat = len / (4.0 * bars);  // stretched a little so the bars fill the loop

  std::vector<Note> notes;
  for (int bar = 0; bar < bars; ++bar) {
    const double t0 = bar * 4 * beat;
    const int root = st.chords[bar % 4];
    for (int b = 0; b < 4; ++b) {
      double at = t0 + b * beat;
      if (st.fourOnFloor || b % 2 == 0) notes.push_back({Part::Kick, at, 0.3});
      if (!st.fourOnFloor && b == 1) notes.push_back({Part::Kick, at + beat / 2, 0.3, 0, 0.7});
      if (b % 2 == 1) notes.push_back({Part::Snare, at, 0.2});
      for (int h = 0; h < (st.sixteenthBass ? 4 : 2); ++h) {
        double ht = at + h * beat / (st.sixteenthBass ? 4 : 2);
        notes.push_back({Part::Hat, ht, 0.06, 0, h % 2 ? 0.6 : 0.35});
      }
      int subdivisions = st.sixteenthBass ? 4 : 2;
      for (int q = 0; q < subdivisions; ++q) {
        double bt = at + q * beat / subdivisions;
        int pitch = root - 12 + ((st.sixteenthBass && q == 2) ? 12 : 0);
        notes.push_back({Part::Bass, bt, 0.9 * beat / subdivisions, pitch});
      }
    }
    if (menu) {  // a soft chord under the whole bar
      int third = st.minor[bar % 4] ? 3 : 4;
      for (int iv : {0, third, 7}) notes.push_back({Part::Pad, t0, 4 * beat, root + iv});
    }
    for (int e = 0; e < 8; ++e) {
      int step = st.melody[(bar % 2) * 8 + e];
      if (step < 0) continue;
      notes.push_back({Part::Lead, t0 + e * beat / 2, 0.9 * beat, scaleStep(root, step)});
    }
  }
  dsp::Noise noise(menu ? "menu music" : "mission music");
  std::fill(s.begin(), s.end(), 0.0f);
  for (const Note& n : notes) {
    render(n, s, n.at, noise);
    render(n, s, n.at + len, noise);  // the next round, for the overrun past the loop's end
  }
}

}  // namespace pm
