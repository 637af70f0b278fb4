#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/media/Audio.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/Plist.h"
#include "engine/platform/RecordingHost.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "host/common/HostSession.h"

namespace harness {

struct BootOptions {
    std::string language = "en";  // fixed, so a test does not depend on the machine's $LANG
    uint64_t seed = 1;
    std::string assetsDir;  // empty: the generated content pack
    std::string dataDir;    // empty: a fresh temporary directory
    bool render = false;    // draw every frame offscreen (screenshots draw on demand anyway)
    // Empty: the application the hosts run (host::createDefaultApplication) and its state.
    host::ApplicationFactory application;
    // The dump's "state" and "screen"; empty: the default application's when that runs, else
    // none ({} and null).
    host::StateProvider state;
    host::ScreenDescriber screen;
};

// Boots an application as a host does, drives it in design coordinates on the virtual clock and
// exposes what it did. Every test starts and ends with fresh engine singletons.
class HostFixture : public ::testing::Test {
protected:
    void TearDown() override;

    // Boots in a width × height window (pixels) and runs the launch step; a failed launch fails
    // the test. A second boot ends the first session.
    void boot(int width = 768, int height = 1024, BootOptions options = {});
    host::HostSession& session();
    // Ends the session now (as TearDown does): every engine singleton is reset.
    void shutdown();

    // ---- time and input (design coordinates: 768 × 1024, y up) ------------------------------
    void frames(long n);
    void seconds(double s);  // round(s × 60) frames
    // Down, one frame, up, one frame.
    void tap(float x, float y, int id = 0);
    // Taps the centre of the node's bounding box in the window; fails the test for null.
    void tapNode(const engine::Node* node);
    // Down and one frame, `steps` moves of one frame each, up and one frame.
    void drag(float x1, float y1, float x2, float y2, int steps = 10, int id = 0);
    // These only queue; the next frame delivers.
    void touchDown(float x, float y, int id = 0);
    void touchMove(float x, float y, int id = 0);
    void touchUp(float x, float y, int id = 0);
    void back();  // queues the back key and steps one frame
    void background();
    void foreground();
    bool hostCallback(const std::string& name);
    bool hostCallback(const std::string& name, const std::string& arg);

    // ---- the scene --------------------------------------------------------------------------
    engine::Scene* scene() const;
    // The screen on show: the first layer of a plain scene (null when there is none).
    engine::Node* screen() const;
    template <typename T>
    T* screenAs() const {
        return dynamic_cast<T*>(screen());
    }
    std::string screenClass() const;
    // Depth-first from the running scene (or `root`), in drawing order; null when none matches.
    engine::Node* findByTag(int tag, const engine::Node* root = nullptr) const;
    engine::Node* findByClass(const std::string& cls, const engine::Node* root = nullptr) const;
    engine::Node* findByFile(const std::string& file, const engine::Node* root = nullptr) const;
    std::vector<engine::Node*> findAllByClass(const std::string& cls,
                                              const engine::Node* root = nullptr) const;

    // ---- what the application did -----------------------------------------------------------
    const std::vector<engine::AudioLogEntry>& audioLog() const;
    const std::vector<engine::HostCall>& hostLog() const;
    std::vector<std::string> logLines() const;  // debug lines, text only
    std::vector<std::string> warnings() const;
    bool logContains(const std::string& text) const;  // any level
    // Debug or warning lines containing `text`.
    size_t logCount(const std::string& text) const;
    const std::vector<engine::MessageBox::Shown>& messageBoxes() const;
    const engine::PlistValue& settings() const;
    const std::vector<std::string>& missingFiles() const;
    nlohmann::json dump() const;

private:
    std::unique_ptr<host::HostSession> session_;
};

// The sum of the dump's text, for comparing two runs.
std::string dumpHash(const nlohmann::json& dump);

}  // namespace harness
