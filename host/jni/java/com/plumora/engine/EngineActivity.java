package com.plumora.engine;

import com.plumora.app.HostCallLog;

/** The engine's activity base: full-screen ads and the device language. */
public class EngineActivity {
    private static String language = "en";

    public static void setCurrentLanguage(String code) {
        language = code;
    }

    public static String getCurrentLanguage() {
        return language;
    }

    public static void showInterstitialAd() {
        HostCallLog.record("EngineActivity", "showInterstitialAd");
    }
}
