package com.tubesort.game.jnitest;

import java.util.Map;
import java.util.TreeMap;

/** Static and instance methods of every argument and result form the bridge carries. */
public final class Echo {
    private int count;

    public static boolean not(boolean b) {
        return !b;
    }

    public static int plusOne(int i) {
        return i + 1;
    }

    /** The same name over a long: the argument's type picks it. */
    public static long plusOne(long j) {
        return j + 1;
    }

    public static String echo(String s) {
        return s;
    }

    public static int units(String s) {
        return s.length();
    }

    public static String codePoints(String s) {
        StringBuilder out = new StringBuilder();
        s.codePoints().forEach(c -> out.append(Integer.toHexString(c)).append(' '));
        return out.toString().trim();
    }

    public static byte[] reversed(byte[] b) {
        byte[] out = new byte[b.length];
        for (int i = 0; i < b.length; ++i) out[i] = b[b.length - 1 - i];
        return out;
    }

    public static String describe(Map<String, Object> m) {
        StringBuilder out = new StringBuilder();
        for (Map.Entry<String, Object> e : new TreeMap<>(m).entrySet())
            out.append(e.getKey()).append('=').append(e.getValue().getClass().getSimpleName()).append(':')
                    .append(e.getValue()).append(' ');
        return out.toString().trim();
    }

    public static short small() {
        return -3;
    }

    public static char letter() {
        return 'A';
    }

    public static byte tiny() {
        return -1;
    }

    public static double ratio() {
        return 0.5;
    }

    public static Echo make() {
        return new Echo();
    }

    public static String kind(Object o) {
        return o == null ? "null" : o.getClass().getSimpleName();
    }

    public int next() {
        return ++count;
    }

    public static void fail(String message) {
        throw new IllegalStateException(message);
    }
}
