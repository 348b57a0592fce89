// The player's own settings, changed on the settings screen and kept in the window's configuration
// file (never in the progress store): the mix, the car's control scheme, the tilt and look
// sensitivities, aim assist and shake, graphics detail and the 3D render scale. The program fills it from its
// options and sets `changed`, which stores the file and applies the mix and the renderer at once; the game
// reads the rest where it steers.
#pragma once

#include <functional>

#include "platform/engine/engine_extension.h"

namespace pm {

class Engine;

class PlayerPrefs : public EngineExtension {
 public:
  explicit PlayerPrefs(Engine&) {}

  // The ranges the screen steps through; setters clamp to them.
  static constexpr int kVolumeStep = 10;
  static constexpr int kSensitivityMin = 50, kSensitivityMax = 200, kSensitivityStep = 25;  // percent
  static constexpr int kFeelMax = 200, kFeelStep = 25;  // aim assist and shake, percent from 0
  static constexpr int kRenderScaleMin = 50, kRenderScaleMax = 100, kRenderScaleStep = 10;  // percent

  int volume = 100;       // 0..100
  int musicVolume = 100;  // 0..100
  bool muted = false;
  int scheme = 0;             // the car's steering: 0 buttons, 1 tilt, 2 wheel
  int tiltSensitivity = 100;  // percent
  int lookSensitivity = 100;  // percent
  int aimAssist = 100;        // percent; 0 turns the touch aim help off
  int shake = 100;            // percent of the camera's shake and kicks; 0 for none
  bool lowDetail = false;
  int renderScale = 100;  // percent of the window's pixels the 3D scene draws

  void setVolume(int v);
  void setMusicVolume(int v);
  void setMuted(bool on);
  void setScheme(int s);
  void setTiltSensitivity(int v);
  void setLookSensitivity(int v);
  void setAimAssist(int v);
  void setShake(int v);
  void setLowDetail(bool on);
  void setRenderScale(int v);

  // Runs after every change that took (a value that did not change runs nothing).
  std::function<void()> changed;

 private:
  void set(int& field, int v, int lo, int hi);
};

// The names the configuration file keeps them under, and their texts there.
const char* schemeName(int scheme);    // "buttons", "tilt", "wheel"
int schemeFromName(const char* name);  // -1 when unknown

}  // namespace pm
