// A character that breaks up where it stood when something switches it off outright (a bullet or
// missile on its hit zone), not only when it dies the kit's death: it leaves its CharacterDamage's
// rag doll behind, so a kill never just makes it vanish, with a short hit-stop of the wreck and
// the view (never of the game's clock), and a blast where it stood. Only looks: the rag doll and
// the blast are scenery.
// Not when the kit's death already left one, not when its whole group or the scene goes, and not
// while its animator plays a fall of its own (run over).
#pragma once

#include "platform/engine/engine_fwd.h"
#include "platform/engine/template_ref.h"

namespace pm {

class BreakUp : public Component {
  PM_COMPONENT(BreakUp)
 public:
  // A hit-stop as it breaks up: the wreck's pieces and the drawn camera hold still this long.
  float hitStop = 0;
  Template blast;        // spawned where it stood (none: no blast)...
  double blastLife = 3;  // ...and destroyed this long after
  void OnDisable() override;
};

}  // namespace pm
