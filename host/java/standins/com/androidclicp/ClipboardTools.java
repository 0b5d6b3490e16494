package com.androidclicp;

import android.app.Activity;
import com.velmor.standin.StandIn;

/** The clipboard: on the desktop it keeps the text in the setting "clipboard". */
public class ClipboardTools {
    public ClipboardTools() {}

    public void copyTextToClipboard(Activity activity, String text) {
        StandIn.enter("copyTextToClipboard", activity == null ? "null" : activity.getClass().getName(), text);
        StandIn.set("clipboard", text);
    }
}
