#include "engine/platform/Plist.h"

#include <plist/plist.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

// ---- PlistValue ----------------------------------------------------------------------------

PlistValue PlistValue::array() {
    PlistValue value;
    value.type_ = Type::Array;
    return value;
}

PlistValue PlistValue::dictionary() {
    PlistValue value;
    value.type_ = Type::Dictionary;
    return value;
}

const PlistValue& PlistValue::null() {
    static const PlistValue nothing;
    return nothing;
}

bool PlistValue::asBool(bool fallback) const { return type_ == Type::Bool ? bool_ : fallback; }

int64_t PlistValue::asInt(int64_t fallback) const {
    if (type_ == Type::Integer) return integer_;
    // 2^63 is exactly representable; anything at or beyond it (or NaN) does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    if (type_ == Type::Real && std::isfinite(real_) && real_ > -kLimit && real_ < kLimit)
        return static_cast<int64_t>(real_);
    return fallback;
}

double PlistValue::asReal(double fallback) const {
    if (type_ == Type::Real) return real_;
    if (type_ == Type::Integer) return static_cast<double>(integer_);
    return fallback;
}

std::string PlistValue::asString(std::string fallback) const {
    return type_ == Type::String ? string_ : fallback;
}

size_t PlistValue::size() const {
    if (type_ == Type::Array) return items_.size();
    if (type_ == Type::Dictionary) return entries_.size();
    return 0;
}

const PlistValue& PlistValue::at(size_t index) const {
    return index < items_.size() ? items_[index] : null();
}

namespace {

template <typename Entries>  // const or not
auto findKey(Entries& entries, std::string_view key) {
    return std::lower_bound(
        entries.begin(), entries.end(), key,
        [](const PlistValue::Entry& e, std::string_view k) { return e.first < k; });
}

}  // namespace

const PlistValue& PlistValue::operator[](std::string_view key) const {
    auto it = findKey(entries_, key);
    return it != entries_.end() && it->first == key ? it->second : null();
}

bool PlistValue::contains(std::string_view key) const {
    auto it = findKey(entries_, key);
    return it != entries_.end() && it->first == key;
}

void PlistValue::becomeContainer(Type type) {
    if (type_ == type) return;
    *this = type == Type::Array ? array() : dictionary();
}

void PlistValue::set(std::string key, PlistValue value) {
    becomeContainer(Type::Dictionary);
    auto it = findKey(entries_, key);
    if (it != entries_.end() && it->first == key)
        it->second = std::move(value);
    else
        entries_.insert(it, Entry(std::move(key), std::move(value)));
}

bool PlistValue::erase(std::string_view key) {
    auto it = findKey(entries_, key);
    if (it == entries_.end() || it->first != key) return false;
    entries_.erase(it);
    return true;
}

void PlistValue::append(PlistValue value) {
    becomeContainer(Type::Array);
    items_.push_back(std::move(value));
}

bool PlistValue::operator==(const PlistValue& other) const {
    if (type_ != other.type_) return false;
    switch (type_) {
        case Type::Null:
            return true;
        case Type::Bool:
            return bool_ == other.bool_;
        case Type::Integer:
            return integer_ == other.integer_;
        case Type::Real:
            return real_ == other.real_;
        case Type::String:
            return string_ == other.string_;
        case Type::Array:
            return items_ == other.items_;
        case Type::Dictionary:
            return entries_ == other.entries_;
    }
    return false;
}

// ---- libplist bridge -----------------------------------------------------------------------

namespace {

struct PlistFree {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistNode = std::unique_ptr<void, PlistFree>;

struct CFree {
    void operator()(void* p) const { std::free(p); }
};

// Calls fn(key, item) for each entry of a dictionary node, in libplist's order.
template <typename Fn>
void forEachDictItem(plist_t dict, Fn fn) {
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(dict, &iter);
    std::unique_ptr<void, CFree> iterOwner(iter);
    for (;;) {
        char* key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(dict, iter, &key, &item);
        std::unique_ptr<char, CFree> keyOwner(key);
        if (!item) break;
        fn(key, item);
    }
}

PlistValue fromNode(plist_t node) {
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t v = 0;
            plist_get_bool_val(node, &v);
            return PlistValue(v != 0);
        }
        case PLIST_UINT: {
            // libplist keeps every integer as 64 unsigned bits; negative ones wrap around.
            uint64_t v = 0;
            plist_get_uint_val(node, &v);
            return PlistValue(static_cast<int64_t>(v));
        }
        case PLIST_UID: {
            uint64_t v = 0;
            plist_get_uid_val(node, &v);
            return PlistValue(static_cast<int64_t>(v));
        }
        case PLIST_REAL: {
            double v = 0;
            plist_get_real_val(node, &v);
            return PlistValue(v);
        }
        case PLIST_DATE: {
            int32_t sec = 0, usec = 0;
            plist_get_date_val(node, &sec, &usec);
            return PlistValue(sec + usec / 1e6);
        }
        case PLIST_STRING: {
            uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            return PlistValue(std::string(text ? text : "", text ? length : 0));
        }
        case PLIST_DATA: {
            uint64_t length = 0;
            const char* bytes = plist_get_data_ptr(node, &length);
            return PlistValue(std::string(bytes ? bytes : "", bytes ? length : 0));
        }
        case PLIST_ARRAY: {
            PlistValue array = PlistValue::array();
            uint32_t count = plist_array_get_size(node);
            for (uint32_t i = 0; i < count; ++i)
                array.append(fromNode(plist_array_get_item(node, i)));
            return array;
        }
        case PLIST_DICT: {
            PlistValue dict = PlistValue::dictionary();
            forEachDictItem(node, [&](const char* key, plist_t item) {
                dict.set(key ? key : "", fromNode(item));
            });
            return dict;
        }
        default:
            return PlistValue();
    }
}

// Null for values a plist cannot hold.
plist_t toNode(const PlistValue& value) {
    switch (value.type()) {
        case PlistValue::Type::Null:
            return nullptr;
        case PlistValue::Type::Bool:
            return plist_new_bool(value.asBool());
        case PlistValue::Type::Integer:
            return plist_new_uint(static_cast<uint64_t>(value.asInt()));
        case PlistValue::Type::Real:
            return plist_new_real(value.asReal());
        case PlistValue::Type::String:
            return plist_new_string(value.asString().c_str());
        case PlistValue::Type::Array: {
            plist_t array = plist_new_array();
            for (const PlistValue& item : value.items())
                if (plist_t node = toNode(item)) plist_array_append_item(array, node);
            return array;
        }
        case PlistValue::Type::Dictionary: {
            plist_t dict = plist_new_dict();
            for (const auto& [key, item] : value.entries())
                if (plist_t node = toNode(item)) plist_dict_set_item(dict, key.c_str(), node);
            return dict;
        }
    }
    return nullptr;
}

// Dictionary keys and values in a parsed tree, to compare with what the text holds.
struct NodeCount {
    size_t keys = 0;
    size_t values = 0;
};

void countNodes(plist_t node, NodeCount& count) {
    ++count.values;
    plist_type type = plist_get_node_type(node);
    if (type == PLIST_ARRAY) {
        uint32_t n = plist_array_get_size(node);
        for (uint32_t i = 0; i < n; ++i) countNodes(plist_array_get_item(node, i), count);
    } else if (type == PLIST_DICT) {
        forEachDictItem(node, [&](const char*, plist_t item) {
            ++count.keys;
            countNodes(item, count);
        });
    }
}

// Text without comments and CDATA sections, where markup-like characters are not markup.
std::string stripUnparsed(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 4, "<!--") == 0) {
            size_t end = text.find("-->", i + 4);
            i = end == std::string_view::npos ? text.size() : end + 3;
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            size_t end = text.find("]]>", i + 9);
            out += "x";  // the section's text stands in for one character of content
            i = end == std::string_view::npos ? text.size() : end + 3;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// Opening (or empty) tags named `name`: "<name>", "<name/>" or "<name attr…>".
size_t countTags(std::string_view text, std::string_view name) {
    size_t count = 0;
    for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        if (text.compare(at + 1, name.size(), name) != 0) continue;
        size_t after = at + 1 + name.size();
        if (after >= text.size()) continue;
        char c = text[after];
        if (c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n') ++count;
    }
    return count;
}

bool fail(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}

bool rootMatches(const PlistValue& value, PlistRoot root, std::string* why) {
    if (root == PlistRoot::Dictionary && !value.isDictionary())
        return fail(why, "root is not a dictionary");
    if (root == PlistRoot::Array && !value.isArray()) return fail(why, "root is not an array");
    return true;
}

PlistNode parseBinary(std::string_view data) {
    plist_t node = nullptr;
    plist_from_bin(data.data(), static_cast<uint32_t>(data.size()), &node);
    return PlistNode(node);
}

// libplist accepts some broken documents silently (dropping what it cannot read, or giving an
// empty dictionary), so the parsed tree is checked against the elements the text holds.
PlistNode parseXml(std::string_view text, std::string* why) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // libplist rejects a BOM
    std::string markup = stripUnparsed(text);
    size_t open = markup.find("<plist");
    if (open == std::string::npos || markup.find("</plist>", open) == std::string::npos) {
        fail(why, "no <plist> document");
        return nullptr;
    }
    plist_t node = nullptr;
    plist_from_xml(text.data(), static_cast<uint32_t>(text.size()), &node);
    PlistNode owner(node);
    if (!node) {
        fail(why, "malformed XML");
        return nullptr;
    }
    NodeCount parsed;
    countNodes(node, parsed);
    NodeCount written;
    written.keys = countTags(markup, "key");
    for (std::string_view tag :
         {"string", "integer", "real", "true", "false", "array", "dict", "data", "date"})
        written.values += countTags(markup, tag);
    if (parsed.keys != written.keys || parsed.values != written.values) {
        fail(why, "malformed XML (elements were dropped)");
        return nullptr;
    }
    return owner;
}

}  // namespace

std::optional<PlistValue> parsePlist(std::string_view data, PlistRoot root, std::string* why) {
    if (data.empty()) {
        fail(why, "empty data");
        return std::nullopt;
    }
    PlistNode node;
    if (data.starts_with("bplist00")) {
        node = parseBinary(data);
        if (!node) fail(why, "malformed binary plist");
    } else {
        node = parseXml(data, why);
    }
    if (!node) return std::nullopt;
    PlistValue value = fromNode(static_cast<plist_t>(node.get()));
    if (!rootMatches(value, root, why)) return std::nullopt;
    return value;
}

std::optional<PlistValue> parsePlist(std::span<const uint8_t> data, PlistRoot root,
                                     std::string* why) {
    return parsePlist(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
                      root, why);
}

std::optional<PlistValue> parsePlistFile(const std::string& path, PlistRoot root,
                                         std::string* why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail(why, "cannot open file");
        return std::nullopt;
    }
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        fail(why, "cannot read file");
        return std::nullopt;
    }
    return parsePlist(std::string_view(data), root, why);
}

std::optional<PlistValue> loadPlist(const std::string& name, PlistRoot root) {
    std::optional<std::vector<uint8_t>> bytes = FileUtils::shared().readBytes(name, "plist");
    if (!bytes) return std::nullopt;
    std::string why;
    std::optional<PlistValue> value = parsePlist(std::span<const uint8_t>(*bytes), root, &why);
    if (!value)
        Log::warning("unreadable plist \"%s\": %s (%s)", name.c_str(), why.c_str(),
                     FileUtils::shared().fullPathFor(name).c_str());
    return value;
}

std::string toPlistXml(const PlistValue& value) {
    PlistNode node(toNode(value));
    if (!node) node.reset(plist_new_dict());  // a document needs a root; null has none
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(static_cast<plist_t>(node.get()), &xml, &length);
    std::string text(xml ? xml : "", xml ? length : 0);
    if (xml) plist_to_xml_free(xml);
    return text;
}

}  // namespace engine
