package com.patrolmech.host;

// The desktop stand-in for the engine's player class: it holds the current activity in a static
// field, as the Android player does, and carries the way back into the game.
public final class DesktopPlayer {
    public static Object currentActivity = new DesktopActivity();

    private DesktopPlayer() {}

    // Registered by the game at start-up; may be called from any Java thread.
    public static native void sendMessage(String object, String method, String text);
}
