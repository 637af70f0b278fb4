/*
 * Checks the route by which engine code calls static methods on the host, named by class, method
 * and JNI signature. HostCalls forwards each call to the installed bridge; by default that is a
 * recorder, which keeps calls with their frame time and can be told to treat chosen targets as
 * missing. Installing another bridge removes the recorder, and a null bridge brings back a new
 * one.
 */
#include "engine/platform/HostCalls.h"

#include <gtest/gtest.h>

#include "engine/core/FrameClock.h"

namespace engine {
namespace {

// JNI notation for one String argument and no result.
constexpr const char* kStringToVoid = "(Ljava/lang/String;)V";

class HostCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameClock::reset();
        HostCalls::reset();
    }
    void TearDown() override {
        HostCalls::reset();
        FrameClock::reset();
    }
    // Valid only while the recorder is installed; with another bridge recorder() is null.
    static RecordingHost& host() { return *HostCalls::recorder(); }
};

TEST_F(HostCallsTest, TheDefaultHostRecordsEveryCallWithTheFrameTime) {
    ASSERT_NE(HostCalls::recorder(), nullptr);
    FrameClock::advance(1.0 / 60);
    EXPECT_TRUE(HostCalls::callStatic("org/plumora/Host", "call_multilang", kStringToVoid, {"13"}));
    EXPECT_TRUE(HostCalls::callStatic("org/plumora/Analytics", "sendView", "()V"));

    ASSERT_EQ(host().calls().size(), 2u);
    EXPECT_EQ(host().calls()[0],
              (HostCall{1.0 / 60, "org/plumora/Host", "call_multilang", kStringToVoid, {"13"}}));
    EXPECT_TRUE(host().calls()[1].args.empty());
    EXPECT_TRUE(host().missedCalls().empty());
}

TEST_F(HostCallsTest, MissingClassesMethodsAndSignaturesAreNotFoundAndListedApart) {
    host().setMissingClass("gone/Class");
    // Without a signature every overload is missing; with one, as on the next line, only that
    // overload is.
    host().setMissingMethod("a/Host", "removed");
    host().setMissingMethod("a/Host", "typed", "(I)V");
    struct Case {
        const char* cls;
        const char* method;
        const char* signature;
        bool found;
    };
    const Case cases[] = {
        {"gone/Class", "anything", "()V", false},    {"a/Host", "removed", "()V", false},
        {"a/Host", "removed", kStringToVoid, false}, {"a/Host", "typed", "(I)V", false},
        {"a/Host", "typed", kStringToVoid, true},    {"a/Host", "other", "()V", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + "." + c.method + c.signature);
        EXPECT_EQ(HostCalls::hasStaticMethod(c.cls, c.method, c.signature), c.found);
        EXPECT_EQ(HostCalls::callStatic(c.cls, c.method, c.signature, {"x"}), c.found);
    }
    // Six calls split into two found and four missed. The hasStaticMethod queries are not recorded
    // in either list.
    EXPECT_EQ(host().calls().size(), 2u);
    ASSERT_EQ(host().missedCalls().size(), 4u);
    EXPECT_EQ(host().missedCalls()[0].cls, "gone/Class");

    host().clearMissing();
    EXPECT_TRUE(HostCalls::hasStaticMethod("gone/Class", "anything", "()V"));
}

TEST_F(HostCallsTest, AnInstalledBridgeReceivesTheCalls) {
    struct CountingBridge : HostBridge {
        // Points at the test's counter, because the bridge itself is handed over to HostCalls and
        // cannot be read afterwards.
        int* calls;
        explicit CountingBridge(int* c) : calls(c) {}
        bool hasStaticMethod(const std::string&, const std::string&, const std::string&) override {
            return false;
        }
        bool callStatic(const std::string&, const std::string&, const std::string&,
                        const std::vector<std::string>&) override {
            ++*calls;
            return false;
        }
    };
    int calls = 0;
    HostCalls::setBridge(std::make_unique<CountingBridge>(&calls));
    EXPECT_EQ(HostCalls::recorder(), nullptr);
    // The bridge's own result comes back to the caller. The call is delivered although
    // hasStaticMethod would answer false, so callStatic does not ask first.
    EXPECT_FALSE(HostCalls::callStatic("c", "m", "()V"));
    EXPECT_EQ(calls, 1);

    HostCalls::setBridge(nullptr);
    ASSERT_NE(HostCalls::recorder(), nullptr);
    // The new recorder knows nothing of the call that went to the bridge.
    EXPECT_TRUE(HostCalls::recorder()->calls().empty());
}

}  // namespace
}  // namespace engine
