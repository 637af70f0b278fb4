/*
 * Checks a shared center that delivers posts by name to registered callbacks, synchronously and in
 * order of registration. Observers are identified by address alone, and a test records what was
 * called in one list. The last test changes registrations from inside a callback, where delivery
 * is most delicate.
 */
#include "engine/platform/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

class NotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override { NotificationCenter::reset(); }
    void TearDown() override { NotificationCenter::reset(); }

    static NotificationCenter& center() { return NotificationCenter::shared(); }
    // An observer that appends `label` to `heard` when called.
    void listen(const void* observer, const std::string& name, std::string label) {
        // The label is captured by value, because the callback outlives this call.
        center().addObserver(observer, name, [this, label](void*) { heard.push_back(label); });
    }

    std::vector<std::string> heard;
    // Only the addresses matter; the values are never read.
    int a = 0, b = 0, c = 0;  // observer identities
};

TEST_F(NotificationCenterTest, PostReachesTheObserversOfThatNameInOrderWithTheObject) {
    int payload = 42;
    void* received = nullptr;
    listen(&a, "event_come_to_foreground", "a");
    center().addObserver(&b, "event_come_to_foreground", [&](void* object) {
        heard.push_back("b");
        received = object;
    });
    listen(&c, "other", "c");

    center().post("event_come_to_foreground", &payload);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(received, &payload);

    center().post("nobody listens");
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(NotificationCenterTest, AnObserverIsRegisteredOncePerNameAndRemovedByNameOrEntirely) {
    listen(&a, "n", "first");
    // One callback is kept per observer and name, so "n" ends up with two observers, not three.
    listen(&a, "n", "second");  // replaces
    listen(&a, "m", "m");
    listen(&b, "n", "b");
    EXPECT_EQ(center().observerCount("n"), 2u);
    center().post("n");
    EXPECT_EQ(heard, (std::vector<std::string>{"second", "b"}));

    heard.clear();
    center().removeObserver(&b, "n");
    center().post("n");
    EXPECT_EQ(heard, std::vector<std::string>{"second"});

    heard.clear();
    // Removes the observer under both "n" and "m" in one call.
    center().removeAllObservers(&a);
    center().post("n");
    center().post("m");
    EXPECT_TRUE(heard.empty());
}

TEST_F(NotificationCenterTest, CallbacksMayRemoveAddAndPostSafely) {
    // `a` removes itself (its captures must stay valid while it runs) and `b`, which then is not
    // called; it adds `c`, which first hears the next post; and it posts "nested" from inside.
    std::string label = "self-removing";
    center().addObserver(&a, "n", [&, label](void*) {
        center().removeObserver(&a, "n");
        center().removeObserver(&b, "n");
        listen(&c, "n", "c");
        center().post("nested");
        // Read after this callback's own registration is gone, so the center must keep the
        // callable alive until it returns. The nested post has already finished, which puts
        // "nested" first in the list.
        heard.push_back(label);
    });
    listen(&b, "n", "b");
    // Removing `b` from "n" leaves this registration alone, so the nested post still reaches it.
    listen(&b, "nested", "nested");

    center().post("n");
    EXPECT_EQ(heard, (std::vector<std::string>{"nested", "self-removing"}));

    heard.clear();
    center().post("n");
    EXPECT_EQ(heard, std::vector<std::string>{"c"});
}

}  // namespace
}  // namespace engine
