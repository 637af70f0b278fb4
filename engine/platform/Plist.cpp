#include "engine/platform/Plist.h"

#include <plist/plist.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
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

// Text without comments and CDATA sections, where markup-like characters are not markup. Empty
// when one of them is not closed, since a reader could end it elsewhere.
std::optional<std::string> stripUnparsed(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        size_t tag = std::min(text.find('<', i), text.size());
        out.append(text.substr(i, tag - i));
        i = tag;
        if (i == text.size()) break;
        std::string_view close;
        size_t skip = 0;
        if (text.compare(i, 4, "<!--") == 0) {
            close = "-->";
            skip = 4;
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            close = "]]>";
            skip = 9;
            out += "x";  // the section's text stands in for one character of content
        } else {
            out += text[i++];
            continue;
        }
        size_t end = text.find(close, i + skip);
        if (end == std::string_view::npos) return std::nullopt;
        i = end + close.size();
    }
    return out;
}

// How deeply <array> and <dict> elements nest in `markup` (comments and CDATA stripped), counted
// without recursion and never less deeply than a reader nests them. Empty when a tag could be
// read in more than one way: a '<' inside a tag, a quote left open, or quotes that a reader
// honouring only one kind of quote would pair differently.
std::optional<size_t> containerNesting(std::string_view markup) {
    size_t depth = 0, deepest = 0;
    for (size_t at = markup.find('<'); at != std::string_view::npos; at = markup.find('<', at)) {
        size_t end = markup.find_first_of("<>", at + 1);
        if (end == std::string_view::npos || markup[end] == '<') return std::nullopt;
        std::string_view tag = markup.substr(at + 1, end - at - 1);  // between '<' and '>'
        char open = 0;
        for (char c : tag)
            if (open == 0 && (c == '"' || c == '\''))
                open = c;
            else if (c == open)
                open = 0;
        if (open != 0 || std::count(tag.begin(), tag.end(), '"') % 2 != 0 ||
            std::count(tag.begin(), tag.end(), '\'') % 2 != 0)
            return std::nullopt;
        at = end + 1;

        // Generous in one direction only: any tag whose name begins with a container's name
        // opens one, and only the plain closing tags close one.
        if (tag == "/array" || tag == "/dict") {
            if (depth > 0) --depth;
        } else if ((tag.starts_with("array") || tag.starts_with("dict")) && !tag.ends_with('/')) {
            deepest = std::max(deepest, ++depth);
        }
    }
    return deepest;
}

bool fail(std::string* why, std::string_view reason) {
    if (why) *why = reason;
    return false;
}

std::string tooDeep() {
    return "arrays and dictionaries nested more than " + std::to_string(kPlistMaxNesting) + " deep";
}

// Reads a big-endian unsigned number of 1 to 8 bytes at `at`; false when it does not fit in `data`.
bool readUnsigned(std::string_view data, size_t at, size_t bytes, uint64_t& out) {
    if (bytes == 0 || bytes > 8 || at > data.size() || data.size() - at < bytes) return false;
    out = 0;
    for (size_t i = 0; i < bytes; ++i) out = out << 8 | static_cast<uint8_t>(data[at + i]);
    return true;
}

// A binary plist's object graph as libplist will read it: one recursion per level of nesting
// and a copy of an object at each place that references it. Walked here without recursion,
// each object once, so that documents too deep or too big once expanded are refused first.
class BinaryGraph {
public:
    // False with `why` set when the graph is malformed, nests too deeply or expands too far.
    static bool check(std::string_view data, std::string* why) {
        BinaryGraph graph(data);
        return graph.readTrailer() ? graph.walk(why) : fail(why, "malformed binary plist");
    }

private:
    struct Children {
        bool container = false;
        size_t at = 0;       // where their references start
        uint64_t count = 0;  // references (a dictionary has its keys' and its values')
    };
    // How deeply an object's containers nest (0 for a plain value) and how many values it
    // becomes, counted up to one past the limit.
    struct Shape {
        size_t nesting = 0;
        size_t values = 1;
        void add(const Shape& child) {
            nesting = std::max(nesting, child.nesting);
            values = std::min(values + child.values, kPlistMaxBinaryValues + 1);
        }
    };
    struct Visit {
        uint64_t object;
        Children children;
        uint64_t next = 0;  // the next child reference to follow
        Shape inside;       // the object itself and the children seen so far
    };
    enum class State : uint8_t { Unseen, Open, Done };

    explicit BinaryGraph(std::string_view data) : data_(data) {}

    bool readTrailer() {
        constexpr size_t kHeader = 8, kTrailer = 32;
        if (data_.size() < kHeader + kTrailer) return false;
        end_ = data_.size() - kTrailer;
        offsetSize_ = static_cast<uint8_t>(data_[end_ + 6]);
        refSize_ = static_cast<uint8_t>(data_[end_ + 7]);
        if (!readUnsigned(data_, end_ + 8, 8, count_) || !readUnsigned(data_, end_ + 16, 8, top_) ||
            !readUnsigned(data_, end_ + 24, 8, table_))
            return false;
        return offsetSize_ >= 1 && offsetSize_ <= 8 && refSize_ >= 1 && refSize_ <= 8 &&
               count_ > 0 && top_ < count_ && table_ >= kHeader && table_ <= end_ &&
               (end_ - table_) / offsetSize_ >= count_;
    }

    bool childrenOf(uint64_t object, Children& children) const {
        uint64_t offset = 0;
        if (!readUnsigned(data_, table_ + object * offsetSize_, offsetSize_, offset) ||
            offset < 8 || offset >= table_)
            return false;
        const uint8_t marker = static_cast<uint8_t>(data_[offset]);
        const uint8_t kind = marker >> 4;  // 0xA array, 0xB and 0xC sets, 0xD dictionary
        children = {};
        if (kind < 0xA || kind > 0xD) return true;
        uint64_t count = marker & 0x0F;
        size_t at = offset + 1;
        if (count == 0x0F) {  // the count follows as an integer object
            if (at >= end_) return false;
            const uint8_t countMarker = static_cast<uint8_t>(data_[at]);
            if (countMarker >> 4 != 0x1 || (countMarker & 0x0F) > 3) return false;
            const size_t bytes = size_t{1} << (countMarker & 0x0F);
            if (!readUnsigned(data_, at + 1, bytes, count)) return false;
            at += 1 + bytes;
        }
        if (count > end_) return false;
        if (kind == 0xD) count *= 2;
        if (at > end_ || count * refSize_ > end_ - at) return false;
        children = {true, at, count};
        return true;
    }

    bool walk(std::string* why) {
        state_.assign(count_, State::Unseen);
        done_.assign(count_, {});
        if (!enter(top_, why)) return false;
        while (!stack_.empty()) {
            Visit& visit = stack_.back();
            if (visit.next == visit.children.count) {
                Shape shape{visit.children.container ? visit.inside.nesting + 1 : 0,
                            visit.inside.values};
                state_[visit.object] = State::Done;
                done_[visit.object] = shape;
                stack_.pop_back();
                if (!stack_.empty()) stack_.back().inside.add(shape);
                continue;
            }
            uint64_t child = 0;
            readUnsigned(data_, visit.children.at + visit.next * refSize_, refSize_, child);
            ++visit.next;
            if (child >= count_ || state_[child] == State::Open)
                return fail(why, "malformed binary plist (a reference out of range or a loop)");
            if (state_[child] == State::Done)
                visit.inside.add(done_[child]);
            else if (!enter(child, why))
                return false;
        }
        if (done_[top_].values > kPlistMaxBinaryValues)
            return fail(why, "binary plist too big once shared objects are copied");
        return true;
    }

    bool enter(uint64_t object, std::string* why) {
        Visit visit{object, {}, 0, {}};
        if (!childrenOf(object, visit.children)) return fail(why, "malformed binary plist");
        // Only containers stay on the stack, so its size is the nesting of the new container's
        // parents.
        if (visit.children.container && stack_.size() >= kPlistMaxNesting)
            return fail(why, tooDeep());
        state_[object] = State::Open;
        stack_.push_back(visit);
        return true;
    }

    std::string_view data_;
    size_t end_ = 0;  // where the trailer starts
    size_t offsetSize_ = 0, refSize_ = 0;
    uint64_t count_ = 0, top_ = 0, table_ = 0;
    std::vector<State> state_;
    std::vector<Shape> done_;
    std::vector<Visit> stack_;
};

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
    std::optional<std::string> stripped = stripUnparsed(text);
    if (!stripped) {
        fail(why, "malformed XML (a comment or CDATA section is not closed)");
        return nullptr;
    }
    const std::string& markup = *stripped;
    size_t open = markup.find("<plist");
    if (open == std::string::npos || markup.find("</plist>", open) == std::string::npos) {
        fail(why, "no <plist> document");
        return nullptr;
    }
    // libplist reads any depth, but releases what it read (as we convert it) one recursion per
    // level: a document nested too deeply must not reach it.
    std::optional<size_t> nesting = containerNesting(markup);
    if (!nesting) {
        fail(why, "malformed XML (a tag that can be read in more than one way)");
        return nullptr;
    }
    if (*nesting > kPlistMaxNesting) {
        fail(why, tooDeep());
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
        if (!BinaryGraph::check(data, why)) return std::nullopt;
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
    std::optional<std::vector<uint8_t>> data = readWholeFile(path, why);
    if (!data) return std::nullopt;
    return parsePlist(std::span<const uint8_t>(*data), root, why);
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
