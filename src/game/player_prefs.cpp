/*
 * Funnels each numeric setter through one helper that clamps, compares and then notifies; the two
 * switches compare and notify themselves. The scheme functions translate between the stored number
 * and its text.
 */
#include "game/player_prefs.h"

#include <algorithm>
#include <cstring>

namespace pm {

void PlayerPrefs::set(int& field, int v, int lo, int hi) {
  // Clamped before the comparison, so setVolume(130) at volume 100 counts as no change and
  // notifies nobody.
  v = std::clamp(v, lo, hi);
  if (v == field) return;
  // Stored before the callback, which therefore reads the new value.
  field = v;
  if (changed) changed();
}

void PlayerPrefs::setVolume(int v) {
  set(volume, v, 0, 100);
}
void PlayerPrefs::setMusicVolume(int v) {
  set(musicVolume, v, 0, 100);
}
void PlayerPrefs::setScheme(int s) {
  set(scheme, s, 0, 2);
}
void PlayerPrefs::setTiltSensitivity(int v) {
  set(tiltSensitivity, v, kSensitivityMin, kSensitivityMax);
}
void PlayerPrefs::setLookSensitivity(int v) {
  set(lookSensitivity, v, kSensitivityMin, kSensitivityMax);
}
void PlayerPrefs::setAimAssist(int v) {
  set(aimAssist, v, 0, kFeelMax);
}
void PlayerPrefs::setShake(int v) {
  set(shake, v, 0, kFeelMax);
}
void PlayerPrefs::setRenderScale(int v) {
  set(renderScale, v, kRenderScaleMin, kRenderScaleMax);
}
void PlayerPrefs::setMuted(bool on) {
  if (on == muted) return;
  muted = on;
  if (changed) changed();
}
void PlayerPrefs::setLowDetail(bool on) {
  if (on == lowDetail) return;
  lowDetail = on;
  if (changed) changed();
}

namespace {
// The position is the scheme number, so the order must stay.
constexpr const char* kSchemes[] = {"buttons", "tilt", "wheel"};
}

const char* schemeName(int scheme) {
  return kSchemes[std::clamp(scheme, 0, 2)];
}

int schemeFromName(const char* name) {
  for (int i = 0; i < 3; ++i) {
    if (std::strcmp(kSchemes[i], name) == 0) return i;
  }
  // setScheme would clamp this to 0, buttons, so a caller must test for it first.
  return -1;
}

}  // namespace pm
