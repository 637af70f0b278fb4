#pragma once

#include <array>

#include <nlohmann/json_fwd.hpp>

namespace plumora {

// What the make-up's dump shows of a visit, by category [1..9] ([0] unused).
struct MakeUpProgress {
    static constexpr int kCategoryCount = 9;
    using ByCategory = std::array<int, kCategoryCount + 1>;
    // sprayState: no dye being sprayed, a dye being sprayed, the dye on her hair finished.
    static constexpr int kNoDyeJob = 0, kSpraying = 2, kDyeFinished = 3;
    // categoryDone: used on this visit; the mark the first three keep once all nine are.
    static constexpr int kUsed = 1, kCompleteMark = 111;

    // Whether every category is used and the visit not yet marked complete.
    bool allUsed() const;
    // The first three categories carry the completion mark.
    void markComplete();

    // The members by their dump names, with the voice heard and the dye's opacity the screen
    // holds.
    nlohmann::json describe(unsigned voiceId, int dyeOpacity) const;

    int categoryPage = 1;     // the page of the bar shown, 1..4
    int currentCategory = 0;  // the category whose item panel opened last; 0: none yet
    ByCategory selectedItem{};
    // 1 while the category's next tap puts an item on, 0 while it takes the one on off.
    ByCategory applyPending{};
    ByCategory categoryDone{};
    bool clickLocked = false;
    int sprayState = kNoDyeJob;
    // The bottle whose colour is on the grey layers (being sprayed or finished); it becomes the
    // stored isDyeApply only when the spraying finishes.
    int dyeBottle = 0;
};

}  // namespace plumora
