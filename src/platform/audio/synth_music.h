// The game's two tunes, generated like every other clip: a calm theme for the menus and a driving
// loop for the missions. Drums, bass and a lead over a four-bar chord cycle, fitted to a whole
// number of bars of the clip's length so that the loop comes round on the beat.
#pragma once

#include <vector>

namespace pm {

// Fills `s` (mono, kAudioRate) with the tune for a loop of `len` seconds; samples past `len`
// continue into the start of the next round, for the loop crossfade.
void renderMusic(bool menu, std::vector<float>& s, double len);

}  // namespace pm
