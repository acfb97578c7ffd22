package com.tubesort.game.jnitest;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;

/**
 * A Java device side for the bridge's tests: it answers the bootstrap and the
 * method-name questions with names of its own, records every call with its
 * arguments as Java received them, and answers callbacks and raises events from
 * threads of its own, as a device does. The static methods after "test controls"
 * belong to the tests, not to the protocol, and are not recorded.
 */
public final class JavaBridge {
    /** The listener the game hands over; it is a proxy made by the game. */
    public interface Listener {
        void onCallback(int id, String content);

        void onEvent(String evt, String content);
    }

    // This device's method names by function id; the rest it does not offer.
    private static final Map<Integer, String> NAMES = new HashMap<>();

    static {
        NAMES.put(0, "instance");
        NAMES.put(1, "listenWith");
        NAMES.put(2, "track");
        NAMES.put(6, "describeDevice");
        NAMES.put(10, "start");
        NAMES.put(16, "leave");
        NAMES.put(18, "askForReview");
        NAMES.put(21, "hasVideo");
        NAMES.put(34, "buzz");
        NAMES.put(36, "remind");
        NAMES.put(38, "refreshPrices");
        NAMES.put(40, "subscribed");
        NAMES.put(43, "scanCode");
        NAMES.put(44, "keepPhoto");
    }

    private static final List<String> calls = new ArrayList<>();
    private static final Map<Integer, String> renamed = new HashMap<>();
    private static final List<Thread> threads = new ArrayList<>();
    private static JavaBridge bridge;
    private volatile Listener listener;

    // [SECTION] the protocol

    public static String getV(int which) {
        record("getV " + which);
        return which == 3 ? Listener.class.getName() : null;
    }

    public static String getFunc(int id) {
        record("getFunc " + id);
        synchronized (calls) {
            if (renamed.containsKey(id)) return renamed.get(id);
        }
        return NAMES.get(id);
    }

    public static synchronized JavaBridge instance() {
        record("instance");
        if (bridge == null) bridge = new JavaBridge();
        return bridge;
    }

    public void listenWith(Listener listener) {
        record("listenWith " + (listener != null));
        this.listener = listener;
    }

    public void start(int id) {
        record("start " + id);
        later(() -> listener.onCallback(id, "{\"Config\":{\"SupportScan\":true},\"LoginData\":{\"uid\":\"jvm\"}}"));
    }

    public void track(String action, HashMap<String, Object> parameters) {
        StringBuilder line = new StringBuilder("track " + action);
        for (Map.Entry<String, Object> e : new TreeMap<>(parameters).entrySet())
            line.append(' ').append(e.getKey()).append('=').append(e.getValue().getClass().getSimpleName())
                    .append(':').append(e.getValue());
        record(line.toString());
    }

    public String describeDevice() {
        record("describeDevice");
        return "{\"Model\":\"jvm\",\"OS\":\"" + System.getProperty("java.version") + "\"}";
    }

    public void leave() {
        record("leave");
    }

    public void askForReview() {
        record("askForReview");
    }

    public boolean hasVideo(String placement) {
        record("hasVideo " + placement);
        return "coins".equals(placement);
    }

    /** As Android's vibrator does, an amplitude outside 1..255 is refused. */
    public void buzz(int duration, int amplitude) {
        record("buzz " + duration + " " + amplitude);
        if (amplitude < 1 || amplitude > 255)
            throw new IllegalArgumentException("amplitude must be between 1 and 255: " + amplitude);
    }

    public void remind(String title, String message, long time, boolean everyDay) {
        record("remind " + title + " " + message + " " + time + " " + everyDay);
    }

    /** The store answers a price list with an event, later and from its own thread. */
    public void refreshPrices(String products) {
        record("refreshPrices " + products);
        later(() -> listener.onEvent("IAP.Update", "{\"coins_1\":\"0,99 \u20ac\"}"));
    }

    /** Answered at once, on the caller's thread, before the call returns. */
    public void subscribed(String product, int id) {
        record("subscribed " + product + " " + id);
        listener.onCallback(id, "{\"IsAvailable\":true}");
    }

    public void scanCode(int id) {
        record("scanCode " + id);
        later(() -> listener.onCallback(id, "{\"Status\":true}"));
    }

    public void keepPhoto(int id, String fileName, byte[] image) {
        int sum = 0;
        for (byte b : image) sum += b & 0xFF;
        record("keepPhoto " + id + " " + fileName + " " + image.length + " bytes, sum " + sum);
    }

    // [SECTION] test controls

    /** Forgets every call, name change and listener, once the answering threads are done. */
    public static void reset() throws InterruptedException {
        awaitAnswers();
        synchronized (calls) {
            calls.clear();
            renamed.clear();
        }
        if (bridge != null) bridge.listener = null;
    }

    /** The calls since the last look, one a line, oldest first. */
    public static String takeCalls() {
        synchronized (calls) {
            String all = String.join("\n", calls);
            calls.clear();
            return all;
        }
    }

    /** From now on getFunc answers `name` (null or "" included) for `id`. */
    public static void rename(int id, String name) {
        synchronized (calls) {
            renamed.put(id, name);
        }
    }

    /** Raises an event from a thread of the device's own. */
    public static void raise(String evt, String content) {
        later(() -> bridge.listener.onEvent(evt, content));
    }

    /** Waits until every answer sent so far has been handed over. */
    public static void awaitAnswers() throws InterruptedException {
        List<Thread> running;
        synchronized (threads) {
            running = new ArrayList<>(threads);
            threads.clear();
        }
        for (Thread t : running) t.join();
    }

    /** How many live Java threads have this name. */
    public static int liveThreads(String name) {
        int count = 0;
        for (Thread t : Thread.getAllStackTraces().keySet())
            if (t.getName().equals(name)) ++count;
        return count;
    }

    public static void record(String call) {
        synchronized (calls) {
            calls.add(call);
        }
    }

    private static void later(Runnable answer) {
        Thread t = new Thread(answer, "device answer");
        t.setDaemon(true);
        synchronized (threads) {
            threads.add(t);
        }
        t.start();
    }
}
