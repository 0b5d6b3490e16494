package com.velmor.game;

import com.velmor.standin.StandIn;

/**
 * The screen's notch facts. A desktop screen has no notch: the sizes are 0 at scale 1, unless
 * the settings "notchSizeScale", "notchTop", "notchBottom", "notchLeft" and "notchRight" say
 * otherwise. The sizes arrive as the answer "getNotchSize".
 */
public class NotchSizeActivity {
    public NotchSizeActivity() {}

    public static void getNotchSize() {
        StandIn.enter("getNotchSize");
        String msg = "{\"notchSizeScale\":" + StandIn.get("notchSizeScale", "1")
                     + ",\"_Top\":" + StandIn.get("notchTop", "0")
                     + ",\"_Bottom\":" + StandIn.get("notchBottom", "0")
                     + ",\"_Left\":" + StandIn.get("notchLeft", "0")
                     + ",\"_Right\":" + StandIn.get("notchRight", "0") + "}";
        StandIn.answer("getNotchSize", msg);
    }
}
