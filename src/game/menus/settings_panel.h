// The settings screen (`SettingsPanel`), opened from the main menu and from the pause panel: the
// mix, the car's control scheme, the tilt and look sensitivities, aim assist, shake, graphics detail and the
// render scale. Each button changes one setting through PlayerPrefs, which keeps it in the configuration file
// and applies it at once; the value labels follow the settings every frame, so a change by key (+ / - / M)
// shows here too.
#pragma once

#include "platform/engine/engine_fwd.h"
#include "platform/ui/text.h"

namespace pm {

class SettingsPanel : public Component {
  PM_COMPONENT(SettingsPanel)
 public:
  ObjRef panel;  // the screen itself, shown by Open
  Ref<Text> volume, music, mute, scheme, tilt, look, assist, shake, detail, renderScale;

  void Update() override;

  void Open();
  void Close();
  void VolumeDown();
  void VolumeUp();
  void MusicDown();
  void MusicUp();
  void ToggleMute();
  void NextScheme();
  void TiltDown();
  void TiltUp();
  void LookDown();
  void LookUp();
  void AssistDown();
  void AssistUp();
  void ShakeDown();
  void ShakeUp();
  void ToggleDetail();
  void RenderScaleDown();
  void RenderScaleUp();

  static const char* schemeCaption(int scheme);
};

}  // namespace pm
