/*
 * Turns manifest entries into XML property lists, one kind for particle emitters and one for
 * language string tables. A single table of keys, types and fallback texts drives the emitter
 * side: checkParticle parses each value and throws the result away, while writeParticle parses
 * again and keeps the nodes in a dictionary. The string side builds arrays from kLanguages. Both
 * writers end in writeXml, which serialises the tree and frees it. Failures return false with a
 * message in error.
 */
#include "Plists.h"

#include <plist/plist.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Languages.h"

namespace assetgen {

namespace {

// Splits on commas and needs each part to be a whole number text. An empty string gives true with
// no values, so the caller has to check the count.
bool parseReals(const std::string& s, std::vector<double>& out) {
    out.clear();
    std::stringstream ss(s);
    std::string part;
    while (std::getline(ss, part, ',')) {
        char* end = nullptr;
        double v = std::strtod(part.c_str(), &end);
        // strtod leaves end on the terminator for an empty part, so "1,,1" would otherwise read as
        // 1, 0, 1. A non-zero *end means leftover text, as in "0.5x".
        if (part.empty() || *end) return false;
        out.push_back(v);
    }
    return true;
}

// Sets node only on success, so a caller has nothing to free after a failure. A break leads to the
// shared "bad value" message, while an out-of-range colour returns early with its own.
bool parseValue(const ParticleKey& key, const std::string& text, plist_t& node,
                std::string& error) {
    char* end = nullptr;
    switch (key.type) {
        case ParticleType::String:
            node = plist_new_string(text.c_str());
            return true;
        case ParticleType::Integer: {
            long v = std::strtol(text.c_str(), &end, 10);
            // Negative counts are refused here, which also keeps the cast to unsigned from
            // wrapping. Reals may be negative, as the endSize fallback of -1 needs.
            if (text.empty() || *end || v < 0) break;
            node = plist_new_uint(static_cast<uint64_t>(v));
            return true;
        }
        case ParticleType::Real: {
            double v = std::strtod(text.c_str(), &end);
            if (text.empty() || *end) break;
            node = plist_new_real(v);
            return true;
        }
        case ParticleType::Bool:
            if (text != "true" && text != "false") break;
            node = plist_new_bool(text == "true");
            return true;
        case ParticleType::Color: {
            std::vector<double> v;
            if (!parseReals(text, v) || v.size() != 4) break;
            for (double c : v)
                if (c < 0 || c > 1) {
                    error = std::string(key.name) + " components must lie in 0..1";
                    return false;
                }
            // The array is created after all the range checks, so the early return above leaks
            // nothing.
            node = plist_new_array();
            for (double c : v) plist_array_append_item(node, plist_new_real(c));
            return true;
        }
    }
    error = std::string("bad value '") + text + "' for " + key.name;
    return false;
}

// Takes ownership of root and frees it whether or not writing succeeds, so callers must not touch
// it afterwards.
bool writeXml(plist_t root, const std::string& path, std::string& error) {
    char* xml = nullptr;
    uint32_t len = 0;
    plist_to_xml(root, &xml, &len);
    plist_free(root);
    if (!xml) {
        error = "libplist could not write XML";
        return false;
    }
    std::ofstream out(path, std::ios::binary);
    out.write(xml, len);
    plist_to_xml_free(xml);
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

// The texture row must stay first, because checkParticle reads its fallback through index 0.
// Fallbacks go through parseValue like manifest text, so each must be valid for its type.
const std::vector<ParticleKey>& particleKeys() {
    using T = ParticleType;
    static const std::vector<ParticleKey> keys = {
        {"texture", T::String, "particle_dot.png"},
        {"maxParticles", T::Integer, "50"},
        {"emissionRate", T::Real, "0"},
        {"duration", T::Real, "0.1"},
        {"life", T::Real, "1"},
        {"lifeVariance", T::Real, "0.2"},
        {"startSize", T::Real, "32"},
        {"startSizeVariance", T::Real, "8"},
        {"endSize", T::Real, "-1"},
        {"endSizeVariance", T::Real, "0"},
        {"speed", T::Real, "100"},
        {"speedVariance", T::Real, "30"},
        {"angle", T::Real, "90"},
        {"angleVariance", T::Real, "180"},
        {"gravityX", T::Real, "0"},
        {"gravityY", T::Real, "0"},
        {"positionVarianceX", T::Real, "0"},
        {"positionVarianceY", T::Real, "0"},
        {"startColor", T::Color, "1,1,1,1"},
        {"startColorVariance", T::Color, "0,0,0,0"},
        {"endColor", T::Color, "1,1,1,0"},
        {"endColorVariance", T::Color, "0,0,0,0"},
        {"rotationStart", T::Real, "0"},
        {"rotationStartVariance", T::Real, "0"},
        {"rotationEnd", T::Real, "0"},
        {"rotationEndVariance", T::Real, "0"},
        {"blendAdditive", T::Bool, "false"},
    };
    return keys;
}

bool checkParticle(const Entry& e, const Manifest& m, std::string& error) {
    if (e.recipe != "emitter") {
        error = "unknown particle recipe '" + e.recipe + "' (emitter)";
        return false;
    }
    // The later loops look up table keys alone, so a misspelt parameter would go unnoticed without
    // this pass.
    for (const auto& [k, v] : e.params) {
        bool known = false;
        for (const auto& key : particleKeys()) known = known || k == key.name;
        if (!known) {
            error = "'" + k + "' is not a particle key (see docs/particles.md)";
            return false;
        }
    }
    for (const auto& key : particleKeys()) {
        plist_t node = nullptr;
        if (!parseValue(key, e.text(key.name, key.fallback), node, error)) return false;
        plist_free(node);
    }
    std::string texture = e.text("texture", particleKeys()[0].fallback);
    const Entry* t = m.find(texture);
    if (!t || t->kind != Kind::Picture) {
        error = "texture '" + texture + "' is not a picture of the manifest";
        return false;
    }
    return true;
}

// Repeats the value parsing but not the recipe, key name or texture checks, which checkParticle
// makes.
bool writeParticle(const Entry& e, const std::string& path, std::string& error) {
    plist_t root = plist_new_dict();
    for (const auto& key : particleKeys()) {
        plist_t node = nullptr;
        if (!parseValue(key, e.text(key.name, key.fallback), node, error)) {
            // Frees the nodes already added too, since the dictionary owns them.
            plist_free(root);
            return false;
        }
        plist_dict_set_item(root, key.name, node);
    }
    return writeXml(root, path, error);
}

bool checkStrings(const Entry& e, std::string& error) {
    if (e.recipe == "title-table") {
        if (e.text("key").empty()) {
            error = "title-table needs key=";
            return false;
        }
        return true;
    }
    if (e.recipe == "language-names") return true;
    error = "unknown strings recipe '" + e.recipe + "' (title-table, language-names)";
    return false;
}

bool writeStrings(const Entry& e, const std::string& path, std::string& error) {
    // After this check, the else branch below can only mean language-names.
    if (!checkStrings(e, error)) return false;
    plist_t root = plist_new_dict();
    if (e.recipe == "title-table") {
        plist_t titles = plist_new_array();
        for (const auto& lang : kLanguages)
            plist_array_append_item(titles, plist_new_string(lang.title));
        plist_dict_set_item(root, e.text("key").c_str(), titles);
    } else {
        // One loop fills both arrays, so the same index in Name and LanguageCode refers to the
        // same language.
        plist_t names = plist_new_array(), codes = plist_new_array();
        for (const auto& lang : kLanguages) {
            plist_array_append_item(names, plist_new_string(lang.nativeName));
            plist_array_append_item(codes, plist_new_string(lang.code));
        }
        plist_dict_set_item(root, "Name", names);
        plist_dict_set_item(root, "LanguageCode", codes);
    }
    return writeXml(root, path, error);
}

}  // namespace assetgen
