/*
 * Calls static Java methods by name from native code. Each call gets the thread's environment,
 * resolves class and method, makes the call, clears a Java exception and releases its local
 * references. Failures come back as false or an empty string, so no exception stays pending from a
 * lookup or a call. Nothing is cached: class and method are resolved anew each time.
 */
#include "host/jni/JniHostBridge.h"

#include "engine/core/Log.h"

namespace {

constexpr const char* kStringType = "Ljava/lang/String;";

// A pending Java exception must not leak into the next JNI call.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

struct StaticMethod {
    jclass cls = nullptr;
    jmethodID id = nullptr;
};

// Either both fields are set or both are null, so callers may test just one. On success the caller
// owns the local reference in cls and must delete it; on failure it is already released.
StaticMethod lookUp(JNIEnv* env, const std::string& cls, const std::string& method,
                    const std::string& signature) {
    StaticMethod found;
    found.cls = env->FindClass(cls.c_str());
    if (clearException(env) || !found.cls) return {};
    found.id = env->GetStaticMethodID(found.cls, method.c_str(), signature.c_str());
    if (clearException(env) || !found.id) {
        env->DeleteLocalRef(found.cls);
        return {};
    }
    return found;
}

}  // namespace

// Steps through the text between the parentheses one String type (18 characters) at a time.
// "(Ljava/lang/String;Ljava/lang/String;)V" gives 2, "()V" gives 0 and "(I)V" gives -1.
int StringParameterCount(const std::string& signature) {
    if (signature.empty() || signature[0] != '(') return -1;
    size_t close = signature.find(')');
    if (close == std::string::npos) return -1;
    std::string params = signature.substr(1, close - 1);
    int count = 0;
    for (size_t at = 0; at < params.size(); at += std::char_traits<char>::length(kStringType)) {
        if (params.compare(at, std::char_traits<char>::length(kStringType), kStringType) != 0)
            return -1;
        ++count;
    }
    return count;
}

JNIEnv* JniHostBridge::env() {
    if (!vm_) return nullptr;
    void* env = nullptr;
    if (vm_->GetEnv(&env, JNI_VERSION_1_4) == JNI_OK) return static_cast<JNIEnv*>(env);
    JNIEnv* attached = nullptr;
    // A thread attached here stays attached after the call.
    if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK)
        return nullptr;
    return attached;
}

bool JniHostBridge::hasStaticMethod(const std::string& cls, const std::string& method,
                                    const std::string& signature) {
    JNIEnv* e = env();
    if (!e) return false;
    StaticMethod found = lookUp(e, cls, method, signature);
    if (found.cls) e->DeleteLocalRef(found.cls);
    return found.id != nullptr;
}

bool JniHostBridge::callStatic(const std::string& cls, const std::string& method,
                               const std::string& signature, const std::vector<std::string>& args) {
    JNIEnv* e = env();
    if (!e) return false;
    // The values are passed as an untyped array, so the count must match before the call. A
    // signature that gives -1 never equals an argument count and is refused here too.
    if (StringParameterCount(signature) != static_cast<int>(args.size())) {
        engine::Log::warning("host call %s.%s: signature %s does not take %zu strings", cls.c_str(),
                             method.c_str(), signature.c_str(), args.size());
        return false;
    }
    StaticMethod found = lookUp(e, cls, method, signature);
    if (!found.id) return false;
    std::vector<jvalue> values(args.size());
    std::vector<jstring> strings;
    for (size_t i = 0; i < args.size(); ++i) {
        jstring s = e->NewStringUTF(args[i].c_str());
        // If the string could not be made, the exception is cleared and Java receives null for
        // that argument.
        clearException(e);
        strings.push_back(s);
        values[i].l = s;
    }
    // The return type follows the parenthesis: in "(Ljava/lang/String;)V" that is at 19 and the V
    // at 20.
    char returnType = signature[signature.find(')') + 1];
    if (returnType == 'V') {
        e->CallStaticVoidMethodA(found.cls, found.id, values.data());
    } else {
        jobject result = e->CallStaticObjectMethodA(found.cls, found.id, values.data());
        if (result) e->DeleteLocalRef(result);
    }
    bool threw = clearException(e);
    // Freed by hand, since on a natively attached thread no return to Java would release them.
    for (jstring s : strings)
        if (s) e->DeleteLocalRef(s);
    e->DeleteLocalRef(found.cls);
    return !threw;
}

std::string JniHostBridge::callStaticString(const std::string& cls, const std::string& method) {
    JNIEnv* e = env();
    if (!e) return {};
    StaticMethod found = lookUp(e, cls, method, "()Ljava/lang/String;");
    if (!found.id) return {};
    auto result = static_cast<jstring>(e->CallStaticObjectMethod(found.cls, found.id));
    std::string text;
    // The exception check comes first: it must be cleared before the string's characters are
    // fetched.
    if (!clearException(e) && result) {
        const char* chars = e->GetStringUTFChars(result, nullptr);
        if (chars) {
            text = chars;
            e->ReleaseStringUTFChars(result, chars);
        }
    }
    if (result) e->DeleteLocalRef(result);
    e->DeleteLocalRef(found.cls);
    return text;
}
