// A running engine and its tyres, heard live rather than from a clip: whoever drives the car sets
// the revolutions, the load and the tyres' slip every frame, and the mixer renders a note that
// follows them smoothly (pitch with revolutions, brightness with load, squeal with slip).
#pragma once

#include "platform/audio/synth.h"
#include "platform/audio/synth_dsp.h"
#include "platform/engine/component.h"

namespace pm {

class EngineNote : public Component {
  PM_COMPONENT(EngineNote)
 public:
  float rpm = 800;  // engine revolutions per minute
  float load = 0;   // 0 coasting .. 1 full throttle
  float slip = 0;   // 0 gripping .. 1 tyres squealing
  bool spatial = true;
};

// The live voice behind an EngineNote; the mixer owns one per note and calls it on the sound
// thread. Parameters glide to their targets, so a frame-rate step never clicks.
class EngineSynth {
 public:
  struct Params {
    float rpm = 800, load = 0, slip = 0;
  };
  // A value that is not a number keeps the one before: one bad frame must not silence the car.
  void setTarget(Params p);
  // The next mono sample, in about [-0.5, 0.5].
  float next();

 private:
  Params target_, now_;
  bool started_ = false;
  double phase1_ = 0, phase2_ = 0, crank_ = 0;
  dsp::LowPass tone1_{400, kAudioRate}, tone2_{400, kAudioRate};
  dsp::Biquad squeal_ = dsp::Biquad::bandPass(1900, 5, kAudioRate);
  dsp::Biquad squeal2_ = dsp::Biquad::bandPass(2800, 7, kAudioRate);
  dsp::Noise noise_{"tyres"};
  int tick_ = 0;
};

}  // namespace pm
