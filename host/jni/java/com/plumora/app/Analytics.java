package com.plumora.app;

/** The analytics tracker. */
public final class Analytics {
    private Analytics() {}

    public static void setTrackerWithTrackingId(String trackingId) {
        HostCallLog.record("Analytics", "setTrackerWithTrackingId", trackingId);
    }

    public static void sendScreen(String screenName) {
        HostCallLog.record("Analytics", "sendScreen", screenName);
    }
}
