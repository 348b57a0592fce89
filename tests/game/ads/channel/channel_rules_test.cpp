// The per-channel rules, channel detection, the bridge's host methods and log lines, and `plat`.
#include "facade_fixture.h"
#include "game/ads/channel/advertising_system.h"
#include "game/ads/channel/plat.h"

namespace pm::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Compares what the facade asks of a recording host, and what it logs, with what each reported
// channel should give. The host's report is set before the menu scene loads the facade, which
// takes its channel from it; the channel then decides whether a request is passed on, dropped or
// turned into another kind. Order matters for the log: the facade's first frame switches it off,
// so tests that expect lines from the facade look for them before running one. Later tests reload
// scenes to see what outlives them.
TEST(ChannelRules, ForEveryReport) {
  struct Case {
    std::optional<std::string> report;
    platformName channel;
    std::vector<std::string> nativeFalse, nativeTrue, chaPing;
  };
  const std::vector<std::string> none{};
  const std::vector<std::string> native{"ADShowNative"};
  const std::vector<std::string> inter{"ADShowChaPing"};
  // Only the exact texts MI and OPPO pick their channel; other case, a stray space or no report
  // ends as VIVO. On MI even ADShowNative(false) reaches the host, while the others send nothing
  // for it. On OPPO an interstitial request goes out as a native one.
  std::vector<Case> cases = {
      {"VIVO", platformName::VIVO, none, native, inter},
      {"MI", platformName::MI, native, native, inter},
      {"OPPO", platformName::OPPO, none, native, native},
      {"mi", platformName::VIVO, none, native, inter},
      {" MI", platformName::VIVO, none, native, inter},
      {"OPPO ", platformName::VIVO, none, native, inter},
      {std::nullopt, platformName::VIVO, none, native, inter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report ? "\"" + *c.report + "\"" : "no report");
    // The channel is read once into class-wide state, so each case needs a new world, whose
    // constructor resets it.
    FacadeWorld w;
    AdEmpty& ad = w.start(c.report);
    RecordingHost* host = w.host;
    auto methods = [&] { return w.methods(); };
    auto logged = [&](const std::string& l) { return w.logged(l); };
    EXPECT_EQ(ad.CurrentPlatform(), c.channel);

    host->calls.clear();
    ad.ADShowNative(false);
    EXPECT_EQ(methods(), c.nativeFalse);
    // The line takes the place of the call: it is logged exactly when false sent nothing, so not
    // on MI.
    EXPECT_EQ(logged("非小米平台，原生已禁用"), c.nativeFalse.empty());
    host->calls.clear();
    ad.ADShowNative(true);
    EXPECT_EQ(methods(), c.nativeTrue);
    host->calls.clear();
    ad.ADShowChaPing();
    EXPECT_EQ(methods(), c.chaPing);
    EXPECT_EQ(logged("OPPO平台插屏自动转化为原生"), c.channel == platformName::OPPO);
    host->calls.clear();
    // On OPPO the rules would have turned the first of these into ADShowNative; here it goes out
    // as asked.
    ad.ADShowChaPing_Static();
    ad.ADShowNative_Static();
    EXPECT_THAT(methods(), ElementsAre("ADShowChaPing", "ADShowNative")) << "the static forms skip the rules";
  }
}

TEST_F(FacadeRun, EveryBridgeOperationCallsItsHostMethodAfterItsLogLine) {
  // No frame may run in this test, or the log would be off and the line checks below would find
  // nothing.
  AdEmpty& ad = start();
  struct Case {
    std::function<void()> run;
    std::optional<std::string> log;
    std::string method;
    std::optional<std::string> arg;
  };
  // Log line and host method are given apart because they can differ: ADShowMoreExciting calls
  // MoreExciting, and closing the native ad logs CloseNativeAd but calls DestroyNativeAd.
  // ADShowQuit alone logs nothing, and only the reward request carries an argument.
  std::vector<Case> cases = {
      {[&] { ad.ADShowKaiPing(); }, "ADShowKaiPing", "ADShowKaiPing", {}},
      {[&] { ad.ADShowBanner(); }, "ADShowBanner", "ADShowBanner", {}},
      {[&] { ad.ADShowReward("Reward"); }, "ADShowReward:Reward", "ADShowReward", "Reward"},
      {[&] { ad.ADShowNative_IntervalTime(); }, "ADShowNative_IntervalTime", "ADShowNative_IntervalTime", {}},
      {[&] { ad.ADShowNative_IntervalNumber(); },
       "ADShowNative_IntervalNumber",
       "ADShowNative_IntervalNumber",
       {}},
      {[&] { ad.ADShowQuit(); }, std::nullopt, "ADShowQuit", {}},
      {[&] { ad.ADShowMoreExciting(); }, "ADShowMoreExciting", "MoreExciting", {}},
      {[&] { ad.ADShowMobileType(); }, "ADShowMobileType", "ADShowMobileType", {}},
      {[&] { ad.YinSiZhengCe(); }, "YinSiZhengCe", "YinSiZhengCe", {}},
      {[&] { ad.Btn_DisableShowBanner(); }, "DisableShowBanner", "DisableShowBanner", {}},
      {[&] { ad.Btn_EnableShowBanner(); }, "EnableShowBanner", "EnableShowBanner", {}},
      {[&] { ad.Btn_CloseNativeAd(); }, "CloseNativeAd", "DestroyNativeAd", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    host->calls.clear();
    size_t linesBefore = engine.log().lines().size();
    c.run();
    EXPECT_THAT(host->calls, ElementsAre(RecordingHost::Call{c.method, c.arg}));
    if (c.log) {
      ASSERT_EQ(engine.log().lines().size(), linesBefore + 1);
      EXPECT_EQ(engine.log().lines().back(), *c.log);
    } else {
      EXPECT_EQ(engine.log().lines().size(), linesBefore) << "no log line";
    }
    // A host that lacks the method, or raises in it: no scene error, but the error channel says
    // which call failed and why, even with the game's log switched off.
    for (auto* set : {&host->missing, &host->raising}) {
      set->insert(c.method);
      host->calls.clear();
      int errors = engine.errors().sceneErrorCount();
      const size_t lines = engine.errors().lines().size();
      engine.log().setEnabled(false);
      c.run();
      engine.log().setEnabled(true);
      EXPECT_EQ(engine.errors().sceneErrorCount(), errors);
      ASSERT_EQ(engine.errors().lines().size(), lines + 1);
      EXPECT_THAT(engine.errors().lines().back(), HasSubstr("host: " + std::string(c.method) + " failed"));
      // Without this the raising pass would still find the method listed as missing.
      set->clear();
    }
  }
  EXPECT_TRUE(ad.AdTag);
}

TEST_F(FacadeRun, LogIsSwitchedOffBeforeTheFacadesFirstFrame) {
  AdEmpty& ad = start();
  EXPECT_TRUE(logged("赋值自身instance"));
  frames(1);
  EXPECT_FALSE(engine.log().enabled());
  size_t lines = engine.log().lines().size();
  // With the log on, this would note its refusal on VIVO and the banner call its own name; now
  // neither adds a line.
  ad.ADShowNative(false);
  ad.ADShowBanner();
  EXPECT_EQ(engine.log().lines().size(), lines);
  EXPECT_TRUE(ad.AdTag);
}

TEST_F(FacadeRun, DuplicateFacadeRemovesItselfAndTheChannelIsReadOnce) {
  AdEmpty& first = start("MI");
  frames(1);
  first.onReward = [] {};
  first.RewardDialog();
  ObjRef cached = first.rewardDialog;
  // A second reading would give OPPO, so MI below shows that the reload did not ask the host
  // again.
  host->platformName = "OPPO";
  // Scene 0 builds a second facade beside the first, which outlives scene loads. The two frames
  // let the load take effect and the newcomer remove itself.
  engine.loadScene(0);
  frames(2);
  EXPECT_EQ(AdEmpty::Instance.get(), &first);
  EXPECT_EQ(engine.findObjectsOfType<AdEmpty>().size(), 1u);
  EXPECT_EQ(first.CurrentPlatform(), platformName::MI);
  EXPECT_TRUE(first.onReward) << "the pending action stays the first facade's";
  EXPECT_EQ(first.rewardDialog, cached);
  EXPECT_TRUE(engine.find("MenuThing")) << "the rest of the scene loaded";
  EXPECT_EQ(engine.errors().sceneErrorCount(), 0);
}

TEST(Plat, ObjectsStayOnlyOnOppo) {
  struct Case {
    std::optional<std::string> report;
    bool stays;
  };
  for (const Case& c :
       std::vector<Case>{{"OPPO", true}, {"VIVO", false}, {"MI", false}, {std::nullopt, false}}) {
    SCOPED_TRACE(c.report.value_or("none"));
    FacadeWorld w;
    w.start(c.report);
    ObjRef oppoOnly = w.engine.createObject("MoreExciting").ref();
    oppoOnly->addComponent<plat>();
    w.frames(1);
    EXPECT_EQ(oppoOnly->activeSelf(), c.stays);
  }
}

TEST_F(FacadeRun, PlatWithoutAFacadeBehavesAsVivo) {
  ObjRef oppoOnly = engine.createObject("MoreExciting").ref();
  oppoOnly->addComponent<plat>();
  // No facade is there to switch the log off during this frame, so the line can still be found
  // after it.
  frames(1);
  EXPECT_FALSE(oppoOnly->activeSelf());
  EXPECT_TRUE(logged("成功设置"));
}

TEST_F(FacadeRun, LoopDialogIsNotOfferedInTheFirstScene) {
  AdEmpty& ad = start();
  ad.ShowLoopDialog();
  EXPECT_THAT(host->calls, IsEmpty());
  EXPECT_FALSE(engine.find("LoopDialog"));

  // Scene 1 builds no facade; the one from the menu is carried over, so the reference stays good.
  engine.loadScene(1);
  frames(1);
  ad.ShowLoopDialog();
  EXPECT_THAT(methods(), ElementsAre("ADShowNative"));
  EXPECT_TRUE(engine.find("LoopDialog"));
  bool ran = false;
  ad.onReward = [&] { ran = true; };
  press("CustomCanvas/Panel/LoopDialog/Button_Yes");
  EXPECT_EQ(engine.timeScale(), 0);
  EXPECT_FALSE(engine.find("LoopDialog"));
  // The calls are not cleared in between: the first came from opening the dialog, the second from
  // Yes.
  EXPECT_THAT(methods(), ElementsAre("ADShowNative", "ADShowReward"));
  ad.ReceiveRewardFromAndroid("Reward");
  EXPECT_FALSE(ran) << "the loop dialog's reward grants nothing";
  EXPECT_EQ(engine.timeScale(), 1);

  ad.ShowLoopDialog();
  press("CustomCanvas/Panel/LoopDialog/Button_No");
  EXPECT_EQ(methods().back(), "ADShowChaPing");
}

}  // namespace
}  // namespace pm::test
