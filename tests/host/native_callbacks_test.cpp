// The registry of native callbacks that hosts call by name.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/NativeCallbacks.h"

namespace {

using engine::Log;
using engine::NativeCallbacks;

// Exercises the NativeCallbacks registry: registering by name, invoking with arguments, and what
// is logged when a name or function is refused. The registry and the Log are static state shared
// by all tests, so both are emptied before and after each one; that is what lets the tests count
// log lines exactly. Echo is off only while a test runs.
class NativeCallbacksTest : public ::testing::Test {
protected:
    void SetUp() override {
        NativeCallbacks::reset();
        Log::setEcho(false);
        Log::clear();
    }
    void TearDown() override {
        NativeCallbacks::reset();
        Log::clear();
        Log::setEcho(true);
    }
};

TEST_F(NativeCallbacksTest, InvokePassesTheArgumentsAndALaterRegistrationReplaces) {
    std::vector<std::string> seen;
    NativeCallbacks::registerCallback("ScaleMyView", [&](const auto& args) { seen = args; });
    EXPECT_TRUE(NativeCallbacks::invoke("ScaleMyView", {"89"}));
    EXPECT_EQ(seen, std::vector<std::string>{"89"});

    int calls = 0;
    NativeCallbacks::registerCallback("ScaleMyView", [&](const auto&) { ++calls; });
    EXPECT_TRUE(NativeCallbacks::invoke("ScaleMyView"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, std::vector<std::string>{"89"}) << "the first callback is gone";
}

TEST_F(NativeCallbacksTest, AnUnknownNameIsAWarningNotACall) {
    NativeCallbacks::registerCallback("saveShareCallback", [](const auto&) {});
    // Differs from the registered name only in the case of one "c", so lookup is case-sensitive.
    EXPECT_FALSE(NativeCallbacks::invoke("saveSharecallback"));
    ASSERT_EQ(Log::lines().size(), 1u);
    EXPECT_EQ(Log::lines()[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(Log::lines()[0].text, "no native callback \"saveSharecallback\"");
}

TEST_F(NativeCallbacksTest, NamesFromOutsideAreQuotedSafely) {
    // The explicit length 6 keeps the bytes after the embedded NUL, which would otherwise end the
    // string at "a".
    EXPECT_FALSE(NativeCallbacks::invoke(std::string("a\0\n\"b\xff", 6)));
    ASSERT_EQ(Log::lines().size(), 1u);
    EXPECT_EQ(Log::lines()[0].text, "no native callback \"a\\x00\\x0a\\x22b\\xff\"");

    EXPECT_FALSE(NativeCallbacks::invoke(std::string(10000, 'x')));
    // Index 1, as the first refusal's line is still in the log; the 10000-character name must be
    // shortened.
    EXPECT_LT(Log::lines()[1].text.size(), 120u);
}

TEST_F(NativeCallbacksTest, EmptyNamesAndFunctionsAreRefused) {
    NativeCallbacks::registerCallback("", [](const auto&) {});
    NativeCallbacks::registerCallback("empty", nullptr);
    EXPECT_TRUE(NativeCallbacks::names().empty());
    // One line for each refused registration.
    EXPECT_EQ(Log::lines().size(), 2u);
    EXPECT_FALSE(NativeCallbacks::invoke(""));
}

TEST_F(NativeCallbacksTest, ACallbackMayRemoveOrReplaceItselfWhileItRuns) {
    int outer = 0, inner = 0;
    // The running function drops its own registry entry, so invoke must keep both it and args
    // alive until it returns.
    NativeCallbacks::registerCallback("once", [&](const auto& args) {
        ++outer;
        NativeCallbacks::unregisterCallback("once");
        NativeCallbacks::registerCallback("once", [&](const auto&) { ++inner; });
        NativeCallbacks::reset();
        EXPECT_EQ(args.size(), 2u) << "the arguments outlive the registry change";
    });
    EXPECT_TRUE(NativeCallbacks::invoke("once", {"a", "b"}));
    // The reset came after the replacement was registered, so nothing is left to call and inner
    // stays 0.
    EXPECT_FALSE(NativeCallbacks::invoke("once"));
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 0);
}

}  // namespace
