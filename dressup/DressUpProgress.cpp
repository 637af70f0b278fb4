/*
 * Tracks which categories were tried and reports the visit as JSON.
 */
#include "dressup/DressUpProgress.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

namespace plumora {

// Slot 0 is skipped. The test is for exactly kTried, so ten 1s give true, but after mark(2) the
// first two slots hold 2 and it gives false.
bool DressUpProgress::allTried() const {
    return std::all_of(triedCategory.begin() + 1, triedCategory.end(),
                       [](int tried) { return tried == kTried; });
}

void DressUpProgress::mark(int mark) { triedCategory[1] = triedCategory[2] = mark; }

nlohmann::json DressUpProgress::describe(unsigned voiceBusy, bool lookFinished) const {
    auto byCategory = [](const ByCategory& values) {
        return std::vector<int>(values.begin() + 1, values.end());
    };
    // Every entry is a string-first pair, which makes nlohmann build an object, not an array.
    return {
        {"whichThumb", shownCategory},
        {"PrevItem", byCategory(wornItem)},
        {"triedCategory", byCategory(triedCategory)},
        {"voiceBusy", voiceBusy},
        {"dressVoiceDone", dressVoiceDone},
        {"bagVoiceDone", bagVoiceDone},
        {"necklaceVoiceDone", necklaceVoiceDone},
        {"earringVoiceDone", earringVoiceDone},
        {"itemImage", itemImage},
        {"lookFinished", lookFinished},
    };
}

}  // namespace plumora
