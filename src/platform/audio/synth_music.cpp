#include "platform/audio/synth_music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/audio/synth.h"
#include "platform/audio/synth_dsp.h"

namespace pm {

namespace {

using dsp::Biquad;
using dsp::kTwoPi;

double midiHz(int note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

enum class Part { Kick, Snare, Hat, Cymbal, Tom, Bass, Drive, Lead, Arp, Pad };

struct Note {
  Part part;
  double at, length;  // seconds
  int pitch = 0;      // MIDI note, for the pitched parts
  double level = 1;
};

// Decays multiply a factor per sample and the pad turns a phasor, so a whole tune takes a fraction
// of a second to make instead of an exp() and several sin() calls per sample and note.
double perSample(double tau) {
  return std::exp(-1.0 / (tau * kAudioRate));
}

double decayOf(Part p) {
  switch (p) {
    case Part::Kick:
      return 0.09;
    case Part::Snare:
      return 0.06;
    case Part::Hat:
      return 0.015;
    case Part::Cymbal:
      return 0.35;
    case Part::Tom:
      return 0.14;
    case Part::Bass:
      return 0.4;
    case Part::Drive:
      return 0.25;
    case Part::Lead:
      return 0.6;
    case Part::Arp:
      return 0.07;
    case Part::Pad:
      return 1e9;
  }
  return 0.1;
}

void render(const Note& n, std::vector<float>& s, double start, dsp::Noise& noise) {
  const double dt = 1.0 / kAudioRate;
  size_t first = static_cast<size_t>(std::max(0.0, start * kAudioRate));
  size_t count = static_cast<size_t>(n.length * kAudioRate);
  double phase = 0, phase2 = 0;
  const double f = midiHz(n.pitch);
  const double decay = perSample(decayOf(n.part)), drop = perSample(0.03);
  double env = 1, pitch = 1;
  const double turnC = std::cos(kTwoPi * f * dt), turnS = std::sin(kTwoPi * f * dt);
  double re = 1, im = 0;  // the pad's phasor
  Biquad snare = Biquad::bandPass(1800, 0.9, kAudioRate);
  Biquad hat = Biquad::highPass(7000, 0.7, kAudioRate);
  Biquad cymbal = Biquad::highPass(4500, 0.6, kAudioRate);
  Biquad bassTone = Biquad::lowPass(650, 1.2, kAudioRate);
  Biquad driveTone = Biquad::lowPass(1400, 1.6, kAudioRate);
  Biquad leadTone = Biquad::lowPass(3200, 0.8, kAudioRate);
  Biquad arpTone = Biquad::lowPass(2400, 2.0, kAudioRate);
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
      case Part::Cymbal:
        x = 0.35 * cymbal(noise.next()) * env;
        break;
      case Part::Tom:
        phase += kTwoPi * (95 + 80 * pitch) * dt;
        pitch *= drop;
        x = 0.8 * std::sin(phase) * env;
        break;
      case Part::Bass: {
        phase += f * dt;
        double saw = 2 * (phase - std::floor(phase)) - 1;
        x = 0.7 * bassTone(saw) * std::min(1.0, t / 0.005) * env;
        break;
      }
      case Part::Drive: {  // a bass pushed into its own distortion
        phase += f * dt;
        phase2 += f * 1.01 * dt;
        double saw = (phase - std::floor(phase)) + (phase2 - std::floor(phase2)) - 1;
        x = 0.5 * std::tanh(2.5 * driveTone(saw)) * std::min(1.0, t / 0.003) * env;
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
      case Part::Arp: {
        phase += f * dt;
        double saw = 2 * (phase - std::floor(phase)) - 1;
        x = 0.3 * arpTone(saw) * std::min(1.0, t / 0.002) * env;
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

// Repeatable choices from the seed.
class Dice {
 public:
  explicit Dice(std::string_view seed) : noise_(seed) {}
  int pick(int n) { return std::min(n - 1, static_cast<int>((noise_.next() + 1) * 0.5 * n)); }
  double unit() { return noise_.next(); }  // [-1, 1)
  bool chance(double p) { return (noise_.next() + 1) * 0.5 < p; }

 private:
  dsp::Noise noise_;
};

struct Chord {
  int root;  // semitones above the key
  bool minor;
};
using Progression = std::array<Chord, 4>;
// Four-bar cycles in a minor key.
const Progression kProgressions[] = {
    {{{0, true}, {8, false}, {3, false}, {10, false}}}, {{{0, true}, {5, true}, {8, false}, {7, true}}},
    {{{8, false}, {10, false}, {0, true}, {0, true}}},  {{{0, true}, {10, false}, {8, false}, {10, false}}},
    {{{5, true}, {8, false}, {0, true}, {10, false}}},  {{{0, true}, {3, false}, {5, true}, {8, false}}},
};

enum class Section { Intro, A, B, Bridge };
struct Span {
  Section kind;
  int bars;
  int take;  // 0 the first time a section comes, then its variations
};
// The form of every tune; a tune shorter than this ends early, a longer one comes round to A.
const Span kForm[] = {{Section::Intro, 4, 0},  {Section::A, 8, 0}, {Section::B, 8, 0}, {Section::A, 8, 1},
                      {Section::Bridge, 4, 0}, {Section::B, 8, 1}, {Section::A, 8, 2}};

using Phrase = std::array<int, 16>;  // scale steps per eighth over two bars, -1 a rest

// A melody that walks the pentatonic scale, mostly by step, with a few rests.
Phrase phrase(Dice& dice) {
  Phrase p{};
  int step = dice.pick(3);
  for (int& e : p) {
    if (dice.chance(0.22)) {
      e = -1;
      continue;
    }
    const int moves[] = {-1, 0, 1, 1, 2, -2, -1};
    step = std::clamp(step + moves[dice.pick(7)], 0, 5);
    e = step;
  }
  p[0] = std::max(p[0], 0);  // every phrase starts on a note
  return p;
}

// A minor pentatonic above the chord's root.
int scaleNote(int root, int step) {
  const int steps[] = {0, 3, 5, 7, 10, 12};
  return root + 12 + steps[std::clamp(step, 0, 5)];
}

struct SectionPlan {
  Progression chords;
  Phrase call, answer;
  int bassPattern, drumPattern;
};

struct Plan {
  int key;  // MIDI note of the key's root
  std::array<SectionPlan, 4> sections;
};

Plan plan(bool menu, std::string_view seed) {
  Dice dice(std::string(seed) + (menu ? "/menu" : "/mission"));
  Plan p;
  p.key = (menu ? 45 : 38) + dice.pick(5);
  int first = dice.pick(6);
  for (size_t i = 0; i < 4; ++i) {
    SectionPlan& s = p.sections[i];
    // Each section its own cycle of chords, B never the same as A.
    s.chords = kProgressions[(first + static_cast<int>(i) * (1 + dice.pick(2))) % 6];
    s.call = phrase(dice);
    s.answer = phrase(dice);
    s.bassPattern = dice.pick(3);
    s.drumPattern = dice.pick(2);
  }
  return p;
}

// 16 steps a bar, 'x' a hit.
bool hit(const char* pattern, int step) {
  return pattern[step % 16] == 'x';
}

struct Grid {
  double beat;  // seconds
  double step() const { return beat / 4; }
};

// Notes of one bar of the base tune.
void baseBar(bool menu, const SectionPlan& sp, const Span& span, int barIn, int key, double t0, const Grid& g,
             Dice& dice, std::vector<Note>& out) {
  const Chord chord = sp.chords[barIn % 4];
  const int root = key + chord.root;
  const bool last = barIn == span.bars - 1;
  const Section kind = span.kind;
  auto add = [&](Part part, double at, double length, int pitch, double level) {
    // A little looseness, as a band plays: a couple of milliseconds, a tenth in level.
    out.push_back(
        {part, std::max(0.0, at + 0.002 * dice.unit()), length, pitch, level * (1 + 0.1 * dice.unit())});
  };

  // Drums: the intro brings them in, the bridge thins them to a pulse, a fill ends each section.
  const char* kicks = menu ? (sp.drumPattern ? "x......x..x....." : "x.....x.x.......")
                           : (kind == Section::B && sp.drumPattern ? "x...x...x..x.x.." : "x...x...x...x...");
  if (kind == Section::Bridge) kicks = "x.......x.......";
  // The menus' intro has its drums from the first bar: a screen is often left within seconds.
  const bool drums = menu || kind != Section::Intro || barIn >= 2;
  for (int st = 0; st < 16 && drums; ++st) {
    double at = t0 + st * g.step();
    if (hit(kicks, st)) add(Part::Kick, at, 0.3, 0, 1);
    if (kind != Section::Bridge && (st == 4 || st == 12) && !(last && st == 12))
      add(Part::Snare, at, 0.2, 0, 1);
    const bool sixteenths = !menu && (kind != Section::A || span.take > 0);
    if (st % (sixteenths ? 1 : 2) == 0 && kind != Section::Bridge)
      add(Part::Hat, at, 0.06, 0, st % 4 ? 0.35 : 0.6);
    if (last && st >= 12 && kind != Section::Bridge) add(Part::Snare, at, 0.15, 0, 0.45 + 0.15 * (st - 12));
  }
  if (barIn == 0 && kind != Section::Intro) add(Part::Cymbal, t0, 1.2, 0, 0.8);

  // Bass: one of three patterns per section, on the chord's root an octave down.
  const char* bassPatterns[] = {menu ? "x.......x......." : "xxxxxxxxxxxxxxxx",
                                menu ? "x.....x.x...x..." : "x.x.x.x.x.x.x.x.", "x..x..x.x..x.x.."};
  const char* bass = kind == Section::Bridge ? "x..............." : bassPatterns[sp.bassPattern];
  if (kind != Section::Intro || barIn >= 2) {
    for (int st = 0; st < 16; ++st) {
      if (!hit(bass, st)) continue;
      int len = 1;
      while (st + len < 16 && !hit(bass, st + len)) ++len;
      int pitch = root - 12 + ((sp.bassPattern == 0 && !menu && st % 4 == 2) ? 12 : 0);
      add(Part::Bass, t0 + st * g.step(), 0.9 * len * g.step(), pitch, 1);
    }
  }

  // A chord under the menus' tune always, under the mission's in the intro and bridge.
  if (menu || kind == Section::Intro || kind == Section::Bridge) {
    for (int iv : {0, chord.minor ? 3 : 4, 7}) add(Part::Pad, t0, 16 * g.step(), root + iv, menu ? 1 : 1.3);
  }

  // The lead: call, call again with a new ending, call, answer. Later takes of a section change
  // their endings and lift the second half an octave; B plays it as an arpeggio instead.
  if ((kind == Section::Intro && !menu) || kind == Section::Bridge) return;
  Phrase line = (barIn / 2) % 4 == 3 ? sp.answer : sp.call;
  const int half = barIn % 2;
  const bool varied = (barIn / 2) % 4 == 1 || span.take > 0;
  const int lift = span.take == 1 && barIn >= 4 ? 12 : 0;
  for (int e = 0; e < 8; ++e) {
    int step = line[static_cast<size_t>(half * 8 + e)];
    if (varied && half == 1 && e >= 4) step = dice.chance(0.3) ? -1 : dice.pick(6);
    if (step < 0) continue;
    if (kind == Section::B && !menu) {
      add(Part::Arp, t0 + e * 2 * g.step(), 1.8 * g.step(), scaleNote(root, step) + lift, 1.4);
      add(Part::Arp, t0 + (e * 2 + 1) * g.step(), 1.8 * g.step(), scaleNote(root, step) + 12 + lift, 0.8);
    } else {
      add(Part::Lead, t0 + e * 2 * g.step(), 3.6 * g.step(), scaleNote(root, step) + lift, 1);
    }
  }
}

// Notes of one bar of the combat layer: four on the floor under a heavy backbeat, a driven bass in
// sixteenths and a stab line climbing the chord.
void combatBar(const SectionPlan& sp, const Span& span, int barIn, int key, double t0, const Grid& g,
               Dice& dice, std::vector<Note>& out) {
  const Chord chord = sp.chords[barIn % 4];
  const int root = key + chord.root;
  const bool last = barIn == span.bars - 1;
  auto add = [&](Part part, double at, double length, int pitch, double level) {
    out.push_back(
        {part, std::max(0.0, at + 0.002 * dice.unit()), length, pitch, level * (1 + 0.1 * dice.unit())});
  };
  for (int st = 0; st < 16; ++st) {
    double at = t0 + st * g.step();
    if (st % 4 == 0) add(Part::Kick, at, 0.3, 0, 1.1);
    if (st == 4 || st == 12) add(Part::Snare, at, 0.25, 0, 1.2);
    if (last && st >= 8) add(Part::Tom, at, 0.25, 0, 0.6 + 0.05 * (st - 8));
    const int third = chord.minor ? 3 : 4;
    const int tones[] = {0, third, 7, 12};
    add(Part::Drive, at, 0.9 * g.step(), root - 12 + (st % 8 == 6 ? 12 : 0), 1);
    if (span.kind != Section::Intro)
      add(Part::Arp, at, 0.9 * g.step(), root + 12 + tones[st % 4], st % 4 ? 0.7 : 1.1);
  }
  if (barIn == 0) add(Part::Cymbal, t0, 1.5, 0, 1);
}

}  // namespace

void renderMusic(Tune tune, std::string_view seed, std::vector<float>& s, double len) {
  const bool menu = tune == Tune::Menu;
  const double bpm = menu ? 100 : 128;
  const double barLength = 4 * 60.0 / bpm;
  const int bars = std::max(1, static_cast<int>(std::lround(len / barLength)));
  const Grid g{len / (4.0 * bars)};  // stretched a little so the bars fill the loop
  const Plan p = plan(menu, seed);

  std::vector<Note> notes;
  Dice dice(std::string(seed) + (tune == Tune::Combat ? "/combat" : "/base"));
  int bar = 0;
  for (size_t part = 0; bar < bars; part = (part + 1) % std::size(kForm)) {
    // Past the end of the form it comes round to A with new endings.
    Span span = kForm[part];
    if (bar >= 48 && part == 0) continue;
    const SectionPlan& sp = p.sections[static_cast<size_t>(span.kind)];
    for (int b = 0; b < span.bars && bar < bars; ++b, ++bar) {
      const double t0 = bar * 4 * g.beat;
      if (tune == Tune::Combat) {
        combatBar(sp, span, b, p.key, t0, g, dice, notes);
      } else {
        baseBar(menu, sp, span, b, p.key, t0, g, dice, notes);
      }
    }
  }
  dsp::Noise noise(std::string(seed) + "/drums");
  std::fill(s.begin(), s.end(), 0.0f);
  for (const Note& n : notes) {
    render(n, s, n.at, noise);
    render(n, s, n.at + len, noise);  // the next round, for the overrun past the loop's end
  }
}

void renderSting(Sting sting, std::vector<float>& s) {
  std::vector<Note> notes;
  switch (sting) {
    case Sting::Kill:  // a quick rising fifth over a low hit
      notes = {{Part::Kick, 0, 0.3, 0, 1.2},
               {Part::Cymbal, 0, 0.6, 0, 0.8},
               {Part::Lead, 0, 0.12, 74, 1.3},
               {Part::Lead, 0.09, 0.45, 81, 1.3},
               {Part::Arp, 0.09, 0.3, 57, 1.5}};
      break;
    case Sting::Win:  // a major arpeggio up to a held chord
      notes = {{Part::Lead, 0, 0.15, 60, 1.2},    {Part::Lead, 0.13, 0.15, 64, 1.2},
               {Part::Lead, 0.26, 0.15, 67, 1.2}, {Part::Lead, 0.39, 1.4, 72, 1.4},
               {Part::Kick, 0.39, 0.3, 0, 1},     {Part::Cymbal, 0.39, 1.4, 0, 1}};
      for (int n : {48, 52, 55, 60}) notes.push_back({Part::Pad, 0.39, 1.5, n, 2.5});
      break;
    case Sting::Lose:  // falling slowly onto a low minor chord
      notes = {{Part::Lead, 0, 0.35, 67, 1.1},
               {Part::Lead, 0.32, 0.35, 63, 1.1},
               {Part::Lead, 0.64, 0.35, 62, 1.1},
               {Part::Lead, 0.96, 1.2, 60, 1.1},
               {Part::Tom, 0.96, 0.4, 0, 1}};
      for (int n : {36, 43, 48, 51}) notes.push_back({Part::Pad, 0.96, 1.3, n, 2.5});
      break;
  }
  dsp::Noise noise("sting");
  std::fill(s.begin(), s.end(), 0.0f);
  for (const Note& n : notes) render(n, s, n.at, noise);
}

}  // namespace pm
