/*
 * Exercises how an engine finds objects and components, and how it reports what goes wrong. The
 * first half builds small trees and looks things up by name, path, tag and component type, with
 * inactive, disabled and destroyed ones mixed in. The second half makes steps, hooks, handles,
 * host messages and named calls fail, then reads engine.errors(), which counts scene errors and
 * engine faults separately. Recorder components write their steps to the fixture's journal, and
 * journal.take() returns what has gathered there and empties it. Posted messages are delivered in
 * runFrame, so those tests run a frame between cause and check.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "platform/engine/engine_assert.h"
#include "support/recorder.h"

namespace pm::test {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// gtest makes a new fixture object for each test, so tags, objects and errors do not carry over.
class Finds : public ::testing::Test {
 protected:
  Engine engine;
  Journal journal;
};

TEST_F(Finds, ByNameAndPathSeeActiveObjectsOnly) {
  GameObject& canvas = engine.createObject("Canvas");
  GameObject& panel = engine.createObject("Panel", canvas.ref());
  GameObject& ok = engine.createObject("OK", panel.ref());
  GameObject& hidden = engine.createObject("Hidden", canvas.ref(), false);
  engine.createObject("OK", hidden.ref());

  // Two objects are called OK. The one under Hidden is switched on itself, but its parent is not,
  // so the search has to pass over it.
  EXPECT_EQ(engine.find("OK"), ok.ref());
  EXPECT_EQ(engine.find("Canvas/Panel/OK"), ok.ref());
  EXPECT_EQ(engine.find("/Canvas/Panel/OK"), ok.ref());
  EXPECT_FALSE(engine.find("Panel/Canvas/OK")) << "the path names a chain of parents";
  EXPECT_FALSE(engine.find("Hidden"));
  EXPECT_FALSE(engine.find("/Panel/OK")) << "a leading slash starts at a root";

  EXPECT_EQ(canvas.find("Hidden/OK")->parent(), hidden.ref()) << "relative finds see inactive objects";
  EXPECT_EQ(canvas.child(1), hidden.ref());
  // Canvas has two children, Panel at 0 and the inactive Hidden at 1, so 2 is the first index out
  // of range.
  EXPECT_THROW(canvas.child(2), SceneError);
  EXPECT_EQ(ok.root(), canvas.ref());
}

TEST_F(Finds, ByTagTakesTheFirstActiveInCreationOrderAndNeedsARegisteredTag) {
  engine.registerTag("Count");
  GameObject& a = engine.createObject("A", {}, false);
  GameObject& b = engine.createObject("B");
  GameObject& c = engine.createObject("C");
  // Tagged in the order C, A, B, unlike the creation order A, B, C. With A inactive, a search in
  // tagging order would return C where B is due.
  for (GameObject* g : {&c, &a, &b}) g->setTag("Count");
  EXPECT_EQ(engine.findWithTag("Count"), b.ref());
  a.setActive(true);
  EXPECT_EQ(engine.findWithTag("Count"), a.ref());
  c.setTag("Untagged");
  // C has left the tag, so A and B remain.
  EXPECT_EQ(engine.findAllWithTag("Count").size(), 2u);
  EXPECT_TRUE(a.compareTag("Count"));
  EXPECT_THROW(a.setTag("NoSuchTag"), SceneError);
  // An unregistered tag throws instead of giving an empty result, so a misspelt tag does not pass
  // for a tag that no object bears.
  EXPECT_THROW(engine.findWithTag("NoSuchTag"), SceneError);
}

TEST_F(Finds, ByComponentTypeIncludesDisabledComponentsButNotInactiveObjects) {
  GameObject& off = engine.createObject("Off", {}, false);
  off.addComponent<Recorder>(journal, "off");
  GameObject& on = engine.createObject("On");
  Recorder& disabled = on.addComponent<Recorder>(journal, "disabled");
  disabled.setEnabled(false);
  // Of the two recorders, the one on Off is enabled but its object is inactive, while the one on
  // On is disabled. Finding the second shows that the object's state decides, not the component's.
  EXPECT_EQ(engine.findObjectOfType<Recorder>().get(), &disabled);
  EXPECT_EQ(engine.findObjectsOfType<Recorder>().size(), 1u);
}

// A recorder subclass that declares no class info of its own: its class chain reads as a
// Recorder's, so finding it must not take every Recorder for one.
class Unnamed : public Recorder {
 public:
  using Recorder::Recorder;
};

TEST_F(Finds, ByComponentTypeFollowsTheClassChainAndTellsUnnamedSubclassesApart) {
  GameObject& g = engine.createObject("G");
  Recorder& plain = g.addComponent<Recorder>(journal, "plain");
  EXPECT_EQ(g.getComponent<Component>().get(), &plain) << "every component is a Component";
  EXPECT_EQ(g.getComponent<Recorder>().get(), &plain);
  // The class chain cannot settle this, as an Unnamed shows the same one as a Recorder. The lookup
  // has to check the real C++ type too, or it would hand out plain as an Unnamed, and using it as
  // such would be undefined behaviour.
  EXPECT_FALSE(g.getComponent<Unnamed>()) << "a Recorder is no Unnamed";
  EXPECT_FALSE(engine.findObjectOfType<Unnamed>());
  Unnamed& sub = g.addComponent<Unnamed>(journal, "sub");
  EXPECT_EQ(g.getComponent<Unnamed>().get(), &sub);
  EXPECT_EQ(engine.findObjectOfType<Unnamed>().get(), &sub);
  EXPECT_EQ(g.getComponents<Recorder>().size(), 2u) << "an Unnamed is a Recorder";
  EXPECT_EQ(componentCast<Recorder>(static_cast<Component*>(&sub)), &sub);
}

// A recorder subclass with class info of its own, so the engine files it under both classes.
class Named : public Recorder {
  PM_COMPONENT(Named)
 public:
  using Recorder::Recorder;
};
// The second argument names the parent class, which is what puts a Named into the Recorder lists
// as well as its own.
PM_DEFINE_COMPONENT(Named, Recorder, [](auto&) {})

template <class T>
std::vector<Component*> found(const Engine& engine) {
  // Turns typed handles into plain Component pointers, in the order found, so results for
  // different T compare with the same kind of list.
  std::vector<Component*> out;
  for (const Ref<T>& r : engine.findObjectsOfType<T>()) out.push_back(r.get());
  return out;
}

// The finds by type read the engine's lists per class, which must follow every add and destroy.
TEST_F(Finds, ByComponentTypeKeepsCreationOrderThroughAddsAndDestroys) {
  GameObject& first = engine.createObject("First");
  Recorder& a = first.addComponent<Recorder>(journal, "a");
  GameObject& second = engine.createObject("Second");
  Named& b = second.addComponent<Named>(journal, "b");
  GameObject& off = engine.createObject("Off", {}, false);
  Recorder& c = off.addComponent<Recorder>(journal, "c");
  // First gets two more components after Second and Off got theirs. Creation order is therefore a,
  // b, c, d, e, while a walk from object to object would give a, d, e, b, c, so the checks below
  // can tell the two apart.
  Unnamed& d = first.addComponent<Unnamed>(journal, "d");
  Named& e = first.addComponent<Named>(journal, "e");
  using V = std::vector<Component*>;

  EXPECT_EQ(engine.componentsOf<Recorder>(), (V{&a, &b, &c, &d, &e})) << "inactive ones are listed";
  EXPECT_EQ(found<Recorder>(engine), (V{&a, &b, &d, &e})) << "but not found";
  EXPECT_EQ(found<Named>(engine), (V{&b, &e}));
  EXPECT_EQ(engine.componentsOf<Component>(), engine.allComponents());

  engine.destroy(second.ref());
  // Destroys just this component; First lives on with d and e.
  engine.destroy(a);
  EXPECT_EQ(engine.findObjectOfType<Named>().get(), &e) << "destroyed ones read absent at once";
  // With a and b gone, c is the oldest Recorder left, but its object is inactive, so d is next.
  EXPECT_EQ(engine.findObjectOfType<Recorder>().get(), &d);
  // The frame carries out the destruction. The finds already skipped the dead before it; the raw
  // lists are compared after it.
  engine.runFrame();
  EXPECT_EQ(engine.componentsOf<Named>(), (V{&e}));
  EXPECT_EQ(engine.componentsOf<Recorder>(), (V{&c, &d, &e}));

  off.setActive(true);
  // Older than d, c comes to the front as soon as its object is active.
  EXPECT_EQ(engine.findObjectOfType<Recorder>().get(), &c);
  // Into the freed slots: a new component goes last, whatever slot it takes.
  Named& f = engine.createObject("Third").addComponent<Named>(journal, "f");
  EXPECT_EQ(found<Named>(engine), (V{&e, &f}));
  EXPECT_EQ(found<Recorder>(engine), (V{&c, &d, &e, &f}));
}

TEST_F(Finds, ComponentsInChildrenSkipInactiveDescendants) {
  GameObject& root = engine.createObject("Root");
  GameObject& kid = engine.createObject("Kid", root.ref());
  GameObject& off = engine.createObject("Off", root.ref(), false);
  root.addComponent<Recorder>(journal, "r");
  kid.addComponent<Recorder>(journal, "k");
  off.addComponent<Recorder>(journal, "o");
  // The root's own component counts along with those below it: r and k here, and o as well once
  // false asks for inactive objects too.
  EXPECT_EQ(root.getComponentsInChildren<Recorder>().size(), 2u);
  EXPECT_EQ(root.getComponentsInChildren<Recorder>(false).size(), 3u);
}

class Errors : public ::testing::Test {
 protected:
  Engine engine;
  Journal journal;
};

TEST_F(Errors, SceneErrorInAStepIsReportedAndTheNextStepStillRuns) {
  GameObject& bad = engine.createObject("Broken");
  Recorder& r = bad.addComponent<Recorder>(journal, "B");
  r.onUpdate = [] { throw SceneError("missing reference"); };
  GameObject& good = engine.createObject("Fine");
  good.addComponent<Recorder>(journal, "F");
  engine.runFrame();
  engine.runFrame();
  // Both frames reported the error, so a component that throws is not switched off and gets its
  // step again in the next frame.
  EXPECT_EQ(engine.errors().sceneErrorCount(), 2);
  EXPECT_THAT(engine.errors().lines().front(), HasSubstr("Broken/Recorder.Update"));
  EXPECT_THAT(engine.errors().lines().front(), HasSubstr("missing reference"));
  auto events = journal.take();
  // Fine was created after Broken, so its update would be lost if the exception ended the whole
  // frame.
  EXPECT_EQ(std::count(events.begin(), events.end(), "F.Update"), 2);
}

// A broken engine invariant, in a component's step or a platform layer's hook, stops that step
// like a scene error but is counted apart, so the scene error count keeps meaning content faults.
TEST_F(Errors, EngineFaultsAreReportedApartFromSceneErrors) {
  GameObject& bad = engine.createObject("Broken");
  Recorder& r = bad.addComponent<Recorder>(journal, "B");
  int updates = 0;
  r.onUpdate = [&] {
    // The first update raises the engine fault, since updates is 1 by then, and never reaches the
    // throw below. The second and third skip the assert and throw the scene error.
    if (++updates == 1) PM_ENGINE_ASSERT(updates == 0, "a made-up invariant");
    throw SceneError("missing reference");
  };
  engine.createObject("Fine").addComponent<Recorder>(journal, "F");
  int hookRuns = 0;
  engine.addHook(Engine::Hook::FrameEnd, [&](double) {
    // Faults in the second of the three frames. Together with the first update that makes the two
    // engine faults expected below.
    if (++hookRuns == 2) PM_ENGINE_ASSERT(false, "a platform layer's own invariant");
  });
  for (int i = 0; i < 3; ++i) engine.runFrame();

  EXPECT_EQ(engine.errors().engineFaultCount(), 2);
  EXPECT_EQ(engine.errors().sceneErrorCount(), 2) << "the second and third updates";
  auto lines = engine.errors().lines();
  EXPECT_THAT(lines.front(), AllOf(StartsWith("engine fault in Broken/Recorder.Update: a made-up invariant"),
                                   HasSubstr("updates == 0"), HasSubstr("find_and_errors_test.cpp")));
  // rfind from position 0 matches at the start of a line only, so a line that merely quotes the
  // words is not counted.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("engine fault", 0) == 0; }),
            2);
  auto events = journal.take();
  EXPECT_EQ(std::count(events.begin(), events.end(), "F.Update"), 3) << "the game went on";
}

TEST_F(Errors, AbsentHandlesAndIndexesRaiseSceneErrors) {
  // A handle made without an object names nothing, and using it must throw an error the engine can
  // report, not follow a null pointer.
  ObjRef never;
  Ref<Recorder> gone;
  EXPECT_THROW(never->setActive(true), SceneError);
  EXPECT_THROW(gone->Ping(), SceneError);
  std::vector<ObjRef> levels(3);
  EXPECT_THROW(at(levels, 3), SceneError);
  // A negative index has to be refused as such; turned into an unsigned number it would become a
  // huge one.
  EXPECT_THROW(at(levels, -1), SceneError);
  EXPECT_FALSE(engine.guarded("Test", "op", [&] { never->name(); }));
  // Only the call through guarded is counted. It catches the error, reports it and returns false,
  // while the throws above went straight to the test.
  EXPECT_EQ(engine.errors().sceneErrorCount(), 1);
}

TEST_F(Errors, LogSwitchDoesNotSilenceTheErrorChannel) {
  engine.log().write("before");
  engine.log().setEnabled(false);
  engine.log().write("after");
  // Written while the log is off: the switch belongs to the log alone, and the transcript counts
  // the two channels separately.
  engine.errors().sceneError("X", "still reported");
  EXPECT_THAT(engine.log().lines(), ElementsAre("before"));
  EXPECT_EQ(engine.transcript().count("log"), 1);
  EXPECT_EQ(engine.transcript().count("error"), 1);
}

TEST_F(Errors, HostMessagesFromAnotherThreadArriveOnTheMainThreadInTheNextFrame) {
  GameObject& g = engine.createObject("AdEmpty");
  g.addComponent<Recorder>(journal, "A").quietFrames = true;
  // Uses up the recorder's Start, so that after the take only the messages can add to the journal.
  engine.runFrame();
  journal.take();
  std::thread host([&] {
    engine.hostMessages().post({"AdEmpty", "Say", "Reward"});
    engine.hostMessages().post({"Nobody", "Say", "x"});
    engine.hostMessages().post({"AdEmpty", "NoSuchOp", "x"});
  });
  host.join();
  // After the join all three messages are surely posted, so an empty journal shows that posting
  // only queues them and runs nothing on the host's thread.
  EXPECT_TRUE(journal.events.empty());
  engine.runFrame();
  EXPECT_THAT(journal.take(), ElementsAre("A.Say:Reward"));
  EXPECT_EQ(engine.errors().sceneErrorCount(), 2) << "a missing object and an unknown operation";
}

TEST_F(Errors, AFloodOfHostMessagesIsBoundedAndSaidOnce) {
  Recorder& r = engine.createObject("AdEmpty").addComponent<Recorder>(journal, "A");
  r.quietFrames = true;
  engine.runFrame();
  journal.take();
  auto flood = [&] {
    std::thread host([&] {
      // Goes 500 over the capacity, so each flood overflows the queue whatever its size is.
      for (size_t i = 0; i < HostMessageQueue::kCapacity + 500; ++i)
        engine.hostMessages().post({"AdEmpty", "Say", "x"});
    });
    host.join();
  };
  flood();
  engine.runFrame();
  EXPECT_EQ(journal.take().size(), HostMessageQueue::kCapacity)
      << "the first ones arrive, the rest are dropped";
  // The frame has emptied the queue, so this flood fills it and overflows again, yet it must not
  // add a second line.
  flood();
  engine.runFrame();
  journal.take();
  auto full = [&] {
    return std::count_if(engine.errors().lines().begin(), engine.errors().lines().end(),
                         [](const std::string& l) { return l.find("queue is full") != std::string::npos; });
  };
  EXPECT_EQ(full(), 1) << "one line for a flood that goes on";
  engine.runFrame();
  engine.hostMessages().post({"AdEmpty", "Say", "after"});
  engine.runFrame();
  EXPECT_THAT(journal.take(), ElementsAre("A.Say:after"));
  // Dropped messages leave a line in the error channel but do not count as scene errors.
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
}

// A host answering with huge messages must not be able to take the game's memory: the queue holds
// a bounded number of bytes, a message longer than any the game uses is refused, and no error line
// carries more than a sensible length of what the host sent.
TEST_F(Errors, HostMessagesAreBoundedInBytesAndLength) {
  Recorder& r = engine.createObject("AdEmpty").addComponent<Recorder>(journal, "A");
  r.quietFrames = true;
  engine.runFrame();
  journal.take();
  const auto said = [&](const char* text) {
    return std::count_if(engine.errors().lines().begin(), engine.errors().lines().end(),
                         [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };

  const std::string mib(1 << 20, 'r');
  for (int i = 0; i < 50; ++i) EXPECT_FALSE(engine.hostMessages().post({"AdEmpty", "Say", mib}));
  // An overlong object name is refused like an overlong text. With the 50 above, that makes the 51
  // that one line sums up.
  EXPECT_FALSE(engine.hostMessages().post({std::string(1 << 20, 'n'), "Say", "x"}));
  engine.runFrame();
  EXPECT_TRUE(journal.take().empty());
  ASSERT_EQ(said("refused 51 too long"), 1);
  // The line names the object of the earlier refusals, not the name of 1048576 letters that came
  // last.
  EXPECT_THAT(engine.errors().lines().back(), HasSubstr("object \"AdEmpty\""));

  // Under the length limit, but together over the byte bound: the first ones fit, the rest drop.
  const std::string big(HostMessageQueue::kMaxText, 'b');
  size_t accepted = 0;
  // post returns whether it took the message, and true adds 1. A text of exactly kMaxText must be
  // allowed, or accepted would stay 0.
  for (int i = 0; i < 200; ++i) accepted += engine.hostMessages().post({"AdEmpty", "Say", big});
  EXPECT_LE(accepted * big.size(), HostMessageQueue::kMaxBytes);
  EXPECT_GT(accepted, 0u);
  engine.runFrame();
  // An accepted message is a promise: each one must arrive, so the loss shows at post and not
  // later.
  EXPECT_EQ(journal.take().size(), accepted);
  EXPECT_EQ(said("queue is full"), 1);
  EXPECT_TRUE(engine.hostMessages().post({"AdEmpty", "Say", big})) << "room again once delivered";

  // A long name that gets through (any caller's error) is cut in the line, not repeated in full.
  engine.errors().sceneError(std::string(1 << 20, 'w'), std::string(1 << 20, 'x'));
  // Both the place and the message are 1 MiB long, so each of them has to be cut to stay under
  // this size.
  EXPECT_LT(engine.errors().lines().back().size(), 1100u);
  EXPECT_THAT(engine.errors().lines().back(), HasSubstr("bytes)"));
}

TEST_F(Errors, ARefusedLinkStaysOnOneErrorLine) {
  EXPECT_FALSE(engine.app().openURL("javascript:x\nsettings: forged line\r\x01"));
  ASSERT_FALSE(engine.errors().lines().empty());
  const std::string& line = engine.errors().lines().back();
  // A raw line break would make the rest of the link look like an entry of its own in the log.
  EXPECT_EQ(line.find_first_of("\n\r\x01"), std::string::npos) << line;
  // Control characters appear in escaped form, so the line still shows what the link held.
  EXPECT_THAT(line, HasSubstr("javascript:x\\nsettings: forged line\\r\\x01"));
}

TEST_F(Errors, NamedCallsConvertArgumentsAndRefuseMismatches) {
  Recorder& r = engine.createObject("R").addComponent<Recorder>(journal, "R");
  std::vector<Value> seven{int64_t{7}};
  engine.call(r, "Count", seven);
  // The integer 7 is turned into text for Say; the text "x" further down cannot become a number
  // for Count.
  engine.call(r, "Say", seven);
  std::vector<Value> text{std::string("x")};
  EXPECT_THROW(engine.call(r, "Count", text), SceneError);
  EXPECT_THROW(engine.call(r, "Count"), SceneError) << "missing argument";
  EXPECT_THROW(engine.call(r, "Nope"), SceneError);
  std::vector<std::string> got = journal.take();
  // The journal also holds the steps from when the recorder was added, so the last two entries are
  // read. That these are the two good calls shows that the refused ones recorded nothing.
  EXPECT_EQ(got[got.size() - 2], "R.Count:7");
  EXPECT_EQ(got.back(), "R.Say:7");
}

}  // namespace
}  // namespace pm::test
