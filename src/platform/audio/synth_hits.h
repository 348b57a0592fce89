// The struck and fired voices of the clip generator: a gunshot in three layers (crack, body,
// tail), a car's crash in three weights, and a bullet's ping off armour. Split from synth.cpp,
// which picks the voice and shapes every clip's ends and level.
#pragma once

#include <vector>

#include "platform/audio/synth_dsp.h"

namespace pm {

enum class CrashWeight { Light, Medium, Heavy };

void renderShot(std::vector<float>& s, dsp::Noise& noise);
void renderCrash(CrashWeight weight, std::vector<float>& s, dsp::Noise& noise);
void renderPing(std::vector<float>& s, dsp::Noise& noise);

}  // namespace pm
