package com.patrolmech.host;

// A host activity without advertising SDKs: every method prints its call on standard error (the
// game's standard output is its JSON transcript), and a rewarded advertisement is answered later
// from a thread of its own, as a store's SDK does.
//   patrolmech.channel       the channel it reports (absent: it reports none)
//   patrolmech.rewardAnswer  the answer to a reward request (absent: the award itself)
//   patrolmech.rewardDelayMs how long the "advertisement" runs (default 1000)
public class DesktopActivity {
    public static String platformName = System.getProperty("patrolmech.channel");

    private static void print(String line) {
        System.err.println("host: " + line);
        System.err.flush();
    }

    public void ADShowKaiPing() { print("ADShowKaiPing"); }
    public void ADShowBanner() { print("ADShowBanner"); }
    public void ADShowNative() { print("ADShowNative"); }
    public void ADShowNative_IntervalTime() { print("ADShowNative_IntervalTime"); }
    public void ADShowNative_IntervalNumber() { print("ADShowNative_IntervalNumber"); }
    public void ADShowChaPing() { print("ADShowChaPing"); }
    public void ADShowQuit() { print("ADShowQuit"); }
    public void MoreExciting() { print("MoreExciting"); }
    public void ADShowMobileType() { print("ADShowMobileType"); }
    public void YinSiZhengCe() { print("YinSiZhengCe"); }
    public void DisableShowBanner() { print("DisableShowBanner"); }
    public void EnableShowBanner() { print("EnableShowBanner"); }
    public void DestroyNativeAd() { print("DestroyNativeAd"); }

    public void ADShowReward(String award) {
        print("ADShowReward " + award);
        final String answer = System.getProperty("patrolmech.rewardAnswer", award);
        final long delay = Long.getLong("patrolmech.rewardDelayMs", 1000L);
        Thread sdk = new Thread(() -> {
            try {
                Thread.sleep(delay);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
            // Answered also when interrupted: the game waits frozen for this message.
            DesktopPlayer.sendMessage("AdEmpty", "ReceiveRewardFromAndroid", answer);
        }, "reward-answer");
        sdk.setDaemon(true);
        sdk.start();
    }
}
