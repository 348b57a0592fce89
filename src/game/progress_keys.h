// The stored settings the game keeps between runs, and what they hold.
#pragma once

namespace pm::keys {

inline constexpr const char* LevelNo =
    "LevelNo";  // the mission to set up next (a catalogue row; 0 before any)
inline constexpr const char* UnlockLevels =
    "UnlockLevels";                                  // missions 1..this are unlocked (11 after mission 10)
inline constexpr const char* Color = "Color";        // the chosen robot skin, 0..3
inline constexpr const char* RemoveAd = "removead";  // 1: no interstitials, videos or banners

// The game's own keys, beside the four above.
inline constexpr const char* CampaignDone = "CampaignDone";  // 1 once mission 10 has been won
inline constexpr const char* MissionsWon = "MissionsWon";    // bit N-1 set once mission N has been won

}  // namespace pm::keys
