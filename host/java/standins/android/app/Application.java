package android.app;

import android.content.Context;

/** The desktop stand-in of the application object. */
public class Application extends Context {
    static final Application INSTANCE = new Application();
}
