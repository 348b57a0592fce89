// The JNI bridge against real Java classes in the embedded JVM: the game's host calls, their
// failures, channel detection, the reward answer from a Java thread, and local references.
#include "platform/host/jni/jni_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/ads/channel/ad_empty.h"
#include "game/ads/channel/advertising_system.h"
#include "jvm_environment.h"
#include "platform/host/host_link.h"
#include "platform/ui/button.h"
#include "scenes/common/ad_facade.h"
#include "scenes/registry.h"

namespace pm::test {
namespace {

// The player class is named in the dotted form that Java itself uses, the activities in the
// slashed form of JNI's FindClass. The two are not interchangeable.
constexpr const char* kPlayer = "com.patrolmech.hosttest.TestPlayer";
constexpr const char* kRecording = "com/patrolmech/hosttest/RecordingActivity";
constexpr const char* kBare = "com/patrolmech/hosttest/BareActivity";

// One run of the game whose host is the test player's activity over JNI.
class JniWorld {
 public:
  // The Java statics live as long as the JVM, which all tests in the process share, so each world
  // first sets the activity, the reward answer and its delay afresh. A test that wants another
  // answer must set it after building the world, or it is overwritten here.
  explicit JniWorld(const char* activity = kRecording, const char* player = kPlayer) {
    resetGameClassState();
    setActivity(activity);
    setStaticText(kRecording, "rewardAnswer", "Reward");
    setStaticLong(kRecording, "rewardDelayMs", 200);
    // Throws away calls recorded by an earlier test.
    takeRecordedCalls();
    std::string error;
    auto jni = jni::JniHost::create(engine, player, error);
    // A constructor cannot use the ASSERT macros, so a failed create is only noted here and host
    // stays null.
    EXPECT_TRUE(jni) << error;
    if (jni) host = &engine.extension<HostLink>().install(std::move(jni));
    registerGameContent(engine);
    engine.registerScene("Menu", [](Engine& e) { buildAdFacade(e); });
  }
  // Gives Java threads that still owe a reward answer up to 5 seconds (500 waits of 10 ms) to
  // deliver it. This body runs before the members are destroyed, so a late answer still finds its
  // engine and cannot slip into the next test's world.
  ~JniWorld() {
    for (int i = 0; i < 500 && pendingAnswers() > 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    resetGameClassState();
  }

  AdEmpty& start() {
    engine.loadSceneNow(0);
    return *AdEmpty::Instance;
  }
  // Runs frames until `done` or a few seconds of real time have passed.
  bool framesUntil(const std::function<bool()>& done) {
    // Real time counts here, not game time: the answer comes from a Java thread after a real
    // delay, and frames alone could run out before it. The sleep between frames lets that thread
    // work.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < end) {
      engine.runFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Asked once more, so a condition met by the very last frame still counts.
    return done();
  }
  void pressYes() {
    ObjRef b = AdEmpty::Instance->gameObject().find("CustomCanvas/Panel/RewardDialog/Button_Yes");
    // A failed ASSERT leaves only this helper; the calling test carries on after it.
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->getComponent<Button>()->click());
  }

  Engine engine;
  // Borrowed: HostLink holds the object, so the pointer is good only while engine lives. Null if
  // the bridge could not be created.
  jni::JniHost* host = nullptr;
};

// Runs each facade method once and compares three traces: the log line, the host event in the
// transcript and the call recorded in Java. The names need not agree: Btn_CloseNativeAd logs
// CloseNativeAd but calls DestroyNativeAd in Java.
TEST(JniHost, EveryHostMethodReachesJavaWithItsArgumentAfterItsLogLine) {
  JniWorld w;
  AdEmpty& ad = w.start();
  struct Case {
    std::function<void()> run;
    // Empty where no log line may be written.
    std::optional<std::string> log;
    // The Java method's name, followed by a colon and the argument if one was passed.
    std::string reached;
  };
  std::vector<Case> cases = {
      {[&] { ad.ADShowKaiPing(); }, "ADShowKaiPing", "ADShowKaiPing"},
      {[&] { ad.ADShowBanner(); }, "ADShowBanner", "ADShowBanner"},
      {[&] { ad.ADShowReward("Reward"); }, "ADShowReward:Reward", "ADShowReward:Reward"},
      {[&] { ad.ADShowNative(true); }, "ADShowNative", "ADShowNative"},
      {[&] { ad.ADShowNative_IntervalTime(); }, "ADShowNative_IntervalTime", "ADShowNative_IntervalTime"},
      {[&] { ad.ADShowNative_IntervalNumber(); }, "ADShowNative_IntervalNumber",
       "ADShowNative_IntervalNumber"},
      {[&] { ad.ADShowChaPing_Static(); }, "ADShowChaPing", "ADShowChaPing"},
      {[&] { ad.ADShowQuit(); }, std::nullopt, "ADShowQuit"},
      {[&] { ad.ADShowMoreExciting(); }, "ADShowMoreExciting", "MoreExciting"},
      {[&] { ad.ADShowMobileType(); }, "ADShowMobileType", "ADShowMobileType"},
      {[&] { ad.YinSiZhengCe(); }, "YinSiZhengCe", "YinSiZhengCe"},
      {[&] { ad.Btn_DisableShowBanner(); }, "DisableShowBanner", "DisableShowBanner"},
      {[&] { ad.Btn_EnableShowBanner(); }, "EnableShowBanner", "EnableShowBanner"},
      {[&] { ad.Btn_CloseNativeAd(); }, "CloseNativeAd", "DestroyNativeAd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reached);
    size_t before = w.engine.log().lines().size();
    // The transcript counts by method name alone, so the argument is cut off:
    // "ADShowReward:Reward" is looked up as "ADShowReward". Without a colon, find gives npos and
    // substr keeps the whole text.
    const int hostEvents = w.engine.transcript().count("host", c.reached.substr(0, c.reached.find(':')));
    c.run();
    EXPECT_EQ(takeRecordedCalls(), c.reached);
    EXPECT_EQ(w.engine.transcript().count("host", c.reached.substr(0, c.reached.find(':'))), hostEvents + 1)
        << "each call is a host event in the transcript, as with the desktop host";
    const auto& lines = w.engine.log().lines();
    if (c.log) {
      ASSERT_GT(lines.size(), before);
      EXPECT_EQ(lines.back(), *c.log);
    } else {
      EXPECT_EQ(lines.size(), before) << "ADShowQuit writes no log line";
    }
  }
  // The log line comes first: it is written also when the host then fails.
  setActivity(kBare);
  ad.ADShowKaiPing();
  EXPECT_EQ(w.engine.log().lines().back(), "ADShowKaiPing");
  EXPECT_EQ(takeRecordedCalls(), "");
}

// Makes each failing call twice, first on the host itself, which throws HostError, then through
// AdvertisingSystem::HostCall, which returns false and reports the failure. A good call follows
// each case to show that nothing is left over from the bad one.
TEST(JniHost, FailuresAreDroppedWithTheExceptionClearedAndTheGameGoesOn) {
  JniWorld w;
  w.start();
  JNIEnv* env = testEnv();
  struct Case {
    const char* activity;
    std::string method;
    std::optional<std::string> arg;
    std::string reached;  // what Java recorded before failing
  };
  std::vector<Case> cases = {
      {kBare, "ADShowKaiPing", std::nullopt, ""},        // no such method
      {kRecording, "NoSuchThing", std::nullopt, ""},     // no such method on a real activity
      {kRecording, "ADShowKaiPing", "text", ""},         // wrong signature: no (String) form
      {kRecording, "Explode", std::nullopt, "Explode"},  // the method throws
      {nullptr, "ADShowKaiPing", std::nullopt, ""},      // no activity
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method + " on " + (c.activity ? c.activity : "no activity"));
    setActivity(c.activity);
    EXPECT_THROW(w.host->call(c.method, c.arg), HostError);
    // JNI allows hardly any calls while a Java exception is pending, so one left behind would
    // break whatever uses this thread's environment next.
    EXPECT_FALSE(env->ExceptionCheck()) << "the Java exception is cleared";
    EXPECT_FALSE(AdvertisingSystem::HostCall(w.engine, "line", c.method, c.arg));
    EXPECT_FALSE(env->ExceptionCheck());
    // Said on the error channel, with the Java exception's own words when it threw one.
    ASSERT_FALSE(w.engine.errors().lines().empty());
    const std::string& said = w.engine.errors().lines().back();
    EXPECT_NE(said.find("host: " + c.method + " failed"), std::string::npos) << said;
    if (!c.reached.empty()) {
      EXPECT_NE(said.find("java.lang.IllegalStateException: sdk failure"), std::string::npos) << said;
    }
    // Both calls reach Java when the method exists, so the throwing case records
    // "Explode|Explode"; in the other cases Java never runs.
    EXPECT_EQ(takeRecordedCalls(), c.reached.empty() ? "" : c.reached + "|" + c.reached);
    // The next call goes through as if nothing had happened.
    setActivity(kRecording);
    EXPECT_TRUE(AdvertisingSystem::HostCall(w.engine, "line", "ADShowBanner"));
    EXPECT_EQ(takeRecordedCalls(), "ADShowBanner");
  }
  // JNI's ExceptionDescribe would print the stack trace here; the message must travel in the
  // HostError instead.
  EXPECT_EQ(jvmOutput().find("sdk failure"), std::string::npos) << "nothing printed by the JVM itself";
}

// The bare activity has no method to take the request, so no Java thread will ever answer it. The
// game must be given a failure in its place, or it would stay frozen at time scale 0.
TEST(JniHost, RewardRequestTheHostCannotTakeIsAnsweredAsAFailure) {
  JniWorld w(kBare);
  AdEmpty& ad = w.start();
  w.engine.runFrame();
  int granted = 0;
  ad.ShowRewardPanel("q", [&] { ++granted; });
  w.pressYes();
  EXPECT_EQ(w.engine.timeScale(), 0);
  EXPECT_TRUE(w.framesUntil([&] { return w.engine.timeScale() == 1; }));
  EXPECT_EQ(granted, 0);
}

// Only the exact capital names select a channel. Lower case, a null field and a missing field all
// end as VIVO, so the VIVO row by itself cannot tell a match from the fallback.
TEST(JniHost, ChannelIsReadFromTheActivitysClass) {
  struct Case {
    const char* activity;
    const char* report;  // null: the field holds null
    platformName channel;
  };
  std::vector<Case> cases = {
      {kRecording, "MI", platformName::MI},      {kRecording, "VIVO", platformName::VIVO},
      {kRecording, "OPPO", platformName::OPPO},  {kRecording, "mi", platformName::VIVO},
      {kRecording, nullptr, platformName::VIVO}, {kBare, "MI", platformName::VIVO},  // no field at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.activity) + " reporting " + (c.report ? c.report : "null"));
    // Always set on the recording activity, even in the last case. There the current activity is
    // the bare one, so the MI set here must not be seen.
    setStaticText(kRecording, "platformName", c.report);
    JniWorld w(c.activity);
    EXPECT_EQ(w.start().CurrentPlatform(), c.channel);
    // Looking up a missing static field raises a Java error, which has to be cleared as well.
    EXPECT_FALSE(testEnv()->ExceptionCheck());
  }
  // The static outlives this test, so it is put back to null.
  setStaticText(kRecording, "platformName", nullptr);
}

TEST(JniHost, RewardAnswerFromAJavaThreadRunsThePendingActionOnceOnTheMainThread) {
  struct Case {
    const char* answer;
    int grants;
  };
  // "Reward fail" begins with the granting word, so it catches a comparison that looks only at the
  // start of the answer.
  for (const Case& c : std::vector<Case>{{"Reward", 1}, {"Reward fail", 0}, {"Closed", 0}}) {
    SCOPED_TRACE(c.answer);
    JniWorld w;
    AdEmpty& ad = w.start();
    w.engine.runFrame();
    // Must come after the world is built, because its constructor sets the answer back to
    // "Reward".
    setStaticText(kRecording, "rewardAnswer", c.answer);
    int granted = 0;
    std::thread::id ranOn;
    ad.ShowRewardPanel("q", [&] {
      ++granted;
      ranOn = std::this_thread::get_id();
    });
    w.pressYes();
    EXPECT_EQ(takeRecordedCalls(), "ADShowReward:Reward");
    EXPECT_EQ(w.engine.timeScale(), 0) << "frozen until the host answers";
    w.engine.runFrame();
    // The answer is delayed by 200 ms, far longer than this one frame should take.
    EXPECT_EQ(w.engine.timeScale(), 0) << "the answer comes later, from the host's thread";
    ASSERT_TRUE(w.framesUntil([&] { return w.engine.timeScale() == 1; }));
    // Further frames give a wrongly repeated action the chance to run again before the count is
    // checked.
    for (int i = 0; i < 10; ++i) w.engine.runFrame();
    EXPECT_EQ(granted, c.grants);
    if (c.grants) {
      // This thread calls runFrame, so equality shows that the answer was handed over and not run
      // on the Java thread that brought it.
      EXPECT_EQ(ranOn, std::this_thread::get_id());
    }
  }
}

// The shipped desktop host: channel from the system property, reward answered by its own thread.
TEST(JniHost, DesktopJavaHostReportsItsChannelAndAnswersRewards) {
  resetGameClassState();
  Engine engine;
  std::string error;
  ASSERT_TRUE(installJniHost(engine, "", "", error)) << error;
  registerGameContent(engine);
  engine.registerScene("Menu", [](Engine& e) { buildAdFacade(e); });
  engine.loadSceneNow(0);
  AdEmpty& ad = *AdEmpty::Instance;
  // OPPO is not the fallback channel, so this value must really have been read from the host.
  EXPECT_EQ(ad.CurrentPlatform(), platformName::OPPO);
  engine.runFrame();
  int granted = 0;
  ad.ShowRewardPanel("q", [&] { ++granted; });
  ObjRef yes = ad.gameObject().find("CustomCanvas/Panel/RewardDialog/Button_Yes");
  ASSERT_TRUE(yes && yes->getComponent<Button>()->click());
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (engine.timeScale() == 0 && std::chrono::steady_clock::now() < end) {
    engine.runFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(engine.timeScale(), 1);
  EXPECT_EQ(granted, 1);
  // A player class that cannot be found makes the install return false and name the class in the
  // error text.
  EXPECT_FALSE(installJniHost(engine, "", "com.patrolmech.NoSuchPlayer", error));
  EXPECT_THAT(error, ::testing::HasSubstr("NoSuchPlayer"));
  resetGameClassState();
}

// The test thread never returns to Java, which is what would normally free its local references,
// so each one the bridge forgets stays alive and adds up. The loop gives 2000 turns to each of
// five paths, failing ones included, and the live count must end where it began.
TEST(JniHost, TenThousandCallsLeaveNoLocalReferencesBehind) {
  JniWorld w;
  // Starts from empty output, so the last check covers this test alone.
  clearJvmOutput();
  // The count sees a reference left behind.
  int start = liveLocalRefs();
  // Without this probe, a counter that never moved would make the test pass.
  jstring kept = testEnv()->NewStringUTF("kept");
  ASSERT_EQ(liveLocalRefs(), start + 1);
  testEnv()->DeleteLocalRef(kept);
  ASSERT_EQ(liveLocalRefs(), start);

  setStaticText(kRecording, "platformName", "MI");
  for (int i = 0; i < 10000; ++i) {
    switch (i % 5) {
      case 0:
        w.host->call("ADShowBanner", std::nullopt);
        break;
      case 1:
        // The text differs on each turn, so the end of the record shows which call came last.
        w.host->call("Note", "text " + std::to_string(i));
        break;
      case 2:
        EXPECT_THROW(w.host->call("Explode", std::nullopt), HostError);
        break;
      case 3:
        EXPECT_THROW(w.host->call("NoSuchThing", "text"), HostError);
        break;
      case 4:
        EXPECT_EQ(w.host->staticTextField("platformName"), "MI");
        break;
    }
  }
  EXPECT_EQ(liveLocalRefs(), start);
  // The last Note is turn 9996 (9996 % 5 is 1) and 9997 is Explode. Turns 9998 and 9999, a missing
  // method and a field read, record nothing.
  EXPECT_THAT(takeRecordedCalls(), ::testing::EndsWith("Note:text 9996|Explode"));
  setStaticText(kRecording, "platformName", nullptr);
  // A null field and, below, a missing activity leave the bridge by other early exits, each of
  // which must release what it took.
  for (int i = 0; i < 1000; ++i) EXPECT_THROW(w.host->staticTextField("platformName"), HostError);
  setActivity(nullptr);
  for (int i = 0; i < 1000; ++i) EXPECT_THROW(w.host->call("ADShowBanner", std::nullopt), HostError);
  EXPECT_EQ(liveLocalRefs(), start);
  EXPECT_EQ(jvmOutput(), "") << "-Xcheck:jni reported";
}

}  // namespace
}  // namespace pm::test
