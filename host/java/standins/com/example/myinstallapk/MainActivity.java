package com.example.myinstallapk;

import android.app.Activity;
import com.velmor.standin.StandIn;

/** The APK installer: on the desktop it records what it was asked to install. */
public class MainActivity {
    private static final MainActivity INSTANCE = new MainActivity();
    private Activity context;

    public static MainActivity getInstance() {
        StandIn.enter("getInstance");
        return INSTANCE;
    }

    public void InitContext(Activity activity) {
        StandIn.enter("InitContext", activity == null ? "null" : activity.getClass().getName());
        context = activity;
    }

    public void installApk(String path) {
        StandIn.enter("installApk", path);
        if (context == null) {
            throw new IllegalStateException("InitContext was not called");
        }
    }
}
