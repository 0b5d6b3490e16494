package android.content;

import android.app.ActivityManager;

/** The desktop stand-in of the framework's context: the system services the runtime asks for. */
public abstract class Context {
    public static final String ACTIVITY_SERVICE = "activity";

    /** The service of that name, or null when the desktop has none. */
    public Object getSystemService(String name) {
        return ACTIVITY_SERVICE.equals(name) ? new ActivityManager() : null;
    }
}
