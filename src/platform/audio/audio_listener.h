// Where the game is heard from: the first active listener's object (the camera the player looks
// through) is the ear that spatial sources are attenuated and panned against. Without one,
// everything plays centred at its own level.
#pragma once

#include "platform/engine/component.h"

namespace pm {

class AudioListener : public Component {
  PM_COMPONENT(AudioListener)
};

}  // namespace pm
