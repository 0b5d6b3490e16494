package android.app;

import android.content.Context;

/** The desktop stand-in of an activity: it belongs to the one application. */
public class Activity extends Context {
    public final Application getApplication() {
        return Application.INSTANCE;
    }
}
