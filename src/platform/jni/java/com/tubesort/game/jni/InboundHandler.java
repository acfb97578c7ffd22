package com.tubesort.game.jni;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;

/**
 * The Java half of the game's listener: a java.lang.reflect.Proxy of the device's
 * listener interface runs every call through here, and the two listener methods
 * go on to the game's native code with the key the game gave this handler. The
 * device may call them from any thread.
 */
public final class InboundHandler implements InvocationHandler {
    private final long key;

    public InboundHandler(long key) {
        this.key = key;
    }

    @Override
    public Object invoke(Object proxy, Method method, Object[] args) {
        final String name = method.getName();
        final int count = args == null ? 0 : args.length;
        if (name.equals("onCallback") && count == 2 && args[0] instanceof Integer) {
            nativeCallback(key, (Integer) args[0], text(args[1]));
            return null;
        }
        if (name.equals("onEvent") && count == 2) {
            nativeEvent(key, text(args[0]), text(args[1]));
            return null;
        }
        if (name.equals("hashCode") && count == 0) return System.identityHashCode(proxy);
        if (name.equals("equals") && count == 1) return proxy == args[0];
        if (name.equals("toString") && count == 0) return "game listener " + key;
        throw new UnsupportedOperationException("the game's listener has no " + name);
    }

    private static String text(Object value) {
        return value instanceof String ? (String) value : null;
    }

    private static native void nativeCallback(long key, int id, String content);

    private static native void nativeEvent(long key, String evt, String content);
}
