package com.plumora.shelltest;

import com.plumora.app.HostCallLog;
import com.plumora.app.NativeBridge;
import com.plumora.engine.EngineActivity;
import com.plumora.engine.EngineRenderer;
import java.util.List;

/**
 * Loads the game library into this JVM and drives it like a device: surface 768 x 1024, frames,
 * a trip to the background and back, a view-scale callback, a tap on the title screen's play
 * button; then checks what crossed the bridge.
 *
 * Arguments: library path, assets dir, writable dir, expected tracking id, "analytics" when the
 * Analytics class is on the class path (else the host has none).
 */
public final class HostShellTest {
    private static int failures = 0;

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok: " : "FAILED: ") + what);
        if (!ok) failures++;
    }

    private static void frames(int n) {
        for (int i = 0; i < n; i++) EngineRenderer.nativeRender();
    }

    public static void main(String[] args) {
        String library = args[0], assets = args[1], data = args[2], trackingId = args[3];
        boolean hasAnalytics = args.length > 4 && args[4].equals("analytics");

        EngineActivity.setCurrentLanguage("fr");
        System.load(library);
        EngineRenderer.nativeSetPaths(assets, data);
        EngineRenderer.nativeInit(768, 1024);
        frames(10);
        EngineRenderer.nativeOnPause();
        frames(5);
        EngineRenderer.nativeOnResume();
        EngineRenderer.nativeInit(768, 1024);  // the surface was re-created
        frames(5);
        EngineRenderer.nativeTouchesBegin(new int[] {0}, new float[] {384}, new float[] {512});
        EngineRenderer.nativeTouchesEnd(new int[] {0}, new float[] {384}, new float[] {512});
        EngineRenderer.nativeTouchesMove(null, null, null);  // a host passing nothing is harmless
        NativeBridge.ScaleMyView("89");
        frames(40);
        String titleState = EngineRenderer.nativeStateJson();
        // Past the title screen's 3.1 s without touches, a tap on its play button. The screen
        // is drawn at 90 % of its height from the top now, so the button's centre (design point
        // 385, 110) is at pixel y 1024 - 0.9 * (1024 - 110) = 823.
        frames(200);
        EngineRenderer.nativeTouchesBegin(new int[] {0}, new float[] {385}, new float[] {823});
        frames(1);
        EngineRenderer.nativeTouchesEnd(new int[] {0}, new float[] {385}, new float[] {823});
        frames(100);  // the 1.5 s fade

        List<String> calls = HostCallLog.calls();
        System.out.println("calls: " + calls);
        String tracker = "Analytics.setTrackerWithTrackingId(" + trackingId + ")";
        if (hasAnalytics) {
            check(calls.contains(tracker), "the tracker is set with the configured id");
            check(calls.indexOf(tracker) == 0, "the tracker is the first call of the launch");
        } else {
            check(calls.stream().noneMatch(c -> c.startsWith("Analytics.")),
                  "without an analytics class nothing reaches analytics");
        }
        String mainScreen = "Analytics.sendScreen(Plumora_Main_screen)";
        String levelScreen = "Analytics.sendScreen(Plumora_Level_Screen)";
        if (hasAnalytics) {
            check(calls.contains(mainScreen), "the title screen reports itself");
            check(calls.contains(levelScreen), "the play button leads to the activity selection");
            check(calls.indexOf(mainScreen) < calls.indexOf(levelScreen), "in that order");
        }
        check(calls.contains("PlumoraActivity.mainScreenTrue()"),
              "the title screen shows the home-screen popup");
        check(calls.contains("EngineActivity.showInterstitialAd()"),
              "the activity selection asks for a full-screen advertisement");
        check(calls.contains("PlumoraActivity.call_multilang(19)"),
              "the device language fr reaches the host as id 19");
        check(calls.contains("PlumoraActivity.hideMore()"), "the splash hides the more button");
        System.out.println("state: " + titleState);
        check(titleState.contains("\"ScalePixels\":90.0"),
              "ScaleMyView(\"89\") gives ScalePixels 90");
        check(titleState.contains("\"IsScaleWithAnimation\":false"),
              "the showing screen applied it");
        String state = EngineRenderer.nativeStateJson();
        System.out.println("state: " + state);
        check(state.contains("\"isLevelScreen\":true"), "the activity selection is showing");
        check(state.contains("\"LanguageID\":19"), "LanguageID is 19");
        check(state.contains("\"My_ScreenSize\":[768.0,1024.0]"), "the design size is fixed");

        System.exit(failures == 0 ? 0 : 1);
    }
}
