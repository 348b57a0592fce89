// Engine construction, slot tables, tags, scenes, templates and named operations.
#include "platform/engine/engine.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/engine/engine_assert.h"

namespace pm {

GameObject* resolveObject(const Engine* engine, Id id) {
  return engine->objectAt(id);
}
Component* resolveComponent(const Engine* engine, Id id) {
  return engine->componentAt(id);
}

// config_ is declared first, so the later initializers read the member and not the moved-from
// parameter. The log, error channel and app take the transcript, so it has to be declared ahead of
// them.
Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      transcript_(*this),
      log_(transcript_),
      errors_(transcript_),
      app_(transcript_, errors_, config_.packageIdentifier, !config_.headless),
      random_(config_.seed) {
  log_.setEcho(config_.echoLog);
  errors_.setEcho(config_.echoErrors);
  settings_ = std::make_unique<Settings>(config_.settingsFile, transcript_, errors_);
  // Ids follow registration order: "Untagged" gets 0, "GameController" 6, and the first tag a game
  // adds gets 7.
  for (const char* t :
       {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"}) {
    registerTag(t);
  }
}

Engine::~Engine() {
  // Routine frames first: they may hold values that refer to components.
  routines_.forEachStored([](RoutineRecord& r) {
    if (r.handle) r.handle.destroy();
  });
  routines_.clear();
  // Left to member destruction, the reverse of declaration order would free the extensions before
  // the components. Clearing by hand keeps them until components and objects are gone.
  componentSlots_.clear();
  objects_.clear();
  extensions_.clear();
}

// ---- time

void Engine::setTimeScale(double scale) {
  // Written as a negated comparison so that NaN is refused along with negative numbers.
  if (!(scale >= 0)) throw SceneError("time scale must be 0 or more, got " + std::to_string(scale));
  if (scale == timeScale_) return;
  timeScale_ = scale;
  std::ostringstream text;
  // The default of 6 digits would write 0.1234567 as 0.123457; 15 keeps it whole and still prints
  // 0.1 as 0.1.
  text.precision(15);
  text << scale;
  transcript_.emit("timescale", text.str(), {{"value", scale}});
}

// ---- tags

void Engine::registerTag(std::string_view tag) {
  // The three tables grow together, so a tag's id is its position in both tags_ and tagIndex_.
  // Registering a tag again changes nothing.
  if (tagIds_.count(tag)) return;
  int id = static_cast<int>(tags_.size());
  tags_.emplace_back(tag);
  tagIds_.emplace(std::string(tag), id);
  tagIndex_.emplace_back();
}

int Engine::tagIndex(std::string_view tag) const {
  auto it = tagIds_.find(tag);
  return it == tagIds_.end() ? -1 : it->second;
}

// Expects obj.tag_ to hold the new tag already; a negative oldTag means there is no earlier entry
// to remove. Keys are creation numbers, so walking a tag's map gives its objects oldest first.
void Engine::indexTag(GameObject& obj, int oldTag) {
  if (oldTag >= 0) tagIndex_[static_cast<size_t>(oldTag)].erase(obj.seq_);
  tagIndex_[static_cast<size_t>(obj.tag_)][obj.seq_] = obj.id_;
}

// ---- scenes

void Engine::registerScene(std::string name, SceneBuilder builder) {
  // A second scene of a name would never load by that name: a content fault, refused at once.
  if (hasScene(name)) throw std::invalid_argument("a scene named \"" + name + "\" is already registered");
  scenes_.push_back({std::move(name), std::move(builder)});
}

bool Engine::hasScene(std::string_view name) const {
  return std::any_of(scenes_.begin(), scenes_.end(), [&](const SceneEntry& s) { return s.name == name; });
}

const std::string& Engine::sceneName(int buildIndex) const {
  return at(scenes_, buildIndex, "scene build number").name;
}

void Engine::loadScene(std::string_view name) {
  for (size_t i = 0; i < scenes_.size(); ++i) {
    if (scenes_[i].name == name) {
      // Only one index is kept, so a later request in the same frame replaces this one. An unknown
      // name throws and leaves an earlier request standing.
      pendingLoad_ = static_cast<int>(i);
      return;
    }
  }
  throw SceneError("no scene named \"" + std::string(name) + "\" in the build");
}

void Engine::loadScene(int buildIndex) {
  at(scenes_, buildIndex, "scene build number");
  pendingLoad_ = buildIndex;
}

void Engine::loadSceneNow(int buildIndex) {
  at(scenes_, buildIndex, "scene build number");
  pendingLoad_ = buildIndex;
  applySceneLoad();
}

// Needs a pending load, as the optional is read unchecked. It is reset before anything is torn
// down or built, so a load requested during that work stays pending instead of being wiped.
void Engine::applySceneLoad() {
  int index = *pendingLoad_;
  pendingLoad_.reset();
  // Loops over a copy, so changes to objectOrder_ cannot upset the iteration. Objects with a
  // parent are skipped, so surviveLoads_ counts here only on a root.
  for (GameObject* g : std::vector<GameObject*>(objectOrder_)) {
    if (!g->destroyed_ && !g->parent_ && !g->surviveLoads_) markDestroyed(*g);
  }
  flushDestroyed();
  buildScene(index);
}

void Engine::buildScene(int index) {
  const SceneEntry& scene = scenes_[static_cast<size_t>(index)];
  activeScene_ = scene.name;
  activeSceneIndex_ = index;
  ++sceneHandle_;
  transcript_.emit("scene", scene.name, {{"name", scene.name}, {"index", index}});
  // Copied because a builder that registers another scene could make scenes_ reallocate, leaving
  // the reference dangling while the builder runs.
  SceneBuilder builder = scene.builder;
  build([&] { builder(*this); });
}

// ---- templates

void Engine::registerTemplate(std::string name, TemplateBuilder builder) {
  // Replacing one silently would make whichever registration ran last win.
  if (hasTemplate(name))
    throw std::invalid_argument("a template named \"" + name + "\" is already registered");
  templates_.emplace(std::move(name), std::move(builder));
}

// Also adds the template when the name is new, so nothing has to be registered first.
void Engine::replaceTemplate(std::string name, TemplateBuilder builder) {
  templates_[std::move(name)] = std::move(builder);
}

bool Engine::hasTemplate(std::string_view name) const {
  return templates_.find(name) != templates_.end();
}

// The result carries just the name. spawn looks it up again, so a template replaced in between is
// the one that gets built.
Template Engine::loadResource(std::string_view name) const {
  if (!hasTemplate(name)) throw SceneError("no resource named \"" + std::string(name) + "\"");
  return Template{std::string(name)};
}

ObjRef Engine::spawn(const Template& t, Vec3 position, Quat rotation) {
  auto it = templates_.find(t.name);
  if (it == templates_.end()) {
    throw SceneError(t.name.empty() ? "missing template reference" : "no template named \"" + t.name + "\"");
  }
  // The copy keeps the running builder alive even if it replaces its own template.
  TemplateBuilder builder = it->second;
  ObjRef made;
  build([&] {
    GameObject& root = builder(*this);
    // Placed inside the build, so the lifecycle steps that follow already see the final position
    // and rotation.
    root.setPosition(position);
    root.setRotation(rotation);
    made = root.ref();
  });
  return made;
}

// ---- named operations

void Engine::call(Component& c, std::string_view op, std::span<const Value> args) {
  // The search starts at the component's own class, so an operation there hides one of the same
  // name on a base.
  const Operation* o = c.classInfo().find(op);
  if (!o) throw SceneError("no operation \"" + std::string(op) + "\" on " + c.classInfo().name);
  o->call(c, args);
}

namespace {
// Out of line, so the message building does not weigh on every Invoke.
[[noreturn, gnu::noinline, gnu::cold]] void cannotSchedule(const Component& c, std::string_view op,
                                                           bool found) {
  if (!found)
    throw SceneError("no operation \"" + std::string(op) + "\" on " + c.classInfo().name + " to schedule");
  throw SceneError("operation \"" + std::string(op) + "\" takes arguments; it cannot be scheduled");
}
}  // namespace

void Engine::invoke(Component& c, std::string_view op, double delay) {
  const Operation* o = c.classInfo().find(op);
  if (!o || o->arity != 0) [[unlikely]]
    cannotSchedule(c, op, o != nullptr);
  // The entry keeps the operation's address, which stays valid because class descriptions are
  // static. At game time 12.5 a delay of 2 falls due at 14.5.
  scheduler_.add(Scheduler::Clock::Game, gameTime_ + delay, Scheduler::Kind::Invoke, c.id(), o);
}

void Engine::cancelInvoke(Component& c, std::string_view op) {
  // Pending calls are matched by the operation's address, found by the same lookup as in invoke.
  // An unknown name is ignored here, where invoke throws.
  if (const Operation* o = c.classInfo().find(op)) scheduler_.cancelInvokes(c.id(), o);
}

void Engine::reportStepError(std::string_view where, std::string_view op, const std::exception& e) {
  const std::string at = std::string(where) + "." + std::string(op);
  // The exception arrives as its base type, so the kind is tested at run time. Whatever is not an
  // EngineFault, standard library exceptions included, is reported as a scene error.
  if (dynamic_cast<const EngineFault*>(&e)) {
    errors_.engineFault(at, e.what());
  } else {
    errors_.sceneError(at, e.what());
  }
}

void Engine::reportStepError(const Component& c, std::string_view op, const std::exception& e) {
  // Gives places such as "Door/Timer.CountDown": object, class, then operation.
  reportStepError((c.owner_ ? c.owner_->name() : std::string("(no object)")) + "/" + c.classInfo().name, op,
                  e);
}

// ---- hooks

int Engine::addHook(Hook stage, HookFn fn) {
  hooks_.push_back({nextHook_, stage, std::move(fn)});
  // Tokens count up from 1 and are not reused, so a stale one cannot remove a newer hook.
  return nextHook_++;
}

void Engine::removeHook(int token) {
  std::erase_if(hooks_, [&](const HookEntry& h) { return h.token == token; });
}

void Engine::runHooks(Hook stage, double arg) {
  // The functions are copied out first because a hook may add or remove hooks. One removed during
  // the pass still runs this time, and one added waits for the next.
  std::vector<HookFn> due;
  for (const HookEntry& h : hooks_) {
    if (h.stage == stage) due.push_back(h.fn);
  }
  for (auto& fn : due) guarded("engine", "hook", [&] { fn(arg); });
}

}  // namespace pm
