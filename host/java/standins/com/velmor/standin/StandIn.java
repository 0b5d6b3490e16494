package com.velmor.standin;

import com.velmor.engine.EnginePlayer;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;

/**
 * What the desktop stand-ins of the application's Java side share: their settings (what the SDK
 * answers), the calls they were given (so a test can see what arrived), and the thread on which
 * asynchronous answers go back to the engine, as a real SDK sends them from threads of its own.
 */
public final class StandIn {
    /** The scene object and method the SDK's answers are addressed to. */
    public static final String ANSWER_OBJECT = "SdkManager";
    public static final String ANSWER_METHOD = "OnOperationResponce";

    private static final Map<String, String> settings = new ConcurrentHashMap<>();
    private static final List<String> calls = new ArrayList<>();
    private static final ExecutorService answers = Executors.newSingleThreadExecutor(runnable -> {
        Thread thread = new Thread(runnable, "sdk-answers");
        thread.setDaemon(true);
        return thread;
    });

    private StandIn() {}

    /** Sets what a stand-in answers ("deviceId", "channelCode", "fail:Pay", ...); null removes it. */
    public static void set(String key, String value) {
        if (value == null) {
            settings.remove(key);
        } else {
            settings.put(key, value);
        }
    }

    public static String get(String key, String fallback) {
        return settings.getOrDefault(key, fallback);
    }

    /** Forgets every setting and every recorded call. */
    public static void reset() {
        settings.clear();
        synchronized (calls) {
            calls.clear();
        }
    }

    /**
     * Records a call as "Name(arg, arg)"; when the setting "fail:Name" is present, the call fails
     * with an IllegalStateException whose message is the setting's value.
     */
    public static void enter(String name, Object... args) {
        StringBuilder text = new StringBuilder(name).append('(');
        for (int i = 0; i < args.length; i++) {
            text.append(i == 0 ? "" : ", ").append(args[i]);
        }
        synchronized (calls) {
            calls.add(text.append(')').toString());
        }
        String failure = settings.get("fail:" + name);
        if (failure != null) {
            throw new IllegalStateException(failure);
        }
    }

    /** The calls recorded since the last take, one a line, and forgets them. */
    public static String takeCalls() {
        synchronized (calls) {
            String text = String.join("\n", calls);
            calls.clear();
            return text;
        }
    }

    /** Sends the answer {"requestId":..,"msg":..} to the engine from the answer thread. */
    public static void answer(String requestId, String msg) {
        String message = "{\"requestId\":" + Json.quote(requestId) + ",\"msg\":" + Json.quote(msg) + "}";
        answers.execute(() -> EnginePlayer.sendMessage(ANSWER_OBJECT, ANSWER_METHOD, message));
    }

    /** Waits until every answer queued so far has been handed to the engine; false on timeout. */
    public static boolean awaitAnswers(int timeoutMillis) {
        try {
            answers.submit(() -> {}).get(timeoutMillis, TimeUnit.MILLISECONDS);
            return true;
        } catch (Exception e) {
            return false;
        }
    }
}
