#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// A property-list value: null, bool, integer, real, string, array or dictionary. Getters never
// fail: a value of another type (or a missing key / index) gives the caller's default.
class PlistValue {
public:
    enum class Type { Null, Bool, Integer, Real, String, Array, Dictionary };
    using Entry = std::pair<std::string, PlistValue>;

    PlistValue() = default;
    PlistValue(bool value) : type_(Type::Bool), bool_(value) {}  // NOLINT: implicit by design
    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
        PlistValue(T value)  // NOLINT: implicit by design
        : type_(Type::Integer), integer_(static_cast<int64_t>(value)) {}
    PlistValue(double value) : type_(Type::Real), real_(value) {}                      // NOLINT
    PlistValue(std::string value) : type_(Type::String), string_(std::move(value)) {}  // NOLINT
    PlistValue(const char* value) : PlistValue(std::string(value)) {}                  // NOLINT

    static PlistValue array();
    static PlistValue dictionary();
    // A shared null, returned by lookups that find nothing.
    static const PlistValue& null();

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isArray() const { return type_ == Type::Array; }
    bool isDictionary() const { return type_ == Type::Dictionary; }

    bool asBool(bool fallback = false) const;
    // Integers as they are; reals truncated toward zero when they fit in 64 bits.
    int64_t asInt(int64_t fallback = 0) const;
    // Reals and integers.
    double asReal(double fallback = 0) const;
    std::string asString(std::string fallback = {}) const;

    // Number of items (array) or entries (dictionary); 0 for anything else.
    size_t size() const;
    // Array item; null when out of range or not an array.
    const PlistValue& at(size_t index) const;
    // Dictionary value; null when the key is absent or this is not a dictionary.
    const PlistValue& operator[](std::string_view key) const;
    bool contains(std::string_view key) const;

    // Array items; empty for anything else.
    const std::vector<PlistValue>& items() const { return items_; }
    // Dictionary entries, sorted by key; empty for anything else.
    const std::vector<Entry>& entries() const { return entries_; }

    // Stores `value` under `key`; a non-dictionary becomes an empty dictionary first.
    void set(std::string key, PlistValue value);
    // Removes `key`; false when it was not there.
    bool erase(std::string_view key);
    // Appends to an array; a non-array becomes an empty array first.
    void append(PlistValue value);

    bool operator==(const PlistValue& other) const;

private:
    void becomeContainer(Type type);

    Type type_ = Type::Null;
    bool bool_ = false;
    int64_t integer_ = 0;
    double real_ = 0;
    std::string string_;
    std::vector<PlistValue> items_;
    std::vector<Entry> entries_;
};

// Limits of a document that parses, far beyond any real content: arrays and dictionaries nest at
// most kPlistMaxNesting deep, and a binary document, whose objects can be referenced from many
// places and are copied at each, becomes at most kPlistMaxBinaryValues values.
inline constexpr size_t kPlistMaxNesting = 100;
inline constexpr size_t kPlistMaxBinaryValues = 250'000;

// What a parse requires of the document's root value.
enum class PlistRoot { Any, Dictionary, Array };

// Parses an XML or binary ("bplist00") property list. Empty when the data is malformed, holds
// no <plist> document, exceeds the limits above, or its root is not of the required kind; `why`
// then says which.
std::optional<PlistValue> parsePlist(std::span<const uint8_t> data, PlistRoot root = PlistRoot::Any,
                                     std::string* why = nullptr);
std::optional<PlistValue> parsePlist(std::string_view text, PlistRoot root = PlistRoot::Any,
                                     std::string* why = nullptr);
// Reads and parses the file at `path` (used as given, not looked up on the search path).
std::optional<PlistValue> parsePlistFile(const std::string& path, PlistRoot root = PlistRoot::Any,
                                         std::string* why = nullptr);

// Looks up a content plist on the search path. A missing file is recorded by FileUtils; a
// malformed one gives one warning line. Empty in both cases.
std::optional<PlistValue> loadPlist(const std::string& name, PlistRoot root = PlistRoot::Any);

// The value as an XML property-list document. Null values (which plists cannot hold) are left out.
std::string toPlistXml(const PlistValue& value);

}  // namespace engine
