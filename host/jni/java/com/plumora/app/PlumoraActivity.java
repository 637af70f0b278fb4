package com.plumora.app;

import com.plumora.engine.EngineActivity;

/** The host activity: cross-promotion, the language of the host's views, the back-key owner. */
public class PlumoraActivity extends EngineActivity {
    private static final PlumoraActivity instance = new PlumoraActivity();

    public static PlumoraActivity showMore() {
        HostCallLog.record("PlumoraActivity", "showMore");
        return instance;
    }

    public static PlumoraActivity hideMore() {
        HostCallLog.record("PlumoraActivity", "hideMore");
        return instance;
    }

    public static PlumoraActivity mainScreenTrue() {
        HostCallLog.record("PlumoraActivity", "mainScreenTrue");
        return instance;
    }

    public static PlumoraActivity mainScreenFalse() {
        HostCallLog.record("PlumoraActivity", "mainScreenFalse");
        return instance;
    }

    public static PlumoraActivity getInstance() {
        HostCallLog.record("PlumoraActivity", "getInstance");
        return instance;
    }

    public static void call_multilang(String languageId) {
        HostCallLog.record("PlumoraActivity", "call_multilang", languageId);
    }
}
