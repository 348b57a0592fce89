package com.patrolmech.hosttest;

import java.util.ArrayList;
import java.util.List;

// Records every call as "method" or "method:arg"; answers reward requests from a Java thread.
public class RecordingActivity {
    public static String platformName;
    public static String rewardAnswer = "Reward";
    public static long rewardDelayMs = 200;
    public static final List<String> calls = new ArrayList<>();
    private static int pendingAnswers;

    // Answers still on their way, so that none reaches the next test's game.
    public static synchronized int pendingAnswers() { return pendingAnswers; }
    private static synchronized void answerSent(int delta) { pendingAnswers += delta; }

    private static synchronized void record(String call) { calls.add(call); }

    public static synchronized String takeCalls() {
        String joined = String.join("|", calls);
        calls.clear();
        return joined;
    }

    public void ADShowKaiPing() { record("ADShowKaiPing"); }
    public void ADShowBanner() { record("ADShowBanner"); }
    public void ADShowNative() { record("ADShowNative"); }
    public void ADShowNative_IntervalTime() { record("ADShowNative_IntervalTime"); }
    public void ADShowNative_IntervalNumber() { record("ADShowNative_IntervalNumber"); }
    public void ADShowChaPing() { record("ADShowChaPing"); }
    public void ADShowQuit() { record("ADShowQuit"); }
    public void MoreExciting() { record("MoreExciting"); }
    public void ADShowMobileType() { record("ADShowMobileType"); }
    public void YinSiZhengCe() { record("YinSiZhengCe"); }
    public void DisableShowBanner() { record("DisableShowBanner"); }
    public void EnableShowBanner() { record("EnableShowBanner"); }
    public void DestroyNativeAd() { record("DestroyNativeAd"); }

    public void Note(String text) { record("Note:" + text); }

    // The SDK breaks down inside the call.
    public void Explode() {
        record("Explode");
        throw new IllegalStateException("sdk failure");
    }

    public void ADShowReward(String award) {
        record("ADShowReward:" + award);
        final String answer = rewardAnswer;
        final long delay = rewardDelayMs;
        answerSent(1);
        new Thread(() -> {
            try {
                Thread.sleep(delay);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
            TestPlayer.sendMessage("AdEmpty", "ReceiveRewardFromAndroid", answer);
            answerSent(-1);
        }).start();
    }
}
