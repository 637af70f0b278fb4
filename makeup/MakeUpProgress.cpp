/*
 * Tests and marks the completion of a visit and turns its state into JSON, with the voice and dye
 * opacity passed in by the caller.
 */
#include "makeup/MakeUpProgress.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

namespace plumora {

bool MakeUpProgress::allUsed() const {
    // Starts at entry 1: the unused entry 0 stays 0 and would make the test fail for ever.
    return std::all_of(categoryDone.begin() + 1, categoryDone.end(),
                       [](int done) { return done == kUsed; });
}

void MakeUpProgress::markComplete() {
    // 111 is not kUsed, so allUsed() is false from here on and the completion is not found twice.
    for (size_t c = 1; c <= 3; ++c) categoryDone[c] = kCompleteMark;
}

nlohmann::json MakeUpProgress::describe(unsigned voiceId, int dyeOpacity) const {
    // Drops entry 0, so category c stands at index c - 1 of the dumped array.
    auto byCategory = [](const ByCategory& values) {
        return nlohmann::json(std::vector<int>(values.begin() + 1, values.end()));
    };
    return {
        {"categoryPage", categoryPage},
        {"currentCategory", currentCategory},
        {"selectedItem", byCategory(selectedItem)},
        {"applyPending", byCategory(applyPending)},
        {"categoryDone", byCategory(categoryDone)},
        {"clickLocked", clickLocked},
        {"voiceId", voiceId},
        {"sprayState", sprayState},
        {"dyeBottle", dyeBottle},
        {"dyeOpacity", dyeOpacity},
    };
}

}  // namespace plumora
