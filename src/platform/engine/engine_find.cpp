// Finding objects by name, path, tag and component type.
#include "platform/engine/engine.h"

namespace pm {

namespace {
// Returns views into `path`, which must outlive them. "A/B" gives "A" and "B"; "A/" gives "A" and
// an empty part. Because the loop also runs at start == size, even an empty path yields one part,
// which find relies on when it calls parts.back().
std::vector<std::string_view> splitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}
}  // namespace

// Matches from the leaf up: for "A/B/C" it takes an active object named C, then checks that its
// parent is B and the next one A. The first match in creation order wins.
ObjRef Engine::find(std::string_view nameOrPath) const {
  bool rooted = !nameOrPath.empty() && nameOrPath.front() == '/';
  if (rooted) nameOrPath.remove_prefix(1);
  std::vector<std::string_view> parts = splitPath(nameOrPath);
  for (GameObject* g : objectOrder_) {
    if (g->destroyed_ || !g->activeInHierarchy_ || g->name_ != parts.back()) continue;
    // Each earlier part names the next parent up.
    const GameObject* at = g;
    bool ok = true;
    // With three parts i runs 1, then 0; with one part the body is skipped.
    for (size_t i = parts.size() - 1; i-- > 0;) {
      at = objects_.get(at->parent_);
      if (!at || at->name_ != parts[i]) {
        ok = false;
        break;
      }
    }
    // After a leading slash the topmost matched object must have no parent, so "/A" skips an A
    // nested under something else.
    if (ok && rooted && at->parent_) ok = false;
    if (ok) return g->ref();
  }
  return {};
}

ObjRef Engine::findWithTag(std::string_view tag) const {
  int t = tagIndex(tag);
  // An unregistered tag throws, while a registered one with no active object gives an empty
  // reference.
  if (t < 0) throw SceneError("tag \"" + std::string(tag) + "\" is not registered");
  for (const auto& [seq, id] : tagIndex_[static_cast<size_t>(t)]) {
    GameObject* g = objects_.get(id);
    if (g && g->activeInHierarchy_) return g->ref();
  }
  return {};
}

std::vector<ObjRef> Engine::findAllWithTag(std::string_view tag) const {
  int t = tagIndex(tag);
  if (t < 0) throw SceneError("tag \"" + std::string(tag) + "\" is not registered");
  std::vector<ObjRef> out;
  for (const auto& [seq, id] : tagIndex_[static_cast<size_t>(t)]) {
    GameObject* g = objects_.get(id);
    if (g && g->activeInHierarchy_) out.push_back(g->ref());
  }
  return out;
}

std::vector<ObjRef> Engine::allObjects() const {
  std::vector<ObjRef> out;
  out.reserve(objectOrder_.size());
  for (GameObject* g : objectOrder_) {
    if (!g->destroyed_) out.push_back(g->ref());
  }
  return out;
}

const std::vector<Component*>& Engine::componentsOfClass(const ClassInfo& info) const {
  if (!info.base) return components_;  // the root class: every component
  // Shared empty list, so a class with no entry still gets a reference that stays valid.
  static const std::vector<Component*> none;
  auto it = byClass_.find(&info);
  return it == byClass_.end() ? none : it->second;
}

Component* Engine::firstComponent(const std::function<bool(Component*)>& pred) const {
  for (Component* c : components_) {
    // The predicate comes last, so it sees only components that are not destroyed and sit on
    // active objects.
    if (!c->step_.destroyed && c->owner_->activeInHierarchy_ && pred(c)) return c;
  }
  return nullptr;
}

}  // namespace pm
