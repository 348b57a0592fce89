// The reward dialog, the host's answers, and the loading-panel gate.
#include "facade_fixture.h"
#include "platform/host/desktop_host.h"
#include "platform/ui/text.h"
#include "scenes/registry.h"

namespace pm::test {
namespace {

using ::testing::ElementsAre;

// Follows a reward request from the question to the answer: Yes freezes time and calls the host,
// the host's answer reaches the facade, and the pending action runs if the answer fits. Answers
// are either posted as host messages, which wait for a frame, or handed to the facade directly,
// which acts at once. The time scale and the one pending action are the state these tests watch,
// also when the requester's scene is unloaded or something else holds time. The loading gates
// count game time, at sixty frames to the second.
class RewardFlow : public FacadeRun {
 protected:
  void SetUp() override {
    ad = &start();
    frames(1);
  }
  // The path finds the dialog while it is hidden too, which the checks for an inactive dialog rely
  // on.
  ObjRef dialog() { return ad->gameObject().find("CustomCanvas/Panel/RewardDialog"); }
  std::string label() { return dialog()->find("Text_Dialog")->getComponent<Text>()->text(); }
  AdEmpty* ad = nullptr;
  int granted = 0;
  AdEmpty::Action grant = [this] { ++granted; };
};

TEST_F(RewardFlow, YesFreezesRequestsAndOnlyAnExactRewardRunsTheActionOnce) {
  struct Case {
    std::string answer;
    int grants;
  };
  // Only the first is the whole word. The rest would expose a comparison that ignores case, trims
  // spaces or looks at the start alone.
  std::vector<Case> cases = {{"Reward", 1}, {"reward", 0},        {"Reward fail", 0},
                             {"failed", 0}, {"Rewardfailure", 0}, {"Reward ", 0},
                             {"", 0},       {"Closed", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("answer \"" + c.answer + "\"");
    granted = 0;
    host->calls.clear();
    ad->ShowRewardPanel("是否观看广告切换一次形态", grant);
    EXPECT_TRUE(dialog()->activeSelf());
    EXPECT_EQ(label(), "是否观看广告切换一次形态");
    EXPECT_EQ(engine.timeScale(), 1) << "the game runs while the question is shown";
    press("CustomCanvas/Panel/RewardDialog/Button_Yes");
    EXPECT_EQ(engine.timeScale(), 0);
    EXPECT_FALSE(dialog()->activeSelf());
    EXPECT_THAT(host->calls, ElementsAre(RecordingHost::Call{"ADShowReward", "Reward"}));
    // Posting only queues the answer; the next frame delivers it by object and method name, even
    // with the time scale at 0.
    engine.hostMessages().post({"AdEmpty", "ReceiveRewardFromAndroid", c.answer});
    frames(1);
    EXPECT_EQ(granted, c.grants);
    EXPECT_EQ(engine.timeScale(), 1) << "every answer resumes the game";
  }
  // A second "Reward" without a new request only resumes.
  granted = 0;
  ad->ShowRewardPanel("again", grant);
  // Yes was not pressed: a reward runs whatever action is pending, and running it uses it up.
  ad->ReceiveRewardFromAndroid("Reward");
  ad->ReceiveRewardFromAndroid("Reward");
  EXPECT_EQ(granted, 1);
}

TEST_F(RewardFlow, NoShowsAnInterstitialAndKeepsTheActionForALaterReward) {
  ad->ShowRewardPanel("观看广告可以\n使用本皮肤一次", grant);
  EXPECT_EQ(label(), "观看广告可以\n使用本皮肤一次") << "the label gets the text unchanged";
  press("CustomCanvas/Panel/RewardDialog/Button_No");
  EXPECT_FALSE(dialog()->activeSelf());
  EXPECT_THAT(methods(), ElementsAre("ADShowChaPing"));
  EXPECT_EQ(granted, 0);
  ad->ReceiveRewardFromAndroid("Reward");
  EXPECT_EQ(granted, 1);
}

TEST_F(RewardFlow, SecondRequestReplacesTheFirstAndAnEmptyTextAsksAtOnce) {
  int first = 0;
  ad->ShowRewardPanel("one", [&] { ++first; });
  ad->ShowRewardPanel("two", grant);
  EXPECT_EQ(label(), "two");
  press("CustomCanvas/Panel/RewardDialog/Button_Yes");
  ad->ReceiveRewardFromAndroid("Reward");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(granted, 1);

  host->calls.clear();
  // With no text there is nothing to ask, so the host is called straight away. Unlike after Yes,
  // time runs on.
  ad->ShowRewardPanel("", grant);
  EXPECT_THAT(methods(), ElementsAre("ADShowReward"));
  EXPECT_FALSE(dialog()->activeSelf());
  EXPECT_EQ(engine.timeScale(), 1);
  ad->ReceiveRewardFromAndroid("Reward");
  EXPECT_EQ(granted, 2);
}

TEST_F(RewardFlow, OneTextFormShowsTheDialogAndAsksAtOnce) {
  // The one-text form takes no action, so one is set by hand to show at the end that even this is
  // not run.
  ad->onReward = grant;
  ad->ShowRewardPanel("观看广告增加金币");
  EXPECT_TRUE(dialog()->activeSelf());
  EXPECT_THAT(methods(), ElementsAre("ADShowReward"));
  press("CustomCanvas/Panel/RewardDialog/Button_Yes");
  EXPECT_THAT(methods(), ElementsAre("ADShowReward", "ADShowReward")) << "Yes asks a second time";
  ad->ReceiveRewardFromAndroid("Reward");
  EXPECT_EQ(granted, 0) << "its reward kinds grant nothing";
}

TEST_F(RewardFlow, ListenersAreWiredOnceAcrossSceneLoads) {
  // The two shows with a scene load between them are chances to attach the handlers twice; a
  // doubled handler would record two interstitials for one press.
  ad->ShowRewardPanel("q", grant);
  engine.loadScene(1);
  frames(2);
  ad->ShowRewardPanel("q", grant);
  press("CustomCanvas/Panel/RewardDialog/Button_No");
  EXPECT_THAT(methods(), ElementsAre("ADShowChaPing")) << "one press, one handler run";
}

TEST_F(RewardFlow, OppoNoGivesANativeAd) {
  // The facade read its channel in SetUp, so changing the host's report now would come too late.
  AdEmpty::platform = platformName::OPPO;
  ad->ShowRewardPanel("q", grant);
  press("CustomCanvas/Panel/RewardDialog/Button_No");
  EXPECT_THAT(methods(), ElementsAre("ADShowNative"));
}

TEST_F(RewardFlow, FailedRewardRequestResumesTheGameWithoutTheAction) {
  for (auto* set : {&host->missing, &host->raising}) {
    set->insert("ADShowReward");
    ad->ShowRewardPanel("q", grant);
    // The host call fails within this press, when time is already frozen and no answer will come
    // from the host. A failure answer is queued instead, and the next frame delivers it.
    press("CustomCanvas/Panel/RewardDialog/Button_Yes");
    EXPECT_EQ(engine.timeScale(), 0);
    frames(1);
    EXPECT_EQ(engine.timeScale(), 1) << "a failure answer arrives instead of none at all";
    EXPECT_EQ(granted, 0);
    set->clear();
  }
}

TEST_F(RewardFlow, PendingActionThatFailsStillResumesTheGame) {
  ad->ShowRewardPanel("q", [] { throw SceneError("missing reference"); });
  press("CustomCanvas/Panel/RewardDialog/Button_Yes");
  // The exception does not leave this call: it is counted as one scene error, and the time scale
  // is still restored.
  ad->ReceiveRewardFromAndroid("Reward");
  EXPECT_EQ(engine.timeScale(), 1);
  EXPECT_EQ(engine.errors().sceneErrorCount(), 1);
  EXPECT_FALSE(ad->onReward) << "spent";
}

TEST_F(RewardFlow, ActionThatFreezesIsOverriddenByTheAnswer) {
  // The action runs before the time scale is restored, so its 0 is overwritten. A freeze that must
  // outlast the answer needs holdTimeWhile.
  ad->ShowRewardPanel("q", [&] { engine.setTimeScale(0); });
  press("CustomCanvas/Panel/RewardDialog/Button_Yes");
  ad->ReceiveRewardFromAndroid("Reward");
  EXPECT_EQ(engine.timeScale(), 1);
}

TEST(DesktopHostReward, AnswerComesFromAnotherThreadAfterOneSecondOfRealTime) {
  FacadeWorld w;
  // This takes the place of the recording host that start() and methods() go through, so the scene
  // is loaded by hand below and the request is counted in the engine's transcript.
  auto& desktop =
      w.engine.extension<HostLink>().install(std::make_unique<DesktopHost>(w.engine, DesktopHost::Options{}));
  resetGameClassState();
  w.engine.loadSceneNow(0);
  AdEmpty& ad = *AdEmpty::Instance;
  EXPECT_EQ(ad.CurrentPlatform(), platformName::VIVO);
  w.frames(1);
  int granted = 0;
  ad.ShowRewardPanel("q", [&] { ++granted; });
  w.press("CustomCanvas/Panel/RewardDialog/Button_Yes");
  EXPECT_EQ(w.engine.transcript().count("host", "ADShowReward"), 1);
  // The answer is due after 60 frames of a sixtieth of a second. It counts real time, so the
  // frozen time scale does not delay it.
  w.frames(59);
  EXPECT_EQ(granted, 0);
  EXPECT_EQ(w.engine.timeScale(), 0) << "frozen while the advertisement runs";
  w.frames(1);
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(w.engine.timeScale(), 1);

  desktop.options().answer = "Reward failed";
  ad.ShowRewardPanel("q", [&] { ++granted; });
  w.press("CustomCanvas/Panel/RewardDialog/Button_Yes");
  w.frames(60);
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(w.engine.timeScale(), 1);
}

TEST_F(RewardFlow, GateRunsItsActionAfterOneSecondAndHidesThePanelOneSecondLaterInTheNewScene) {
  ObjRef panel = ad->Loading1;
  int ran = 0;
  ad->Input(panel, [&] {
    ++ran;
    engine.loadScene("Game");
  });
  EXPECT_TRUE(panel->activeSelf());
  frames(59);
  EXPECT_EQ(ran, 0);
  frames(1);
  EXPECT_EQ(ran, 1);
  frames(1);
  EXPECT_EQ(engine.activeSceneName(), "Game");
  EXPECT_TRUE(panel->activeInHierarchy()) << "the panel survives the load with the facade";
  // 60 frames led to the action and 1 to the new scene; these 58 make 119, so the next one
  // completes the second second and hides the panel.
  frames(58);
  EXPECT_TRUE(panel->activeSelf());
  frames(1);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(ran, 1);
}

TEST_F(RewardFlow, GateStandsStillWhileTimeIsFrozen) {
  int ran = 0;
  engine.setTimeScale(0);
  ad->Input(ad->Loading2, [&] { ++ran; });
  frames(300);
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(ad->Loading2->activeSelf());
  engine.setTimeScale(1);
  // 60 frames up to the action and 60 more until the panel hides; the 300 frozen ones counted for
  // nothing.
  frames(120);
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(ad->Loading2->activeSelf());
}

// A request by a component of the menu scene, which then gives way to the game scene.
TEST_F(RewardFlow, RequesterUnloadedClosesItsDialogAndGrantsNothing) {
  enum class Before { Open, DeclinedWithNo, YesPressed };
  for (Before before : {Before::Open, Before::DeclinedWithNo, Before::YesPressed}) {
    SCOPED_TRACE(static_cast<int>(before));
    // The menu's new facade removes itself in favour of the first, so `ad` stays valid through all
    // passes.
    start();  // back to the menu scene
    frames(1);
    granted = 0;
    Ref<Component> requester = engine.find("MenuThing")->addComponent<Text>().self<Component>();
    ad->ShowRewardPanel("q", grant, requester);
    if (before == Before::DeclinedWithNo) press("CustomCanvas/Panel/RewardDialog/Button_No");
    if (before == Before::YesPressed) press("CustomCanvas/Panel/RewardDialog/Button_Yes");
    engine.loadScene("Game");
    // The load takes effect at the end of the first frame, and the facade closes the dialog of the
    // lost requester in the second.
    frames(2);
    EXPECT_FALSE(dialog()->activeSelf());
    // Before Yes the action is dropped along with its requester. After Yes it is kept until the
    // answer, which then clears it without running it.
    EXPECT_EQ(ad->onReward == nullptr, before != Before::YesPressed) << "a watched one waits for its answer";
    ad->ReceiveRewardFromAndroid("Reward");
    EXPECT_EQ(granted, 0);
    EXPECT_FALSE(ad->onReward);
    EXPECT_EQ(engine.timeScale(), 1) << "the answer still resumes the game";
  }
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);

  // The dialog still open a frame after the load: Yes asks for nothing.
  start();
  Ref<Component> requester = engine.find("MenuThing")->addComponent<Text>().self<Component>();
  ad->ShowRewardPanel("q", grant, requester);
  engine.loadScene("Game");
  engine.runFrame();  // the load takes effect at the end of this frame
  host->calls.clear();
  press("CustomCanvas/Panel/RewardDialog/Button_Yes");
  EXPECT_TRUE(host->calls.empty());
  EXPECT_EQ(engine.timeScale(), 1);
  EXPECT_FALSE(dialog()->activeSelf());
}

TEST_F(RewardFlow, RequesterStillThereIsGranted) {
  // The requester sits on the facade's own object, which survives the load, so the action may
  // still run.
  Ref<Component> requester = ad->gameObject().addComponent<Text>().self<Component>();
  ad->ShowRewardPanel("q", grant, requester);
  press("CustomCanvas/Panel/RewardDialog/Button_Yes");
  engine.loadScene("Game");
  frames(2);
  ad->ReceiveRewardFromAndroid("Reward");
  EXPECT_EQ(granted, 1);
}

TEST_F(RewardFlow, AnswerResumesOnlyWhenNothingHoldsTime) {
  bool holding = true;
  Ref<Component> owner = engine.find("MenuThing")->addComponent<Text>().self<Component>();
  // The condition is asked again at each answer, so flipping `holding` later changes the outcome
  // without a new registration.
  ad->holdTimeWhile(owner, [&] { return holding; });
  ad->ShowRewardPanel("q", grant);
  press("CustomCanvas/Panel/RewardDialog/Button_Yes");
  EXPECT_TRUE(ad->awaitingReward());
  ad->ReceiveRewardFromAndroid("Reward");
  EXPECT_EQ(granted, 1);
  EXPECT_FALSE(ad->awaitingReward());
  EXPECT_EQ(engine.timeScale(), 0) << "held";
  holding = false;
  ad->ReceiveRewardFromAndroid("Reward");
  EXPECT_EQ(engine.timeScale(), 1);
  // A holder whose scene is gone holds nothing.
  holding = true;
  engine.setTimeScale(0);
  engine.loadScene("Game");
  frames(1);
  // The condition would still say true, so time can only resume because its owner went with the
  // menu scene. The answer need not be a reward.
  ad->ReceiveRewardFromAndroid("closed");
  EXPECT_EQ(engine.timeScale(), 1);
}

// In a mission (something holds time) a dialog waiting for its answer freezes the game; No gives
// back the scale it found, a frozen one included; a one-text dialog stays frozen through the answer
// to its request. Outside a mission nothing is frozen, so the menus' gates keep counting.
TEST_F(RewardFlow, ADialogWaitingInAMissionFreezesUntilTheAnswer) {
  struct Case {
    bool inMission;
    double found;
    double whileUp;
  };
  engine.loadScene("Game");  // the loop dialog shows on any screen but the first
  frames(1);
  Ref<Component> owner = engine.find("GameThing")->addComponent<Text>().self<Component>();
  // In a mission both starting scales end at 0 while the dialog is up, but No must give back 1 in
  // the first case and 0 in the second.
  for (Case c : {Case{true, 1, 0}, Case{true, 0, 0}, Case{false, 1, 1}}) {
    SCOPED_TRACE(testing::Message() << "in mission " << c.inMission << ", found " << c.found);
    // A live owner is what makes it a mission, even while its condition says false; an empty
    // reference stands for no mission.
    ad->holdTimeWhile(c.inMission ? owner : Ref<Component>{}, [] { return false; });
    engine.setTimeScale(c.found);
    ad->ShowRewardPanel("q", grant);
    EXPECT_EQ(engine.timeScale(), c.whileUp);
    press("CustomCanvas/Panel/RewardDialog/Button_No");
    EXPECT_EQ(engine.timeScale(), c.found);

    ad->ShowLoopDialog();
    EXPECT_EQ(engine.timeScale(), c.whileUp) << "the loop dialog alike";
    press("CustomCanvas/Panel/LoopDialog/Button_No");
    EXPECT_EQ(engine.timeScale(), c.found);
  }
  // The last case left no owner registered, so the mission has to be set up again.
  ad->holdTimeWhile(owner, [] { return false; });
  engine.setTimeScale(1);
  ad->ShowRewardPanel("q");  // asks at once
  // This answers the request made on opening. The dialog is still up, so time stays frozen until
  // Yes sends a second request and that one is answered.
  ad->ReceiveRewardFromAndroid("Reward");
  EXPECT_EQ(engine.timeScale(), 0) << "the dialog is still waiting";
  press("CustomCanvas/Panel/RewardDialog/Button_Yes");
  ad->ReceiveRewardFromAndroid("Reward");
  EXPECT_EQ(engine.timeScale(), 1);
}

}  // namespace
}  // namespace pm::test
