#pragma once

#include <array>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace plumora {

// What the dress-up's dump shows of a visit, by category [1..10] ([0] unused).
struct DressUpProgress {
    static constexpr int kCategoryCount = 10;
    using ByCategory = std::array<int, kCategoryCount + 1>;
    // triedCategory: tried on this visit; the marks the first two carry once all are tried and
    // once the look is finished.
    static constexpr int kTried = 1, kAllTriedMark = 2, kFinishedMark = 3;

    // Whether every category is tried and the first two carry no mark yet.
    bool allTried() const;
    // The first two categories carry `mark`.
    void mark(int mark);

    // The members by their dump names, with the voice heard and the finish the screen holds.
    nlohmann::json describe(unsigned voiceBusy, bool lookFinished) const;

    int shownCategory = 1;  // the category whose items the right strip shows
    ByCategory wornItem{};  // the item worn from the category; 0: none
    ByCategory triedCategory{};
    // Each voice of its own a category speaks once a visit.
    bool dressVoiceDone = false, bagVoiceDone = false, necklaceVoiceDone = false,
         earringVoiceDone = false;
    std::string itemImage;  // the picture of the item worn last
};

}  // namespace plumora
