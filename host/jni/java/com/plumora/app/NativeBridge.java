package com.plumora.app;

/** Sharing the saved picture, and the game's callbacks from the host. */
public final class NativeBridge {
    private NativeBridge() {}

    public static void SaveImageAndroidJNI(String fileName) {
        HostCallLog.record("NativeBridge", "SaveImageAndroidJNI", fileName);
    }

    public static native void ScaleMyView(String viewScale);
    public static native void saveShareCallback();
    public static native void isAdColonyAdAvailable();
    public static native void AdColonyVideoShown();
}
