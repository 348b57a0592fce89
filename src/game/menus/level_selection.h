// The level-selection screen ("LevelSelections"): a button per mission of the catalogue, locked or unlocked
// by the stored unlock count. A mission button's first child is its lock overlay (active while locked), whose
// own first child is the unlock marker. An unlocked press stores the mission and starts "GamePlay" behind the
// loading panel; every press asks the channel facade for a native ad. A rewarded video unlocks the next
// mission.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/engine/engine_fwd.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace pm {

class LevelSelection : public Component {
  PM_COMPONENT(LevelSelection)
 public:
  Ref<Button> levelunlockButton;
  std::vector<ObjRef> Level;  // entry i: the button of mission i + 1
  ObjRef Loading;
  Ref<Image> LoadingLine;  // its object plays the clip "LoadingBar"
  std::shared_ptr<AudioClip> butsound;
  ObjRef NoVideoDialouges;
  ObjRef LockedToast;  // a short note that a pressed mission is still locked; may be absent

  void Awake() override;
  void Start() override;

  void OnLevelSelect(int no);
  void Delay();
  void unLockNectLevel();
  void UnlockLevels();
  void ok();
  void onBack();
  void sounds();
  void HideToast();

 private:
  void unlockUpTo(int count);
  void markProgress(int unlocked);
};

}  // namespace pm
