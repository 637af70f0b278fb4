package com.plumora.app;

import java.util.ArrayList;
import java.util.List;

/** Every call the game made into this host shell, in order, as "Class.method(args)". */
public final class HostCallLog {
    private static final List<String> calls = new ArrayList<>();

    private HostCallLog() {}

    public static synchronized void record(String cls, String method, String... args) {
        calls.add(cls + "." + method + "(" + String.join(",", args) + ")");
    }

    public static synchronized List<String> calls() {
        return new ArrayList<>(calls);
    }
}
