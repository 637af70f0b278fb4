/*
 * Answers two questions from the recorded step flags and treatment state: whether the spa is
 * finished, and what its progress looks like as JSON.
 */
#include "spa/SpaProgress.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace plumora {

namespace {
// The thirteen steps, by the tool that records each.
constexpr SpaTool kSteps[] = {SpaTool::BlueMaskBrush, SpaTool::Towel1,  SpaTool::Shower1,
                              SpaTool::PinkMaskBrush, SpaTool::Towel2,  SpaTool::Shower2,
                              SpaTool::Steamer,       SpaTool::Towel3,  SpaTool::CucumberSlice1,
                              SpaTool::Towel4,        SpaTool::Shower3, SpaTool::Tweezers,
                              SpaTool::PimpleRemover};

// The dump's names of the tools, by SpaTool.
constexpr const char* kToolNames[] = {
    "",        "BlueMaskBrush", "Towel1",       "Shower1",        "PinkMaskBrush",  "Towel2",
    "Shower2", "Steamer",       "Towel3",       "CucumberSlice1", "CucumberSlice2", "Towel4",
    "Shower3", "Tweezers",      "PimpleRemover"};
// Catches a tool added without a name, but not names in the wrong order, which would mislabel the
// dump.
static_assert(std::size(kToolNames) == kSpaToolCount + 1);
}  // namespace

// CucumberSlice2 is not among the steps checked, because stepOf() maps it to CucumberSlice1;
// requiring its own flag could keep the spa from finishing.
bool SpaProgress::allStepsDone() const {
    return std::all_of(std::begin(kSteps), std::end(kSteps),
                       [this](SpaTool step) { return stepDone(step); });
}

nlohmann::json SpaProgress::describe() const {
    nlohmann::json steps = nlohmann::json::object();
    for (size_t tool = 1; tool <= kSpaToolCount; ++tool) steps[kToolNames[tool]] = stepDone_[tool];
    // Each entry must stay a pair that starts with a string, or nlohmann builds an array instead
    // of an object. The slice arrays drop their unused element 0, so sliceEye {0, 2, 1} is written
    // as [2, 1].
    return {
        {"stepDone", steps},
        {"blueMaskOnFace", blueMaskOnFace},
        {"pinkMaskOnFace", pinkMaskOnFace},
        {"blueMaskComplete", blueMaskComplete},
        {"pinkMaskComplete", pinkMaskComplete},
        {"wipeCount", wipeCount},
        {"steamCount", steamCount},
        {"leftEyeCovered", leftEyeCovered},
        {"rightEyeCovered", rightEyeCovered},
        {"sliceEye", {sliceEye[1], sliceEye[2]}},
        {"slicesOnEyes", slicesOnEyes},
        {"sliceRemoved", {sliceRemoved[1], sliceRemoved[2]}},
        {"hairsPlucked", hairsPlucked},
        {"pimplesRemoved", pimplesRemoved},
    };
}

}  // namespace plumora
