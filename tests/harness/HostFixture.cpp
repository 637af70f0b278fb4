/*
 * Runs the whole application without a window for tests: it boots a host session, steps frames,
 * sends touches and system events, and offers queries on the scene and the logs. Input and
 * stepping go through session(), which needs an earlier boot(). The queries mostly read
 * engine-wide singletons such as the Director, the audio log and the text log instead of the
 * session. Node searches share two recursive helpers that walk the tree below a root.
 */
#include "tests/harness/HostFixture.h"

#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostCalls.h"
#include "engine/platform/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "host/common/DefaultApplication.h"

namespace harness {
namespace {

using engine::Node;

// Goes depth first, a parent before its children, and returns the first match. The root itself is
// not tested, and a null root gives null.
Node* findFirst(const Node* root, const std::function<bool(const Node*)>& match) {
    if (!root) return nullptr;
    for (Node* child : root->getChildren()) {
        if (match(child)) return child;
        if (Node* found = findFirst(child, match)) return found;
    }
    return nullptr;
}

// Same order as findFirst, but it also goes on below a node that matched, so nested matches are
// all collected.
void findAll(const Node* root, const std::function<bool(const Node*)>& match,
             std::vector<Node*>& out) {
    if (!root) return;
    for (Node* child : root->getChildren()) {
        if (match(child)) out.push_back(child);
        findAll(child, match, out);
    }
}

// Returns a reference, so the empty result has to be a static string. Nodes of other kinds report
// that empty name.
const std::string& fileName(const Node* node) {
    static const std::string none;
    if (auto* item = dynamic_cast<const engine::MenuItemImage*>(node)) return item->getFileName();
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(node)) return sprite->getFileName();
    return none;
}

}  // namespace

void HostFixture::TearDown() { shutdown(); }

void HostFixture::shutdown() { session_.reset(); }

void HostFixture::boot(int width, int height, BootOptions options) {
    // The old session must be gone before the new one is built. Assigning alone would construct
    // the new one while the old one still exists.
    session_.reset();
    host::SessionOptions session;
    session.width = width;
    session.height = height;
    session.language = options.language;
    session.seed = options.seed;
    session.assetsDir = options.assetsDir;
    session.dataDir = options.dataDir;
    session.render = options.render;
    // The default state and screen functions fit the default application, so they are installed
    // only along with it. Functions given in the options take precedence in either case.
    bool defaultApplication = !options.application;
    session_ = std::make_unique<host::HostSession>(
        session, defaultApplication ? host::createDefaultApplication : options.application);
    if (options.state)
        session_->setStateProvider(options.state);
    else if (defaultApplication)
        session_->setStateProvider(host::defaultApplicationState);
    if (options.screen)
        session_->setScreenDescriber(options.screen);
    else if (defaultApplication)
        session_->setScreenDescriber(host::defaultApplicationScreen);
    // A failed assertion leaves boot() but not the test that called it.
    ASSERT_TRUE(session_->start()) << "the application did not launch";
}

host::HostSession& HostFixture::session() {
    // An assertion that returns cannot be used in a function with a result, so the failure is
    // recorded and a substitute session keeps the reference valid. It is stored, so later calls do
    // not report again.
    if (!session_) {
        ADD_FAILURE() << "boot() the application first";
        // A session that never started: every call on it does nothing.
        session_ = std::make_unique<host::HostSession>(host::SessionOptions{}, nullptr);
    }
    return *session_;
}

void HostFixture::frames(long n) { session().stepFrames(n); }

// Rounds to the nearest frame at 60 frames per second: 0.33 s is 19.8 and becomes 20.
void HostFixture::seconds(double s) { frames(long(std::lround(s * 60))); }

// Down and up each get a frame of their own, so the game can react to the press before the release
// arrives.
void HostFixture::tap(float x, float y, int id) {
    session().touchDown(id, x, y);
    frames(1);
    session().touchUp(id, x, y);
    frames(1);
}

void HostFixture::tapNode(const Node* node) {
    ASSERT_NE(node, nullptr) << "no node to tap";
    // Taps the middle of the node's box in world coordinates, so whatever lies on top at that
    // point may take the touch instead.
    engine::Rect box = node->getWorldBoundingBox();
    tap(box.midX(), box.midY());
}

void HostFixture::drag(float x1, float y1, float x2, float y2, int steps, int id) {
    session().touchDown(id, x1, y1);
    frames(1);
    for (int i = 1; i <= steps; ++i) {
        // Runs from 1 / steps to 1, so the last move already reaches the end point. From 100 to
        // 200 in 4 steps the moves go to 125, 150, 175 and 200. With 0 steps there is no move at
        // all.
        float t = float(i) / float(steps);
        session().touchMove(id, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
        frames(1);
    }
    session().touchUp(id, x2, y2);
    frames(1);
}

// Unlike tap() and drag(), these three step no frame, so a test decides how many touches fall into
// one frame.
void HostFixture::touchDown(float x, float y, int id) { session().touchDown(id, x, y); }
void HostFixture::touchMove(float x, float y, int id) { session().touchMove(id, x, y); }
void HostFixture::touchUp(float x, float y, int id) { session().touchUp(id, x, y); }

void HostFixture::back() {
    session().back();
    frames(1);
}

void HostFixture::background() { session().background(); }
void HostFixture::foreground() { session().foreground(); }

bool HostFixture::hostCallback(const std::string& name) { return session().hostCallback(name); }

bool HostFixture::hostCallback(const std::string& name, const std::string& arg) {
    return session().hostCallback(name, {arg});
}

engine::Scene* HostFixture::scene() const { return engine::Director::shared().getRunningScene(); }

Node* HostFixture::screen() const {
    engine::Scene* running = scene();
    if (!running) return nullptr;
    // The screen is the first direct child of the running scene that is a Layer; deeper layers are
    // not considered.
    for (Node* child : running->getChildren())
        if (dynamic_cast<engine::Layer*>(child)) return child;
    return nullptr;
}

std::string HostFixture::screenClass() const { return host::runningScreenClass(); }

Node* HostFixture::findByTag(int tag, const Node* root) const {
    // Without a root the search covers the running scene, and finds nothing if there is none.
    return findFirst(root ? root : scene(), [tag](const Node* n) { return n->getTag() == tag; });
}

Node* HostFixture::findByClass(const std::string& cls, const Node* root) const {
    return findFirst(root ? root : scene(), [&](const Node* n) { return cls == n->className(); });
}

Node* HostFixture::findByFile(const std::string& file, const Node* root) const {
    // An empty file name would match the first node that has no picture at all, as fileName()
    // returns "" for it.
    return findFirst(root ? root : scene(), [&](const Node* n) { return fileName(n) == file; });
}

std::vector<Node*> HostFixture::findAllByClass(const std::string& cls, const Node* root) const {
    std::vector<Node*> out;
    findAll(
        root ? root : scene(), [&](const Node* n) { return cls == n->className(); }, out);
    return out;
}

const std::vector<engine::AudioLogEntry>& HostFixture::audioLog() const {
    return engine::Audio::shared().log();
}

const std::vector<engine::HostCall>& HostFixture::hostLog() const {
    // Returned by reference when no recorder is installed, so it has to outlive the call.
    static const std::vector<engine::HostCall> none;
    const engine::RecordingHost* recorder = engine::HostCalls::recorder();
    return recorder ? recorder->calls() : none;
}

std::vector<std::string> HostFixture::logLines() const {
    std::vector<std::string> out;
    for (const auto& line : engine::Log::lines())
        if (line.level == engine::LogLevel::Debug) out.push_back(line.text);
    // Debug lines only; warnings() picks out the other level that tests look at.
    return out;
}

std::vector<std::string> HostFixture::warnings() const {
    std::vector<std::string> out;
    for (const auto& line : engine::Log::lines())
        if (line.level == engine::LogLevel::Warning) out.push_back(line.text);
    return out;
}

bool HostFixture::logContains(const std::string& text) const { return logCount(text) > 0; }

// Counts lines of any level that contain the text. A line holding it twice counts once.
size_t HostFixture::logCount(const std::string& text) const {
    size_t count = 0;
    for (const auto& line : engine::Log::lines())
        if (line.text.find(text) != std::string::npos) ++count;
    return count;
}

const std::vector<engine::MessageBox::Shown>& HostFixture::messageBoxes() const {
    return engine::MessageBox::shown();
}

const engine::PlistValue& HostFixture::settings() const {
    return engine::UserDefault::shared().entries();
}

const std::vector<std::string>& HostFixture::missingFiles() const {
    return engine::FileUtils::shared().missingFiles();
}

nlohmann::json HostFixture::dump() const {
    // Does not use session(), so a dump before boot() is an empty object and not a test failure.
    return session_ ? session_->dump() : nlohmann::json::object();
}

std::string dumpHash(const nlohmann::json& dump) {
    // FNV-1a over the compact text: stable across runs and machines.
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : host::toJsonText(dump)) hash = (hash ^ c) * 1099511628211ull;
    // 16 hex digits and the closing zero. The format pads with zeros, so the text has the same
    // length for small hashes too.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace harness
