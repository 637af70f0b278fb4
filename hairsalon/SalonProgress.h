#pragma once

#include <nlohmann/json_fwd.hpp>

namespace plumora {

// What the child has done in the hair salon, under the names the dump gives it. The visit is
// complete once the hair was shampooed and rinsed, creamed and rinsed, dried on at least one side,
// cut and sprayed.
struct SalonProgress {
    // The shower's wetting of the two groups of water drops: 0 dry, 1 the group's last drop just
    // became wet, 2 a whole wetting completed.
    int wetStateA = 0, wetStateB = 0;
    // The dryer's drying of the groups: 0 not dried, 1 the group just dried, 3 both dried (once
    // per wetting).
    int dryStateA = 0, dryStateB = 0;
    // The rubbing hand: 0 idle, 1 held, 2 the shampoo rubbed in.
    int handState = 0;
    bool creamApplied = false;
    bool creamOnHair = false;  // the cream's patches still to be rinsed off by the shower
    bool hairIsCut = false;
    bool sprayDone = false;
    bool blowLeftDone = false, blowRightDone = false;
    bool dryBurstShown = false;
    bool rinsedAfterShampoo = false;
    bool rinsedAfterCream = false;

    static constexpr int kHandIdle = 0, kHandHeld = 1, kShampooRubbedIn = 2;
    static constexpr int kJustWet = 1, kWetted = 2;
    static constexpr int kJustDried = 1, kBothDried = 3;

    // Whether every step of the visit is done.
    bool isComplete() const;
    // The members by their dump names (flags as 0 and 1, as QA reads them).
    nlohmann::json describe() const;
};

}  // namespace plumora
