package com.patrolmech.hosttest;

// The player class of the tests: the activity is swapped between cases.
public final class TestPlayer {
    public static Object currentActivity;

    private TestPlayer() {}

    public static native void sendMessage(String object, String method, String text);
}
