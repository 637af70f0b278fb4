#pragma once

#include <array>

#include <nlohmann/json_fwd.hpp>

#include "spa/SpaTool.h"

namespace plumora {

// What the spa's treatments have done so far, as the dump's screen shows it: the steps recorded
// by tool, the masks, the wiping and steaming counts, the slices on the eyes, the brow hairs and
// the pimples.
class SpaProgress {
public:
    // Thirteen steps finish the spa; the second slice records its step as the first.
    bool& stepDone(SpaTool tool) { return stepDone_[ToolIndex(tool)]; }
    bool stepDone(SpaTool tool) const { return stepDone_[ToolIndex(tool)]; }
    bool allStepsDone() const;
    // The step `tool` records: its own, or for the second slice the first one's.
    static SpaTool stepOf(SpaTool tool) {
        return tool == SpaTool::CucumberSlice2 ? SpaTool::CucumberSlice1 : tool;
    }

    // The members below by their names, and the steps as "stepDone" by tool name.
    nlohmann::json describe() const;

    bool blueMaskOnFace = false, pinkMaskOnFace = false;
    bool blueMaskComplete = false, pinkMaskComplete = false;
    int wipeCount = 0;  // drops of the current set wiped since it was last wetted
    int steamCount = 0;
    bool leftEyeCovered = false, rightEyeCovered = false;
    std::array<int, 3> sliceEye{};  // by slice 1, 2: 0 none, 1 left eye, 2 right eye
    int slicesOnEyes = 0;
    std::array<bool, 3> sliceRemoved{};  // by slice 1, 2
    std::array<bool, 5> leftHairPlucked{}, rightHairPlucked{};
    int hairsPlucked = 0;  // 11 once the tweezers' step is finished
    int pimplesRemoved = 0;

private:
    std::array<bool, kSpaToolCount + 1> stepDone_{};  // [0] unused
};

}  // namespace plumora
