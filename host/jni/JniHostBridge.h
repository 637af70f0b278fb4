#pragma once

#include <jni.h>

#include <string>
#include <vector>

#include "engine/platform/HostBridge.h"

// The host-call facade over a Java VM: static methods looked up by class, name and signature and
// called with Java strings. Only signatures whose parameters are all strings are callable.
class JniHostBridge : public engine::HostBridge {
public:
    explicit JniHostBridge(JavaVM* vm) : vm_(vm) {}

    bool hasStaticMethod(const std::string& cls, const std::string& method,
                         const std::string& signature) override;
    bool callStatic(const std::string& cls, const std::string& method, const std::string& signature,
                    const std::vector<std::string>& args) override;
    // A static method returning a string, for host queries; empty when there is none.
    std::string callStaticString(const std::string& cls, const std::string& method);

    // The calling thread's environment, attaching the thread when it is not attached yet.
    JNIEnv* env();

private:
    JavaVM* vm_;
};

// Counts the parameters of a JNI method signature when every one of them is a String; -1 when a
// parameter of another type is there or the signature is malformed.
int StringParameterCount(const std::string& signature);
