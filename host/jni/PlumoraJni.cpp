// The native methods of the Java host shell. Each converts its arguments and calls one function
// of jni_host; no game logic lives here.
#include <jni.h>

#include <string>
#include <vector>

#include "app/HostClasses.h"
#include "app/PlatformBridge.h"
#include "engine/core/Log.h"
#include "host/jni/JniGameHost.h"

namespace {

// Copies a Java string into a std::string. A null string, or one whose characters the VM cannot
// provide, gives an empty result, which SetPaths takes as "leave this path alone".
std::string toString(JNIEnv* env, jstring text) {
    if (!text) return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) return {};
    // The copy has to be made before the release, after which chars is no longer valid.
    std::string result(chars);
    env->ReleaseStringUTFChars(text, chars);
    return result;
}

// Copies a Java primitive array into a vector. Get and Release are pointers to JNIEnv member
// functions and must be the pair for the array's element type; that way one template serves both
// the int ids and the float coordinates.
template <typename T, typename Array, typename Get, typename Release>
std::vector<T> toVector(JNIEnv* env, Array array, Get get, Release release) {
    if (!array) return {};
    jsize length = env->GetArrayLength(array);
    std::vector<T> values(static_cast<size_t>(length));
    // An empty array returns here, before any elements are acquired that would need a release.
    if (length == 0) return values;
    auto* elements = (env->*get)(array, nullptr);
    if (!elements) return {};
    // The elements are only read, so the release below passes JNI_ABORT, which frees the buffer
    // without copying it back into the Java array.
    for (jsize i = 0; i < length; ++i) values[static_cast<size_t>(i)] = static_cast<T>(elements[i]);
    (env->*release)(array, elements, JNI_ABORT);
    return values;
}

// Shared by the four touch natives, which differ only in the phase. A null array becomes an empty
// vector, and as jni_host::Touches goes by the shortest list, no touch is queued then.
void touches(JNIEnv* env, engine::TouchPhase phase, jintArray ids, jfloatArray xs, jfloatArray ys) {
    jni_host::Touches(
        phase,
        toVector<int>(env, ids, &JNIEnv::GetIntArrayElements, &JNIEnv::ReleaseIntArrayElements),
        toVector<float>(env, xs, &JNIEnv::GetFloatArrayElements,
                        &JNIEnv::ReleaseFloatArrayElements),
        toVector<float>(env, ys, &JNIEnv::GetFloatArrayElements,
                        &JNIEnv::ReleaseFloatArrayElements));
}

// ---- renderer natives --------------------------------------------------------------------------

void nativeSetPaths(JNIEnv* env, jclass, jstring assets, jstring data) {
    jni_host::SetPaths(toString(env, assets), toString(env, data));
}
void nativeInit(JNIEnv*, jclass, jint width, jint height) { jni_host::RendererInit(width, height); }
void nativeRender(JNIEnv*, jclass) { jni_host::RenderFrame(); }
void nativeTouchesBegin(JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    touches(env, engine::TouchPhase::Began, ids, xs, ys);
}
void nativeTouchesMove(JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    touches(env, engine::TouchPhase::Moved, ids, xs, ys);
}
void nativeTouchesEnd(JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    touches(env, engine::TouchPhase::Ended, ids, xs, ys);
}
void nativeTouchesCancel(JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    touches(env, engine::TouchPhase::Cancelled, ids, xs, ys);
}
void nativeKeyBack(JNIEnv*, jclass) { jni_host::KeyBack(); }
void nativeOnPause(JNIEnv*, jclass) { jni_host::Pause(); }
void nativeOnResume(JNIEnv*, jclass) { jni_host::Resume(); }
jstring nativeStateJson(JNIEnv* env, jclass) {
    // The temporary string lives until the end of this statement, long enough for NewStringUTF to
    // copy its text into a Java string.
    return env->NewStringUTF(jni_host::StateJson().c_str());
}

// ---- the game's callbacks on the native-bridge class -------------------------------------------

void scaleMyView(JNIEnv* env, jclass, jstring text) { plumora::OnScaleMyView(toString(env, text)); }
void saveShareCallback(JNIEnv*, jclass) { plumora::OnSaveShareCallback(); }
void isAdColonyAdAvailable(JNIEnv*, jclass) { plumora::OnAdColonyAdAvailable(); }
void adColonyVideoShown(JNIEnv*, jclass) { plumora::OnAdColonyVideoShown(); }

// Builds one table entry. The casts are needed because JNINativeMethod holds plain char* and void*
// fields. The cast to void* also hides the function's type, so the compiler cannot check it
// against the signature text.
#define NATIVE(name, signature, function)                                                        \
    JNINativeMethod {                                                                            \
        const_cast<char*>(name), const_cast<char*>(signature), reinterpret_cast<void*>(function) \
    }

// Each signature must match the C++ parameters that follow JNIEnv* and jclass: "([I[F[F)V" is an
// int array and two float arrays, returning nothing. Change a function and its entry together.
const JNINativeMethod kRendererNatives[] = {
    NATIVE("nativeSetPaths", "(Ljava/lang/String;Ljava/lang/String;)V", nativeSetPaths),
    NATIVE("nativeInit", "(II)V", nativeInit),
    NATIVE("nativeRender", "()V", nativeRender),
    NATIVE("nativeTouchesBegin", "([I[F[F)V", nativeTouchesBegin),
    NATIVE("nativeTouchesMove", "([I[F[F)V", nativeTouchesMove),
    NATIVE("nativeTouchesEnd", "([I[F[F)V", nativeTouchesEnd),
    NATIVE("nativeTouchesCancel", "([I[F[F)V", nativeTouchesCancel),
    NATIVE("nativeKeyBack", "()V", nativeKeyBack),
    NATIVE("nativeOnPause", "()V", nativeOnPause),
    NATIVE("nativeOnResume", "()V", nativeOnResume),
    NATIVE("nativeStateJson", "()Ljava/lang/String;", nativeStateJson),
};

// The quoted names are the ones the Java class declares, and their case matters: "ScaleMyView" is
// bound to scaleMyView here.
const JNINativeMethod kBridgeNatives[] = {
    NATIVE("ScaleMyView", "(Ljava/lang/String;)V", scaleMyView),
    NATIVE("saveShareCallback", "()V", saveShareCallback),
    NATIVE("isAdColonyAdAvailable", "()V", isAdColonyAdAvailable),
    NATIVE("AdColonyVideoShown", "()V", adColonyVideoShown),
};

#undef NATIVE

// Binds a whole table to one Java class. N is deduced from the array, 4 for kBridgeNatives, so a
// new entry needs no count to be updated. A failure is logged and does not stop the library from
// loading.
template <size_t N>
void registerNatives(JNIEnv* env, const char* className, const JNINativeMethod (&methods)[N]) {
    jclass cls = env->FindClass(className);
    if (!cls) {
        // A failed lookup leaves a Java exception pending, which must be cleared before further
        // JNI calls such as the next FindClass.
        env->ExceptionClear();
        engine::Log::warning("host class %s not found; its natives are not registered", className);
        return;
    }
    if (env->RegisterNatives(cls, methods, static_cast<jint>(N)) != JNI_OK) {
        env->ExceptionClear();
        engine::Log::warning("registering the natives of %s failed", className);
    }
    env->DeleteLocalRef(cls);
}

}  // namespace

// Called by the VM when it loads the library. The returned number is the JNI version the library
// asks for; JNI_ERR makes the load fail.
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) return JNI_ERR;
    // The bridge goes in before the natives are registered, so that a native bound below finds it
    // in place.
    jni_host::OnLoad(vm);
    registerNatives(env, plumora::host_classes::kEngineRenderer, kRendererNatives);
    registerNatives(env, plumora::host_classes::kNativeBridge, kBridgeNatives);
    return JNI_VERSION_1_4;
}
