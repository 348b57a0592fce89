// The game's tunes and stings, generated like every other clip. A tune is built from sections
// (intro, A, B, bridge, and A and B again with changes) whose chords, melodies and drum patterns
// come from a seed, so a minute and a half goes by before anything repeats exactly. A mission's
// combat layer is a second stem on the same grid: heavier drums, a driven bass and a stab line,
// meant to be played in step with its tune and faded in over it.
#pragma once

#include <string_view>
#include <vector>

namespace pm {

enum class Tune { Menu, Mission, Combat };

// Fills `s` (mono, kAudioRate) with the tune for a loop of `len` seconds; samples past `len`
// continue into the start of the next round, for the loop crossfade. A tune and its combat layer
// with the same `seed` share their key, chords and sections.
void renderMusic(Tune tune, std::string_view seed, std::vector<float>& s, double len);

enum class Sting { Kill, Win, Lose };
// A short phrase from its first sample; what is left of `s` after it is silence.
void renderSting(Sting sting, std::vector<float>& s);

}  // namespace pm
