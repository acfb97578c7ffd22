package com.tubesort.game;

import com.tubesort.game.jnitest.JavaBridge;

/** The launcher as the game's bridge meets it first: it loads the device side and names the bridge class. */
public final class AppActivity {
    private AppActivity() {}

    public static void loadAll() {
        JavaBridge.record("AppActivity.loadAll");
    }

    public static String getV(int which) {
        JavaBridge.record("AppActivity.getV " + which);
        return which == 2 ? JavaBridge.class.getName() : null;
    }
}
