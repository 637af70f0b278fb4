/*
 * Judges whether the visit is finished from the step records that the tools leave in the struct,
 * and lists those same records for the dump. Neither method changes a member.
 */
#include "hairsalon/SalonProgress.h"

#include <nlohmann/json.hpp>

namespace plumora {

// The shower counts only when both groups reached kWetted, so kJustWet is not enough. One dried
// side suffices, and the dry states are not asked.
bool SalonProgress::isComplete() const {
    return creamApplied && wetStateA == kWetted && wetStateB == kWetted && sprayDone && hairIsCut &&
           (blowLeftDone || blowRightDone) && rinsedAfterShampoo && handState == kShampooRubbedIn &&
           rinsedAfterCream;
}

nlohmann::json SalonProgress::describe() const {
    auto flag = [](bool set) { return set ? 1 : 0; };
    return {
        {"wetStateA", wetStateA},
        {"wetStateB", wetStateB},
        {"dryStateA", dryStateA},
        {"dryStateB", dryStateB},
        {"handState", handState},
        {"creamApplied", flag(creamApplied)},
        {"creamOnHair", flag(creamOnHair)},
        {"hairIsCut", flag(hairIsCut)},
        {"sprayDone", flag(sprayDone)},
        {"blowLeftDone", flag(blowLeftDone)},
        {"blowRightDone", flag(blowRightDone)},
        {"dryBurstShown", flag(dryBurstShown)},
        {"rinsedAfterShampoo", rinsedAfterShampoo},
        {"rinsedAfterCream", rinsedAfterCream},
    };
}

}  // namespace plumora
