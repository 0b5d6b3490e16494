package com.velmor.engine;

import android.app.Activity;
import com.velmor.game.GameActivity;

/**
 * The engine's Java player class as the application's Java side sees it: the activity that hosts
 * the engine, and the way to send a message to a named scene object of the engine (the engine
 * registers the native method when its Java bridge starts).
 */
public final class EnginePlayer {
    public static Activity currentActivity = new GameActivity();

    private EnginePlayer() {}

    /** Hands the message to the engine, which delivers it on its main thread. Any thread. */
    public static native void sendMessage(String objectName, String methodName, String message);
}
