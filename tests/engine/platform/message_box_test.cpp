/*
 * Checks that message boxes are recorded with the frame time and then go either to the host's
 * handler or, when there is none, to the log. Handler and record are shared state, so both are
 * reset around each test.
 */
#include "engine/platform/MessageBox.h"

#include <gtest/gtest.h>

#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        FrameClock::reset();
        MessageBox::reset();
    }
    void TearDown() override {
        MessageBox::reset();
        FrameClock::reset();
    }
};

TEST_F(MessageBoxTest, EveryBoxIsRecordedWithItsTimeAndShownByTheHandler) {
    showMessageBox("AdColony ad Available", "AdColony ad Available");
    ASSERT_EQ(Log::lines().size(), 1u);
    EXPECT_NE(Log::lines()[0].text.find("AdColony ad Available"), std::string::npos);

    std::vector<std::string> shownByHost;
    MessageBox::setHandler([&](const std::string& message, const std::string& title) {
        shownByHost.push_back(title + "|" + message);
    });
    FrameClock::advance(0.5);
    showMessageBox("body", "head");
    // Message comes first in the call and title second; joining them the other way round exposes a
    // swap.
    EXPECT_EQ(shownByHost, std::vector<std::string>{"head|body"});
    EXPECT_EQ(Log::lines().size(), 1u);  // the host's handler replaced the debug line

    MessageBox::setHandler(nullptr);
    showMessageBox("again", "t");
    EXPECT_EQ(Log::lines().size(), 2u);

    // Boxes are recorded with or without a handler, so all three are here.
    ASSERT_EQ(MessageBox::shown().size(), 3u);
    EXPECT_EQ(MessageBox::shown()[1].time, 0.5);
    EXPECT_EQ(MessageBox::shown()[1].title, "head");
    EXPECT_EQ(MessageBox::shown()[1].message, "body");
}

TEST_F(MessageBoxTest, AHandlerMayReplaceItselfWhileRunning) {
    int calls = 0;
    MessageBox::setHandler([&](const std::string&, const std::string&) {
        // Replacing the handler must not destroy the one still running, which uses its captured
        // counter on the next line. The first box adds 1 and the second, through the new handler,
        // 10.
        MessageBox::setHandler([&](const std::string&, const std::string&) { calls += 10; });
        ++calls;
    });
    showMessageBox("m", "t");
    showMessageBox("m", "t");
    EXPECT_EQ(calls, 11);
}

}  // namespace
}  // namespace engine
