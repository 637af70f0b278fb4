package com.plumora.engine;

/** The natives of the game library that drive it: surface, frames, touches, life cycle. */
public final class EngineRenderer {
    private EngineRenderer() {}

    public static native void nativeSetPaths(String assetsDir, String writableDir);
    public static native void nativeInit(int width, int height);
    public static native void nativeRender();
    public static native void nativeTouchesBegin(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchesEnd(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);
    public static native void nativeKeyBack();
    public static native void nativeOnPause();
    public static native void nativeOnResume();
    public static native String nativeStateJson();
}
