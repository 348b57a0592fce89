/*
 * Runs one Update() of the marked components outside play, with a flag raised around the loop so
 * that those updates can tell authoring from playing.
 */
#include "game/traffic/authoring.h"

#include <vector>

#include "platform/engine/engine.h"

namespace pm {

namespace {
bool activeByOwnFlags(const GameObject& g) {
  for (const GameObject* o = &g; o; o = o->parent().get()) {
    if (!o->activeSelf()) return false;
  }
  return true;
}
}  // namespace

bool AuthoringMode::editing(const Engine& engine) {
  const AuthoringMode* mode = engine.findExtension<AuthoringMode>();
  return mode && mode->editing_;
}

void AuthoringMode::frame(Engine& engine) {
  // Ids first: an authoring step may add objects (and so components).
  std::vector<Id> marked;
  for (Component* c : engine.allComponents()) {
    if (dynamic_cast<RunsWhileAuthoring*>(c)) marked.push_back(c->id());
  }
  editing_ = true;
  // Each id is looked up again just before use, since an earlier Update() in this same loop may
  // have removed, disabled or deactivated a later component.
  for (Id id : marked) {
    Component* c = engine.componentAt(id);
    if (!c || !c->enabled() || !activeByOwnFlags(c->gameObject())) continue;
    engine.guarded(*c, "Update", [&] { c->Update(); });
  }
  editing_ = false;
}

}  // namespace pm
