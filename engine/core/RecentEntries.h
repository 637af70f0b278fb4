#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

// A record of a long session that keeps at least its last kKept entries: once it holds twice
// that many, the oldest kKept are dropped (counted in dropped()), so it never grows past that
// and what it keeps stays in order.
template <typename Entry>
class RecentEntries {
public:
    static constexpr size_t kKept = 20000;

    void push_back(Entry entry) {
        if (entries_.size() >= 2 * kKept) {
            entries_.erase(entries_.begin(), entries_.begin() + kKept);
            dropped_ += kKept;
        }
        entries_.push_back(std::move(entry));
    }
    const std::vector<Entry>& entries() const { return entries_; }
    // Entries dropped since the record was made or last cleared.
    size_t dropped() const { return dropped_; }
    void clear() {
        entries_.clear();
        dropped_ = 0;
    }

private:
    std::vector<Entry> entries_;
    size_t dropped_ = 0;
};

}  // namespace engine
