// The dump: what QA scripts outside the repository read. Keys are never renamed.
#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/media/Audio.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostCalls.h"
#include "engine/platform/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "host/common/HostSession.h"
#include "host/common/SessionDump.h"

namespace host {
namespace {

using nlohmann::json;

// Four decimals: enough for layout, and float noise (0.1f = 0.10000000149…) stays out of the text.
json number(double value) {
    // JSON has no text for NaN or infinity, so such a value becomes null and the key it stands
    // under stays.
    if (!std::isfinite(value)) return nullptr;
    // For example 0.1f arrives as 0.10000000149, is scaled to 1000.0000149, rounds to 1000 and
    // leaves as 0.1.
    double rounded = std::round(value * 1e4) / 1e4;
    // A tiny negative such as -0.00001 scales to -0.1 and rounds to -0.0; that compares equal to
    // 0, so the plain 0.0 is returned.
    return rounded == 0 ? 0.0 : rounded;  // no "-0.0"
}

json pair(float a, float b) { return json::array({number(a), number(b)}); }

// The first class that matches decides whose file name is taken. A node of none of these classes,
// or one with an empty name, gives null, so "file" is present on every node.
json fileOf(const engine::Node& node) {
    const std::string* file = nullptr;
    if (auto* item = dynamic_cast<const engine::MenuItemImage*>(&node))
        file = &item->getFileName();
    else if (auto* sprite = dynamic_cast<const engine::Sprite*>(&node))
        file = &sprite->getFileName();
    else if (auto* particles = dynamic_cast<const engine::ParticleSystem*>(&node))
        file = &particles->getFileName();
    if (!file || file->empty()) return nullptr;
    return *file;
}

// What stands in for an array or a dictionary nested deeper than the dump goes.
json cutMarker(size_t items) { return "<cut: " + std::to_string(items) + " items>"; }

}  // namespace

// One frame of 1/60 s, 0.0166666…, scales to 16666.67, rounds to 16667 and comes out as 0.016667.
double dumpSeconds(double value) { return std::round(value * 1e6) / 1e6; }

// Writes the node's own keys, then calls itself for the children with `depth` one higher, in the
// order getChildren() gives them. A scene is passed in at depth 0.
json dumpNode(const engine::Node& node, int depth) {
    engine::Rect box = node.getWorldBoundingBox();
    engine::Color3B color = node.getColor();
    json out = {
        {"class", node.className()},
        {"tag", node.getTag()},
        {"z", node.getLocalZOrder()},
        {"position", pair(node.getPositionX(), node.getPositionY())},
        {"anchor", pair(node.getAnchorPoint().x, node.getAnchorPoint().y)},
        {"size", pair(node.getContentSize().width, node.getContentSize().height)},
        {"box", json::array({number(box.origin.x), number(box.origin.y), number(box.size.width),
                             number(box.size.height)})},
        {"scale", pair(node.getScaleX(), node.getScaleY())},
        {"rotation", number(node.getRotation())},
        {"opacity", node.getOpacity()},
        {"color", json::array({color.r, color.g, color.b})},
        {"visible", node.isVisible()},
        {"file", fileOf(node)},
        {"actions", node.getNumberOfRunningActions()},
    };
    // From here on the keys depend on the node's class: "enabled", "text", "active" and
    // "particles" are absent from other nodes, not null, so a reader has to test for them.
    if (auto* item = dynamic_cast<const engine::MenuItem*>(&node))
        out["enabled"] = item->isEnabled();
    if (auto* label = dynamic_cast<const engine::Label*>(&node)) out["text"] = label->getString();
    if (auto* particles = dynamic_cast<const engine::ParticleSystem*>(&node)) {
        out["active"] = particles->isActive();
        out["particles"] = particles->getParticleCount();
    }
    json children = json::array();
    // A node at depth 95 still writes its children; those stand at depth 96 and write none of
    // their own.
    if (depth < kMaxDumpNodeDepth) {
        for (const engine::Node* child : node.getChildren())
            children.push_back(dumpNode(*child, depth + 1));
    } else if (node.getChildrenCount() > 0) {
        // Present only when something was left out, which tells a cut node from a true leaf; both
        // have an empty "children".
        out["children_cut"] = node.getChildrenCount();
    }
    out["children"] = std::move(children);
    return out;
}

// Unlike tidyValue, this doesn't round: a stored real keeps its full precision, and only one that
// isn't finite turns into null.
json plistToJson(const engine::PlistValue& value, int depth) {
    using Type = engine::PlistValue::Type;
    switch (value.type()) {
        case Type::Null:
            return nullptr;
        case Type::Bool:
            return value.asBool();
        case Type::Integer:
            return value.asInt();
        case Type::Real: {
            double real = value.asReal();
            // Both branches are wrapped in json because a double and nullptr have no common type
            // for the conditional.
            return std::isfinite(real) ? json(real) : json(nullptr);
        }
        case Type::String:
            return value.asString();
        case Type::Array: {
            // An empty array at the limit falls through and is written as [], since nothing is
            // lost. One with 3 items becomes "<cut: 3 items>".
            if (depth >= kMaxDumpValueDepth && value.size() > 0) return cutMarker(value.size());
            json out = json::array();
            for (const auto& item : value.items()) out.push_back(plistToJson(item, depth + 1));
            return out;
        }
        case Type::Dictionary: {
            if (depth >= kMaxDumpValueDepth && value.size() > 0) return cutMarker(value.size());
            json out = json::object();
            for (const auto& [key, item] : value.entries()) out[key] = plistToJson(item, depth + 1);
            return out;
        }
    }
    return nullptr;
}

// Rebuilds the value with its floats rounded by number(). Integers, strings, booleans and null
// pass through unchanged, so an integer never turns into a float.
json tidyValue(const json& value, int depth) {
    if (value.is_number_float()) return number(value.get<double>());
    if (!value.is_structured()) return value;
    if (depth >= kMaxDumpValueDepth && !value.empty()) return cutMarker(value.size());
    json out = value.is_array() ? json::array() : json::object();
    for (auto it = value.begin(); it != value.end(); ++it) {
        // The two kinds need separate branches: in nlohmann, key() throws on an array's iterator.
        if (value.is_array())
            out.push_back(tidyValue(*it, depth + 1));
        else
            out[it.key()] = tidyValue(*it, depth + 1);
    }
    return out;
}

// A key's value, or for a record the entries it holds, made one at a time when given to `each`.
struct HostSession::DumpField {
    // Read only when `entries` is empty; dump() and writeDump() both test `entries` first.
    json value;
    std::function<void(const std::function<void(json)>& each)> entries;
};

// The one list of keys behind both dump() and writeDump(), so a key added here appears in both.
// Plain values are taken during this call, but the records are read later, when `entries` runs.
// The map sorts by key, which fixes the order writeDump() writes in.
std::map<std::string, HostSession::DumpField> HostSession::dumpFields() const {
    std::map<std::string, DumpField> out;
    out["frame"].value = engine::FrameClock::frame();
    out["time"].value = dumpSeconds(engine::FrameClock::now());

    const engine::Director& director = engine::Director::shared();
    engine::Scene* scene = director.getRunningScene();
    out["scene"].value = scene ? dumpNode(*scene) : json(nullptr);
    // The describer gets a scene by reference, so it is called only when one is running.
    out["screen"].value =
        scene && screenDescriber_ ? tidyValue(screenDescriber_(*scene)) : json(nullptr);
    engine::Scene* outgoing = director.getOutgoingScene();
    out["outgoing"].value = outgoing ? dumpNode(*outgoing) : json(nullptr);

    // A provider that returns null is treated like no provider at all: "state" is then an empty
    // object.
    json state = stateProvider_ ? stateProvider_() : json::object();
    out["state"].value = state.is_null() ? json::object() : std::move(state);

    // Before start the writable directory is not configured: reading the store then would load
    // the user's real settings.
    out["settings"].value =
        started_ ? plistToJson(engine::UserDefault::shared().entries()) : json::object();

    const engine::Audio& audio = engine::Audio::shared();
    out["audio"].entries = [&audio](const auto& each) {
        for (const auto& entry : audio.log())
            each({{"time", dumpSeconds(entry.time)},
                  {"op", entry.op},
                  {"file", entry.file},
                  {"id", entry.id},
                  {"loop", entry.loop},
                  {"volume", number(entry.volume)}});
    };
    out["audio_dropped"].value = audio.droppedLogEntries();
    out["music_volume"].value = number(audio.musicVolume());
    out["effects_volume"].value = number(audio.effectsVolume());

    const engine::RecordingHost* recorder = engine::HostCalls::recorder();
    // The pointer is captured by value because the function runs after this local is gone. Without
    // a recorder it yields no entries, so "host" is still written, as an empty array.
    out["host"].entries = [recorder](const auto& each) {
        if (!recorder) return;
        for (const auto& call : recorder->calls())
            each({{"time", dumpSeconds(call.time)},
                  {"class", call.cls},
                  {"method", call.method},
                  {"signature", call.signature},
                  {"args", call.args}});
    };
    out["host_dropped"].value = recorder ? recorder->droppedCalls() : 0;

    // One record for each of the two levels, both filtered from the same lines; `level` is copied
    // into the function because the loop variable doesn't outlive its pass.
    for (auto level : {engine::LogLevel::Debug, engine::LogLevel::Warning}) {
        out[level == engine::LogLevel::Warning ? "warnings" : "log"].entries =
            [level](const auto& each) {
                for (const auto& line : engine::Log::lines())
                    if (line.level == level) each(line.text);
            };
    }
    out["log_dropped"].value = engine::Log::droppedLines();
    out["missing"].value = engine::FileUtils::shared().missingFiles();
    return out;
}

json HostSession::dump() const {
    json out = json::object();
    // The range-for keeps the returned map alive for the whole loop, and the non-const reference
    // lets each value be moved out instead of copied.
    for (auto& [key, field] : dumpFields()) {
        if (!field.entries) {
            out[key] = std::move(field.value);
            continue;
        }
        json& entries = out[key] = json::array();
        field.entries([&entries](json entry) { entries.push_back(std::move(entry)); });
    }
    return out;
}

// Writes record entries to the stream as they are made, so a long log is never held as one JSON
// array the way dump() holds it.
void HostSession::writeDump(std::ostream& out, int indent) const {
    // The layout nlohmann gives an object of arrays: with an indent, one member or element a
    // line, each level `indent` spaces further in; without one, no spaces at all.
    const bool pretty = indent >= 0;
    // A negative indent means compact; converted to size_t it would ask for an enormous string,
    // hence the 0.
    const std::string memberIndent(pretty ? size_t(indent) : 0, ' ');
    const std::string entryIndent = memberIndent + memberIndent;
    // A value's own text, its lines moved in to where it stands.
    auto writeAt = [&](const json& value, const std::string& at) {
        const std::string text = toJsonText(value, indent);
        if (!pretty) {
            out << text;
            return;
        }
        size_t from = 0;
        // JSON escapes line breaks inside strings, so each newline found here is layout. With
        // indent 2, an entry's member line has 2 spaces of its own and gets 4 more, ending at
        // column 6.
        for (size_t newline; (newline = text.find('\n', from)) != std::string::npos;
             from = newline + 1)
            out.write(text.data() + from, std::streamsize(newline + 1 - from)) << at;
        // The last line, or the whole text when it has no newline; what follows it is left to the
        // caller.
        out.write(text.data() + from, std::streamsize(text.size() - from));
    };
    out << '{';
    bool firstMember = true;
    for (const auto& [key, field] : dumpFields()) {
        out << (firstMember ? "" : ",") << (pretty ? "\n" : "") << memberIndent << toJsonText(key)
            << (pretty ? ": " : ":");
        firstMember = false;
        if (!field.entries) {
            writeAt(field.value, memberIndent);
            continue;
        }
        bool firstEntry = true;
        field.entries([&](const json& entry) {
            // The bracket waits for the first entry, because only then is it known that the array
            // isn't empty.
            out << (firstEntry ? "[" : ",") << (pretty ? "\n" : "") << entryIndent;
            firstEntry = false;
            writeAt(entry, entryIndent);
        });
        // No entry came, so no bracket was opened and the empty array is written whole, with no
        // line break inside.
        if (firstEntry)
            out << "[]";
        else
            out << (pretty ? "\n" : "") << memberIndent << ']';
    }
    // dumpFields() always returns some keys, so the line break before the closing brace needs no
    // case for an empty object.
    out << (pretty ? "\n" : "") << '}';
}

}  // namespace host
